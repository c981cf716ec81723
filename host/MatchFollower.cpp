/*
 * Compares the match scene's position with the prepared play-by-play on each call and prints what
 * was passed since the last one, so calls that find nothing new print nothing.
 */
#include "MatchFollower.h"

#include <utility>

#include "MatchReplay.h"
#include "game/replay/GameScene.h"

namespace host {

MatchFollower::MatchFollower(GameScene& match, Print print)
    : match_(&match), print_(std::move(print)), quarter_(match.getQuarter()) {
    if (match.pReport) lines_ = playByPlay(*match.pReport);
}

void MatchFollower::tellUpTo(int quarter, int possession) {
    for (; told_ < lines_.size(); ++told_) {
        const PlayLine& line = lines_[told_];
        // Stopping at the first line not yet passed relies on the lines being in playing order.
        // With (2, 5), possessions 0 to 4 of quarter 2 are told and 5 waits.
        if (line.quarter > quarter || (line.quarter == quarter && line.index >= possession)) return;
        print_(line.text + "\n");
    }
}

bool MatchFollower::follow() {
    if (finished_ || !match_->pReport) return finished_;
    MSG_GAMEINFO_RESPONSE_LIST& report = *match_->pReport;
    const bool over = match_->getChildByTag(GameScene::kTagResult) != nullptr;
    if (over) {
        tellUpTo(int(report.arrMatter.size()), 0);
    } else {
        tellUpTo(match_->getQuarter(), match_->getPossession());
    }
    if (match_->getQuarter() != quarter_) {
        quarter_ = match_->getQuarter();
        // The new number labels the finished quarter: moving from 0 to 1 prints "quarter 1".
        const std::string label = "quarter " + std::to_string(quarter_);
        print_(scoreLine(label.c_str(), report, match_->getFirstScore(), match_->getSecondScore()));
    }
    if (!over) return false;
    finished_ = true;
    print_(scoreLine("final    ", report, match_->getFirstScore(), match_->getSecondScore()) + boxScoreTable(report));
    return true;
}

}  // namespace host
