#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../game/MatchSceneFixture.h"
#include "game/replay/GameSceneThree_Skeleton.h"
#include "game/replay/PlayerSprite_Skeleton.h"
#include "game/results/ThreeWinOrOverScene.h"
#include "widgets/Armature.h"

namespace {

using replaytest::possession;
using Skeleton = PlayerSprite_Skeleton;

constexpr uint16_t kThreeASide = 41003;

class ArmatureThreeTest : public matchtest::ThreeMatchSceneTest {
protected:
    GameSceneThree* open(std::unique_ptr<MSG_HEAD> record) {
        return ThreeMatchSceneTest::open(std::move(record), &GameSceneThree_Skeleton::scene);
    }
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
    const int expected = matchtest::boxScore(*report);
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
