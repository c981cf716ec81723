#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../game/MatchSceneFixture.h"
#include "game/replay/GameScene_Skeleton.h"
#include "game/replay/PlayerSprite_Skeleton.h"
#include "game/replay/TurnLayer.h"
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
    // The fixture's tactic with the attackers' (scripts 0-4) last way point
    // at x 40: 440 points from the court's middle on either side.
    void farTactic(const std::string& name) {
        samplereport::TacticShape far;
        far.attackersLastX = 40;
        write(name, samplereport::tacticXml(far));
    }
    GameScene* openArmature(std::unique_ptr<MSG_HEAD> record) {
        return open(std::move(record), &GameScene_Skeleton::scene);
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
    const int expected = matchtest::boxScore(*report);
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
    // The armature court keeps the card court's trace of possessions out of the log.
    for (const std::string& line : logs.lines())
        for (const char* unwanted : {"watchdog", "读取了一条", "攻守转换"})
            EXPECT_EQ(line.find(unwanted), std::string::npos) << line;
}

bool called(const PlayerSprite* player, const std::string& call) {
    const std::vector<std::string>& calls = player->recordedCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(ArmatureMatchTest, ArmaturePlayersShootAndReboundOnTheirOwnTimings) {
    // The first team's attacker (index 0: player 100005) misses a jump shot,
    // the second team's index 6 (player 100001) takes the rebound; then a
    // made basket ends the quarter.
    const std::vector<WirePossession> opening = {possession(1, 0, 6, 1, 7, 0, 1), possession(1, 0, 6, 0, 0, 0, 1)};
    auto report = replaytest::report(kFullCourt, 10, {opening});
    // The attackers' scripts end 440 points from the middle, beyond the 400
    // at which a player turns at the end of his last leg.
    farTactic("Tactics7.plist");
    ASSERT_NE(report, nullptr);
    GameScene* scene = openArmature(std::move(report));
    ASSERT_NE(scene, nullptr);

    constexpr int kShooter = GameClass::kTagFirstPlayer + 5;
    constexpr int kRebounder = GameClass::kTagFirstPlayer + 1;
    long frame = 0;
    long shotAt = -1, releasedAt = -1, reboundAt = -1, caughtAt = -1;
    float expectedFlight = 0;
    bool hiddenWhileHeld = true;
    bool turnedBeforeShot = false;
    while (caughtAt < 0) {
        frames(1);
        ++frame;
        ASSERT_LT(frame, 60L * 60) << "the rebound never came";
        auto* shooter = dynamic_cast<Skeleton*>(scene->getChildByTag(kShooter));
        auto* rebounder = dynamic_cast<Skeleton*>(scene->getChildByTag(kRebounder));
        if (shooter == nullptr || rebounder == nullptr || shooter->armature() == nullptr) continue;
        if (shotAt < 0 && has(shooter->armature()->getAnimation()->playedIndices(), Skeleton::kAnimJumpShot)) {
            shotAt = frame;
            turnedBeforeShot = shooter->bTurnedAtEnd;
        }
        if (engine::Node* held = shooter->heldBall(); held != nullptr && shotAt >= 0)
            hiddenWhileHeld = hiddenWhileHeld && !held->isVisible();
        if (shotAt >= 0 && releasedAt < 0 && shooter->heldBall() == nullptr &&
            scene->getChildByTag(GameClass::kTagBall) != nullptr) {
            releasedAt = frame;
            EXPECT_TRUE(scene->getChildByTag(GameClass::kTagBall)->isVisible()) << "a released ball is shown";
            EXPECT_FALSE(shooter->bTurnedAtEnd) << "the turn is forgotten once the ball is away";
        }
        if (reboundAt < 0 && called(shooter, "doRebound")) {
            reboundAt = frame;
            engine::Node* ball = scene->getChildByTag(GameClass::kTagBall);
            ASSERT_NE(ball, nullptr);
            const engine::Vec2 to(rebounder->getPositionX(),
                                  rebounder->getPositionY() + rebounder->getContentSize().height + 30);
            expectedFlight = Skeleton::reboundFlightTime(ball->getPosition().distance(to), false);
            EXPECT_TRUE(has(rebounder->armature()->getAnimation()->playedIndices(), Skeleton::kAnimRebound))
                << "the rebounder jumps as the ball comes off the rim";
        }
        if (reboundAt >= 0 && called(rebounder, "doGetRebound")) {
            caughtAt = frame;
            EXPECT_NE(rebounder->heldBall(), nullptr) << "he catches it when it arrives";
        }
    }
    EXPECT_TRUE(hiddenWhileHeld) << "the ball stays in the animation's hands until the release";
    EXPECT_TRUE(turnedBeforeShot) << "the shooter turned at the end of his last leg, far out";
    ASSERT_GE(shotAt, 0);
    ASSERT_GE(releasedAt, 0);
    // The jump shot leaves the hands 52 frames (0.8666667 s) after it starts;
    // the card's gathered jump is over well before that.
    EXPECT_NEAR(double(releasedAt - shotAt), 52, 1);
    // The ball flies to the rebounder for at least 0.55 s, and he catches it
    // on arrival rather than 0.1 s early.
    EXPECT_GE(expectedFlight, 0.55f);
    EXPECT_NEAR(double(caughtAt - reboundAt), double(expectedFlight) * 60, 2);
}

TEST_F(ArmatureMatchTest, QuarterEndSubstitutionRedressesOnCourtAndShowsCardFaces) {
    // The quarter's last possession, a made basket by the second team, takes
    // its position 2 (player 100001) off for its card 6.
    WirePossession subs = possession(1, 0, 6, 0, 0, 0, 0);
    subs.home = {{2, 7, 0}};
    const std::vector<WirePossession> later = {possession(1, 0, 6, 0, 0, 0, 1)};
    auto report = replaytest::report(kFullCourt, 10, {{possession(1, 0, 6, 0, 0, 0, 1), subs}, later, later, later});
    ASSERT_NE(report, nullptr);
    const int expected = matchtest::boxScore(*report);
    GameScene* scene = openArmature(std::move(report));
    ASSERT_NE(scene, nullptr);

    constexpr int kLeaving = GameClass::kTagFirstPlayer + 1;
    Skeleton* onCourt = nullptr;
    engine::Armature* before = nullptr;
    TurnLayer* overlay = nullptr;
    long frame = 0;
    while (overlay == nullptr) {
        onCourt = dynamic_cast<Skeleton*>(scene->getChildByTag(kLeaving));
        if (onCourt != nullptr) before = onCourt->armature();
        frames(1);
        ASSERT_LT(++frame, 60L * 60) << "no substitution overlay";
        overlay = dynamic_cast<TurnLayer*>(scene->getChildByTag(GameScene::kTagTurn));
    }
    EXPECT_STREQ(overlay->describe(), "TurnLayer_Skeleton");
    // The same player, re-dressed at once: a new armature, no card flip.
    ASSERT_EQ(scene->getChildByTag(kLeaving), onCourt);
    ASSERT_NE(onCourt->armature(), nullptr);
    EXPECT_NE(onCourt->armature(), before);
    EXPECT_EQ(onCourt->armature()->getAnimation()->playedIndices(), std::vector<int>{Skeleton::kAnimReady});
    EXPECT_EQ(onCourt->getChildByTag(PlayerSprite::kTagNewFace), nullptr);
    EXPECT_LT(onCourt->armature()->getScaleX() * float(onCourt->iNowDirection), 0)
        << "a player facing right is mirrored again";

    // The overlay shows the leaving player as a card face and turns it.
    auto* card = dynamic_cast<Skeleton*>(overlay->getChildByTag(TurnLayer::kTagSecondCards));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->iTeamKit, Skeleton::kNoKit);
    EXPECT_EQ(card->armature(), nullptr);
    ASSERT_NE(card->getChildByTag(PlayerSprite::kTagFace), nullptr);
    frames(long((TurnLayer::kShowTurnAt + 0.2f) * 60));
    EXPECT_NE(card->getChildByTag(PlayerSprite::kTagNewFace), nullptr) << "the card turns to the incoming one";

    // Closing, it hands the replay back to the scene, which ends the quarter.
    while (scene->getChildByTag(GameScene::kTagTurn) != nullptr) {
        frames(1);
        ASSERT_LT(++frame, 60L * 60) << "the overlay stayed";
    }
    while (scene->getQuarter() == 0) {
        frames(1);
        ASSERT_LT(++frame, 60L * 90) << "the quarter did not end";
    }
    while (result() == nullptr) {
        frames(1);
        ASSERT_LT(++frame, 60L * 300) << "the replay did not end";
    }
    EXPECT_EQ(result()->iScore, expected);
}

}  // namespace
