#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../game/MatchSceneFixture.h"
#include "game/GameSceneThree_Skeleton.h"
#include "game/PlayerSprite_Skeleton.h"
#include "game/ThreeWinOrOverScene.h"
#include "widgets/Armature.h"

namespace {

using replaytest::possession;
using Skeleton = PlayerSprite_Skeleton;

constexpr uint16_t kThreeASide = 41003;

// Half a court with what its replay and result show, and a tactic in which
// every role passes in segments 1 and 2 and runs three legs of 1.5 s.
class ArmatureThreeTest : public toolkittest::ToolkitTest {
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
        using engine::Value;
        std::vector<Value> roles;
        for (int i = 0; i < 6; ++i) {
            const int x = 300 + 80 * (i % 3);
            const int y = 150 + 40 * (i / 3) + 10 * (i % 3);
            roles.push_back(matchtest::array(
                {matchtest::array({Value(0), Value(100), Value(0), Value(100), Value(0)}), matchtest::array({}),
                 matchtest::array({Value(x), Value(y), Value(x - 40), Value(y + 20), Value(x - 80), Value(y + 40),
                                   Value(x - 120), Value(y + 60)})}));
        }
        Value::Dictionary root;
        root["Times"] = matchtest::array({Value(1.5), Value(1.5), Value(1.5)});
        root["Player"] = matchtest::array(roles);
        write("Tactics3_7.plist", engine::PlistReader::toXml(Value(root)));
        start();
    }
    GameSceneThree* open(std::unique_ptr<MSG_HEAD> record) {
        calls = matchtest::IntroCalls();
        auto* intro = matchtest::TestIntro::create(std::move(record), &calls);
        running()->addChild(intro, 5);
        engine::Scene* match = GameSceneThree_Skeleton::scene(static_cast<MatchIntro*>(intro));
        if (match == nullptr) return nullptr;
        engine::Director::getInstance()->replaceScene(match);
        frames(1);
        return game();
    }
    GameSceneThree* game() const {
        engine::Scene* s = running();
        return s != nullptr ? dynamic_cast<GameSceneThree*>(s->getChildByTag(GameSceneThree::kTagLayer)) : nullptr;
    }
    ThreeWinOrOverScene* result() const {
        GameSceneThree* g = game();
        return g ? dynamic_cast<ThreeWinOrOverScene*>(g->getChildByTag(GameSceneThree::kTagResult)) : nullptr;
    }

    matchtest::IntroCalls calls;
    testutil::LogCapture logs;
};

bool has(const std::vector<int>& played, int index) {
    return std::find(played.begin(), played.end(), index) != played.end();
}

TEST_F(ArmatureThreeTest, ReplayReachesTheResultWithTheArmatureAnimations) {
    // Period 1: an assisted jump shot by the first team, then a missed
    // fade-away by the second team taken by a defender; one made basket in
    // period 2. Players are one-based: attackers 1-3, defenders 4-6.
    const std::vector<WirePossession> opening = {possession(1, 2, 4, 0, 0, 0, 1), possession(3, 0, 5, 1, 5, 1, 0)};
    const std::vector<WirePossession> later = {possession(1, 0, 4, 0, 0, 0, 1)};
    auto report = replaytest::report(kThreeASide, 5, {opening, later});
    ASSERT_NE(report, nullptr);
    report->bPvp = ThreeWinOrOverScene::kKindTasks;
    report->iHomeLogo = 7;
    report->iAwayLogo = 3;
    const int expected = matchtest::skipScore(*report);
    GameSceneThree* scene = open(std::move(report));
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->describe(), "GameSceneThree_Skeleton");

    std::map<int, std::vector<int>> firstPeriod;
    std::map<int, int> kits;
    long frame = 0;
    while (result() == nullptr) {
        frames(1);
        ASSERT_LT(++frame, 60L * 240) << "the replay did not end";
        if (scene->getQuarter() != 0) continue;
        for (int j = 0; j < 6; ++j) {
            auto* player = dynamic_cast<Skeleton*>(scene->getChildByTag(GameClass::kTagFirstPlayer + j));
            if (player == nullptr) continue;
            ASSERT_NE(player->armature(), nullptr);
            EXPECT_EQ(player->iTeamSize, 3);
            EXPECT_EQ(player->iNowDirection, 1);
            kits[j] = player->iTeamKit;
            firstPeriod[j] = player->armature()->getAnimation()->playedIndices();
        }
    }
    EXPECT_EQ(result()->iScore, expected);
    // The second team (tags 0-2) wears its home logo's kit, the first its away one.
    for (const auto& [j, kit] : kits) EXPECT_EQ(kit, j < 3 ? 7 : 3) << j;

    // Side 1 attacks first: its attacker (index 0) is player 100003, the
    // passer (index 1) 100004; then side 0: the shooter (index 2) is 100002
    // and the rebounder (index 4, a defender) 100004.
    struct Expect {
        const char* what;
        int player;
        int animation;
    };
    const Expect expectations[] = {
        {"jump shot", 3, Skeleton::kAnimJumpShot},
        {"pass to the shooter", 4, Skeleton::kAnimPass},
        {"fade-away", 2, Skeleton::kAnimFadeAway},
        {"rebound jump", 4, Skeleton::kAnimRebound},
    };
    for (const Expect& e : expectations) EXPECT_TRUE(has(firstPeriod[e.player], e.animation)) << e.what;
    for (const auto& [j, played] : firstPeriod) {
        ASSERT_FALSE(played.empty()) << j;
        EXPECT_EQ(played.front(), Skeleton::kAnimReady) << j;
    }
    bool logged = false;
    for (const std::string& line : logs.lines()) {
        EXPECT_EQ(line.find("watchdog"), std::string::npos) << line;
        logged = logged || line.find("从服务器获取战报:当前小节:0,第1/2条战报") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "each possession taken is written out";
}

}  // namespace
