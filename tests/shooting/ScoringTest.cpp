// What a ball through a net wins: coins flying to the score, five seconds,
// a gift; and what it is reported as.
#include <set>

#include "ThrowFixture.h"

namespace {

using namespace shootingtest;

constexpr float kTapY = 500;

// (the kind of the first row-0 basket) -> (coins that fly, the score they
// make, five at a time; the basket stays or goes).
TEST_F(ThrowTest, ACoinBasketSendsItsWorthFiveAtATimeAndOthersSendNone) {
    const struct {
        const char* what;
        uint8_t kind;
        size_t coins;
        int score;
        bool stays;
    } rows[] = {
        {"50 coins", 3, 10, 50, true},
        {"10 coins", 1, 2, 10, true},
        {"kind 0, no table entry", 0, 0, 0, true},
        {"kind 6, counted as 5: no table entry", 6, 0, 0, true},
        {"a gift", 24, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        openGame(kindsAll(1, {{0, row.kind}}));
        frames(6);
        const Trajectory heights = calibrate(kTapY);
        // Watch the score rise while the ball falls through.
        std::set<int> scores;
        size_t flying = 0;
        const auto watch = [&] {
            size_t now = 0;
            for (engine::Node* child : game()->getChildren()) now += showsFrame(child, "img_coin_1.png") ? 1 : 0;
            flying = std::max(flying, now);
            scores.insert(game()->getScore());
        };
        engine::Retained<BallSprite> ball = throwThrough(0, kTapY, heights, 0, watch);
        ASSERT_TRUE(ball);
        for (int k = 0; k < 120; ++k) {
            frames(1);
            watch();
        }
        EXPECT_EQ(ball->report().target[0], 1);  // reported whatever it won
        EXPECT_EQ(flying, row.coins);
        EXPECT_EQ(game()->getScore(), row.score);
        EXPECT_EQ(scoreText(), row.score > 0 ? SignleGameScene::scoreText(row.score) : "::::::");
        // Coins land 0.015 s apart, several in a frame: each adds 5.
        for (int seen : scores) EXPECT_EQ(seen % 5, 0) << seen;
        EXPECT_EQ(basket(0) != nullptr, row.stays);
        EXPECT_EQ(game()->getSecondsGranted(), 60);
    }
}

// A time basket hit with 3 seconds left: 8 on the clock, 65 granted in the report.
TEST_F(ThrowTest, ATimeBasketInTheLastSecondsAddsFiveToTheClockAndTheReport) {
    openGame(kindsAll(20));
    frames(6);
    const Trajectory heights = calibrate(kTapY);
    untilSecondsLeft(4);
    // The row-0 basket in the left half, met half way through the fourth-last second.
    int target = -1;
    for (ScoreSprite* b : childrenOf<ScoreSprite>(game())) {
        if (b->body() && b->getRow() == 0 && b->getPositionX() > 100 && b->getPositionX() < 400) target = b->getTargetIndex();
    }
    ASSERT_GE(target, 0) << dump();
    const int k = crossing(heights, basket(target)->getPositionY() - 48, true);
    reply(40001, FrameBuilder(40001).u8(0).u16(0).text16("").frame());
    ASSERT_TRUE(throwThrough(target, kTapY, heights, 90 - k));
    EXPECT_EQ(game()->getSecondsLeft(), 8);
    EXPECT_EQ(clockText(), "00:08");
    EXPECT_EQ(game()->getSecondsGranted(), 65);
    untilSecondsLeft(-1);
    settle();
    const std::vector<Bytes> results = sentOf(40001);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0][36], 65);
}

TEST(ShootingClockTest, TheClockReadsMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* text;
    } rows[] = {{60, "01:00"}, {65, "01:05"}, {8, "00:08"}, {0, "00:00"}, {125, "02:05"}};
    for (const auto& row : rows) EXPECT_EQ(SignleGameScene::getTimeBySec(row.seconds), row.text);
    const struct {
        int score;
        const char* text;
    } scores[] = {{5, ":::::5"}, {125, ":::125"}, {999999, "999999"}, {1234567, "1234567"}};
    for (const auto& row : scores) EXPECT_EQ(SignleGameScene::scoreText(row.score), row.text);
}

}  // namespace

namespace {

using namespace shootingtest;

// A game that finds no target table (none was queued) runs its clock but
// makes no baskets.
TEST_F(ShootingTest, AGameWithoutATableMakesNoBaskets) {
    engine::Director::getInstance()->replaceScene(SignleGameScene::scene());
    frames(2);
    ASSERT_NE(game(), nullptr);
    frames(60 * 10);
    EXPECT_EQ(game()->getWaves(), 4);
    EXPECT_TRUE(childrenOf<ScoreSprite>(game()).empty());
    EXPECT_EQ(game()->getSecondsLeft(), 50);
}

}  // namespace
