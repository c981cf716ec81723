#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../public/ToolkitFixture.h"
#include "LogCapture.h"
#include "ReplayFixtures.h"
#include "SampleReport.h"
#include "game/replay/GameClock.h"
#include "game/replay/GameDate.h"
#include "game/replay/GameScene.h"
#include "game/replay/GameSceneThree.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "game/results/WinOrOverScene.h"
#include "label/TextHolder.h"
#include "game/replay/MatchIntro.h"
#include "net/records/CardRecords.h"
#include "platform/PlistReader.h"

namespace matchtest {

// The pre-match screen as the match scene sees it: a layer that hands over
// the record it was given, once. It counts into the test's counters, which
// outlive it.
struct IntroCalls {
    int taken = 0;
    int opened = 0;
};

class TestIntro : public engine::Layer, public MatchIntro {
public:
    static TestIntro* create(std::unique_ptr<MSG_HEAD> record, IntroCalls* calls) {
        TestIntro* intro = engine::createAutoreleased<TestIntro>();
        if (intro != nullptr) {
            intro->record_ = std::move(record);
            intro->calls_ = calls;
        }
        return intro;
    }
    const char* describe() const override { return "TestIntro"; }
    std::unique_ptr<MSG_HEAD> takeReport() override {
        ++calls_->taken;
        return std::move(record_);
    }
    engine::Node* introNode() override { return this; }
    void doOpen() override { ++calls_->opened; }

private:
    std::unique_ptr<MSG_HEAD> record_;
    IntroCalls* calls_ = nullptr;
};

inline engine::Value array(const std::vector<engine::Value>& values) {
    return engine::Value(engine::Value::Array(values.begin(), values.end()));
}

// What every replay court's test does alike: the intro that opens the
// scene, the role record that allows skipping, the log, and the scene and
// its result layer found on the running screen.
template <class SceneT, class ResultT>
class CourtTest : public toolkittest::ToolkitTest {
protected:
    // A scene's own factory, or one of its armature variant.
    using SceneFactory = engine::Scene* (*)(MatchIntro* sender);

    void allowSkipping() {
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role->iChongzhi = 6;
        GameApp::getInstance()->roleInfo = std::move(role);
    }
    // Opens the scene `make` builds over the screen, as the pre-match screen
    // does; false when it would not open.
    bool openWith(std::unique_ptr<MSG_HEAD> record, SceneFactory make) {
        calls = IntroCalls();
        intro = TestIntro::create(std::move(record), &calls);
        running()->addChild(intro, 5);  // on whatever screen opened the match
        engine::Scene* match = make(intro);
        if (match == nullptr) return false;
        engine::Director::getInstance()->replaceScene(match);
        frames(1);
        return true;
    }
    SceneT* open(std::unique_ptr<MSG_HEAD> record, SceneFactory make = &SceneT::scene) {
        return openWith(std::move(record), make) ? game() : nullptr;
    }
    SceneT* game() const {
        engine::Scene* s = running();
        return s != nullptr ? dynamic_cast<SceneT*>(s->getChildByTag(SceneT::kTagLayer)) : nullptr;
    }
    ResultT* result() const {
        SceneT* g = game();
        return g != nullptr ? dynamic_cast<ResultT*>(g->getChildByTag(SceneT::kTagResult)) : nullptr;
    }
    TestIntro* intro = nullptr;  // gone once the match starts
    IntroCalls calls;
    testutil::LogCapture logs;
};

// A court with the pictures the replay shows and a tactic in which every
// role passes in segments 1 and 2 and runs three legs of 1.5 s.
class MatchSceneTest : public CourtTest<GameScene, WinOrOverScene> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (int colour = 1; colour <= 7; ++colour) image("gcard_" + std::to_string(colour) + ".png", 60, 80);
        for (const char* picture : {"image11.png", "image13.png", "image16.png", "sort_btn_show.png", "game_time.png",
                                    "score_image.png", "turn_on.png", "turn_off.png", "line.png"})
            image(picture, 40, 40);
        image("score_image.png", 310, 30);
        tactic("Tactics7.plist");
        tactic("TacticsQuick1.plist");
        start();
    }
    void tactic(const std::string& name) { write(name, samplereport::tacticXml()); }
    std::string scoreLabel(int tag) const {
        engine::Node* board = game() != nullptr ? game()->getChildByTag(GameClock::kTagBoard) : nullptr;
        auto* label = board != nullptr ? dynamic_cast<engine::TextHolder*>(board->getChildByTag(tag)) : nullptr;
        return label != nullptr ? label->getString() : "<none>";
    }
};

// Half a court with what its replay and result show, and a tactic in which
// every role passes in segments 1 and 2 and runs three legs of 1.5 s.
class ThreeMatchSceneTest : public CourtTest<GameSceneThree, ThreeWinOrOverScene> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (int colour = 1; colour <= 7; ++colour) image("gcard_" + std::to_string(colour) + ".png", 60, 80);
        for (const char* picture : {"image11.png", "image13.png", "image16.png", "sort_btn_show.png", "game_time.png",
                                    "turn_on.png", "turn_off.png", "line.png", "threecount_rim.png", "sort_btn.png",
                                    "win.png", "lose.png", "train_star.png", "train_star1.png", "toolkuang.png"})
            image(picture, 40, 40);
        image("score_image.png", 310, 30);
        image("threecount.png", 700, 500);
        image("train_rsbg.png", 600, 560);
        write("Tactics3_7.plist", samplereport::tacticXml(samplereport::halfCourt()));
        start();
    }
};

// First team's points x 10000 + second team's, as the box score adds them
// up over the report (each club's players' points) through its first
// `quarters` quarters: another reader of the report than the replay. The
// box score reads a record as the replay does, so the report replays the
// same afterwards.
inline int boxScore(MSG_GAMEINFO_RESPONSE_LIST& report, size_t quarters = 4) {
    std::vector<MSG_GAMEINFO_RESPONSE_MATTER> later;
    for (size_t q = quarters; q < report.arrMatter.size(); ++q) later.push_back(std::move(report.arrMatter[q]));
    report.arrMatter.resize(std::min(quarters, report.arrMatter.size()));
    const GameDate date = GameDate::tally(report);
    for (MSG_GAMEINFO_RESPONSE_MATTER& quarter : later) report.arrMatter.push_back(std::move(quarter));
    int points[2] = {0, 0};
    for (int side = 0; side < 2; ++side)
        for (int card = 0; card < TeamGameDate::kRows; ++card)
            points[side] += date.arrTeam[side].stat(card, TeamGameDate::kPoints);
    return points[GameDate::kFirstTeam] * 10000 + points[GameDate::kSecondTeam];
}

}  // namespace matchtest
