#include "MatchFollower.h"

#include <utility>

#include "MatchReplay.h"
#include "game/replay/GameScene.h"

namespace host {

MatchFollower::MatchFollower(GameScene& match, Print print)
    : match_(&match), print_(std::move(print)), quarter_(match.getQuarter()) {}

bool MatchFollower::follow() {
    if (finished_ || !match_->pReport) return finished_;
    MSG_GAMEINFO_RESPONSE_LIST& report = *match_->pReport;
    if (match_->getQuarter() != quarter_) {
        quarter_ = match_->getQuarter();
        const std::string label = "quarter " + std::to_string(quarter_);
        print_(scoreLine(label.c_str(), report, match_->getFirstScore(), match_->getSecondScore()));
    }
    if (match_->getChildByTag(GameScene::kTagResult) == nullptr) return false;
    finished_ = true;
    print_(scoreLine("final    ", report, match_->getFirstScore(), match_->getSecondScore()) + boxScoreTable(report));
    return true;
}

}  // namespace host
