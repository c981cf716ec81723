#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../game/MatchSceneFixture.h"
#include "game/GameScene_Skeleton.h"
#include "game/PlayerSprite_Skeleton.h"
#include "widgets/Armature.h"

namespace {

using replaytest::possession;
using Skeleton = PlayerSprite_Skeleton;

constexpr uint16_t kFullCourt = 43001;

bool has(const std::vector<int>& played, int index) {
    return std::find(played.begin(), played.end(), index) != played.end();
}

class ArmatureMatchTest : public matchtest::MatchSceneTest {
protected:
    GameScene* openArmature(std::unique_ptr<MSG_HEAD> record) {
        calls = matchtest::IntroCalls();
        intro = matchtest::TestIntro::create(std::move(record), &calls);
        running()->addChild(intro, 5);
        engine::Scene* match = GameScene_Skeleton::scene(static_cast<MatchIntro*>(intro));
        if (match == nullptr) return nullptr;
        engine::Director::getInstance()->replaceScene(match);
        frames(1);
        return game();
    }
};

TEST_F(ArmatureMatchTest, ReplayReachesTheResultWithTheArmatureAnimations) {
    // Quarter 1: an assisted jump shot by the first team, then a missed
    // fade-away by the second team taken by a defender; one made basket in
    // each later quarter.
    const std::vector<WirePossession> opening = {possession(1, 2, 6, 0, 0, 0, 1), possession(3, 0, 8, 1, 9, 1, 0)};
    const std::vector<WirePossession> later = {possession(1, 0, 6, 0, 0, 0, 1)};
    auto report = replaytest::report(kFullCourt, 10, {opening, later, later, later});
    ASSERT_NE(report, nullptr);
    const int expected = matchtest::skipScore(*report);
    GameScene* scene = openArmature(std::move(report));
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->describe(), "GameScene_Skeleton");

    // The players go at each quarter's end: what each armature asked for is
    // kept while it is on court.
    std::map<int, std::vector<int>> firstQuarter;
    bool armatures = false;
    long frame = 0;
    while (result() == nullptr) {
        frames(1);
        ASSERT_LT(++frame, 60L * 240) << "the replay did not end";
        if (scene->getQuarter() != 0) continue;
        for (int j = 0; j < 10; ++j) {
            auto* player = dynamic_cast<Skeleton*>(scene->getChildByTag(GameClass::kTagFirstPlayer + j));
            if (player == nullptr) continue;
            ASSERT_NE(player->armature(), nullptr);
            armatures = true;
            EXPECT_FLOAT_EQ(player->getScale(), 1);
            firstQuarter[j] = player->armature()->getAnimation()->playedIndices();
        }
    }
    EXPECT_TRUE(armatures);
    EXPECT_EQ(result()->iScore, expected);

    for (const auto& [j, played] : firstQuarter) {
        ASSERT_FALSE(played.empty()) << j;
        EXPECT_EQ(played.front(), Skeleton::kAnimReady) << j;
        for (int index : played) EXPECT_TRUE(index != 6 && index != 7 && index != 21 && index != 24) << index;
    }
    // Side 1 attacks first: its attacker (index 0) is player 100005, the
    // passer (index 1) 100006; then side 0: the shooter (index 2) is
    // 100002 and the rebounder (index 8, a defender) 100008.
    struct Expect {
        const char* what;
        int player;
        int animation;
    };
    const Expect expectations[] = {
        {"jump shot", 5, Skeleton::kAnimJumpShot},
        {"pass to the shooter", 6, Skeleton::kAnimPass},
        {"fade-away", 2, Skeleton::kAnimFadeAway},
        {"rebound jump", 8, Skeleton::kAnimRebound},
    };
    for (const Expect& e : expectations) EXPECT_TRUE(has(firstQuarter[e.player], e.animation)) << e.what;
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find("watchdog"), std::string::npos) << line;
}

}  // namespace
