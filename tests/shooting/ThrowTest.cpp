// Throws in the real world at the fixed step: where a ball meets a basket,
// rising or falling, decides whether it passes, bounces or scores.
#include <cmath>

#include <box2d/box2d.h>

#include "ThrowFixture.h"

namespace {

using namespace shootingtest;

// (tap height, row, rising or falling, over the net or a rim) -> (the ball
// bounced, it scored in that row, the net shows the score or the bounce).
TEST_F(ThrowTest, WhereABallMeetsABasketDecidesWhatHappens) {
    const struct {
        const char* what;
        float tapY;
        int row;
        bool falling;
        bool onRim;
        bool bounced;
        bool scored;
        const char* netShows;
    } rows[] = {
        {"band 2 falls through a row-0 net", 500, 0, true, false, false, true, "wang3_16.png"},
        {"band 2 falls through a row-1 net", 500, 1, true, false, false, true, "wang3_16.png"},
        {"band 1 falls through a row-1 net", 420, 1, true, false, false, true, "wang3_16.png"},
        {"band 0 falls through row 1 untouched", 329, 1, true, false, false, false, "wang3_1.png"},
        {"rising through a row-1 net", 450, 1, false, false, false, false, "wang3_1.png"},
        {"falling onto a row-0 rim bounces", 500, 0, true, true, true, false, "dunk3_1.png"},
        {"rising through a row-1 rim passes", 450, 1, false, true, false, false, "wang3_1.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        openGame(kindsAll(1));
        frames(6);
        Trajectory heights;
        throwAt(kCalibrationX, row.tapY, &heights);
        untilIdle();

        // The first wave's basket of the row, and where the ball must meet it.
        ScoreSprite* target = basket(40 * row.row);
        ASSERT_NE(target, nullptr) << dump();
        const float direction = row.row == 0 ? 1 : -1;
        const float meetHeight = target->getPositionY() - (row.onRim ? 6.4f : 48);
        const int k = crossing(heights, meetHeight, row.falling);
        ASSERT_GT(k, 0);
        // On a rim: the one the basket moves away from, so the ball meets no other.
        const float offset = row.onRim ? -32 * direction : 0;
        const float meetX = target->getPositionX() + direction * kPixelsPerFrame * float(k) + offset;
        engine::Retained<BallSprite> ball = throwAt(meetX + kBallLeft, row.tapY);
        ASSERT_TRUE(ball);
        frames(40);  // the net's animation ends

        EXPECT_EQ(std::fabs(ball->getPositionX() - meetX) > 0.5f, row.bounced) << ball->getPositionX();
        EXPECT_EQ(ball->report().target[row.row], row.scored ? 40 * row.row + 1 : 0);
        EXPECT_EQ(ball->report().target[1 - row.row], 0);
        EXPECT_TRUE(showsFrame(target->net(), row.netShows));
    }
}

// Balls in flight pass through each other, and a ball fading on the ground
// leaves the world cleanly.
TEST_F(ThrowTest, BallsNeverMeetAndOneFadingOnTheGroundGoesCleanly) {
    openGame(kindsAll(1));
    frames(6);
    Trajectory alone;
    throwAt(kCalibrationX, 560, &alone);
    untilIdle();
    // The second ball rises through the first as it comes down.
    tapAt(kCalibrationX, 560);
    untilIdle();
    std::vector<engine::Retained<BallSprite>> first = balls();
    ASSERT_EQ(first.size(), 1u);
    Trajectory second;
    throwAt(kCalibrationX, 560, &second);
    for (auto& b : balls()) EXPECT_FLOAT_EQ(b->getPositionX(), kCalibrationX - kBallLeft);
    // Each followed the path it had alone (to the frame it was counted).
    ASSERT_TRUE(first[0]->isListed());
    EXPECT_EQ(second, alone);

    // Faded out on the ground: gone from the scene and the world.
    frames(60);
    EXPECT_TRUE(balls().empty());
    int bodies = 0;
    for (b2Body* b = game()->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        auto* node = reinterpret_cast<engine::Node*>(b->GetUserData().pointer);
        EXPECT_EQ(dynamic_cast<BallSprite*>(node), nullptr);
        ++bodies;
    }
    EXPECT_GT(bodies, 1);  // the ground and the baskets
}

// The last second still scores: the ball is in the report the end sends.
TEST_F(ThrowTest, AHitInTheLastSecondCounts) {
    openGame(kindsAll(1));
    frames(6);
    Trajectory heights;
    throwAt(kCalibrationX, 500, &heights);
    untilSecondsLeft(2);
    // A row-0 basket well inside the screen, met half way through the last second.
    ScoreSprite* target = nullptr;
    for (ScoreSprite* b : childrenOf<ScoreSprite>(game())) {
        if (b->body() && b->getRow() == 0 && b->getPositionX() > 150 && b->getPositionX() < 450) target = b;
    }
    ASSERT_NE(target, nullptr) << dump();
    const int targetIndex = target->getTargetIndex();
    const int k = crossing(heights, target->getPositionY() - 48, true);
    const int wait = 90 - k;  // the crossing 1.5 s after two seconds were left
    ASSERT_GT(wait, 0);
    frames(wait);
    const float meetX = target->getPositionX() + kPixelsPerFrame * float(k);
    reply(40001, FrameBuilder(40001).u8(0).u16(10).text16("").frame());
    tapAt(meetX + kBallLeft, 500);
    frames(k + 3);
    EXPECT_EQ(game()->getSecondsLeft(), 1);
    untilSecondsLeft(-1);
    settle();
    const std::vector<Bytes> results = sentOf(40001);
    ASSERT_EQ(results.size(), 1u);
    const Bytes& r = results[0];
    ASSERT_EQ(r.size(), 38u + 3 * 2) << r.size();
    EXPECT_EQ(r[37], 2);                           // both balls
    EXPECT_EQ(r[38 + 3], 58);               // the second of the last throw ...
    EXPECT_EQ(r[38 + 4], targetIndex + 1);  // ... and its basket
}

}  // namespace
