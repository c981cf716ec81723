#pragma once

#include <functional>
#include <set>
#include <vector>

#include "ShootingFixture.h"
#include "modes/SignPlayerSprite.h"

namespace shootingtest {

constexpr float kPixelsPerFrame = 96.0f / 60;  // a basket's travel
constexpr float kBallLeft = 50;  // the ball leaves this far left of the tap (a shooter without a card)
constexpr float kCalibrationX = 530;

// A ball's height after each frame from its tap (-1 before it leaves the hand).
using Trajectory = std::vector<float>;

class ThrowTest : public ShootingTest {
protected:
    std::vector<engine::Retained<BallSprite>> balls() const {
        std::vector<engine::Retained<BallSprite>> out;
        for (BallSprite* b : childrenOf<BallSprite>(game())) out.emplace_back(b);
        return out;
    }
    void untilIdle() {
        testutil::waitFor("the shooter", [this] {
            frames(1);
            auto* shooter = dynamic_cast<SignPlayerSprite*>(game()->getChildByTag(SignleGameScene::kTagShooter));
            return shooter && !shooter->isBusy();
        });
    }
    // Taps and follows the ball until it is counted; the ball is returned.
    // `eachFrame` runs after each of its frames.
    engine::Retained<BallSprite> throwAt(float x, float y, Trajectory* heights = nullptr,
                                         const std::function<void()>& eachFrame = {}) {
        std::set<BallSprite*> before;
        for (auto& b : balls()) before.insert(b.get());
        tapAt(x, y);
        engine::Retained<BallSprite> ball;
        for (int k = 0; k < 300; ++k) {
            frames(1);
            if (!ball) {
                for (auto& b : balls()) {
                    if (!before.count(b.get())) ball = b;
                }
            }
            if (heights) heights->push_back(ball ? ball->getPositionY() : -1);
            if (eachFrame) eachFrame();
            if (ball && ball->isListed()) break;
        }
        EXPECT_TRUE(ball && ball->isListed());
        return ball;
    }
    // The heights of a throw at this tap height, by a throw in the middle of
    // the screen, where no basket is early in the game.
    Trajectory calibrate(float tapY) {
        Trajectory heights;
        throwAt(kCalibrationX, tapY, &heights);
        untilIdle();
        return heights;
    }
    // A throw at that height whose ball drops through the net of `target`
    // (a basket with a body) once `wait` more frames have run.
    engine::Retained<BallSprite> throwThrough(int target, float tapY, const Trajectory& heights, int wait = 0,
                                              const std::function<void()>& eachFrame = {}) {
        frames(wait);
        ScoreSprite* basketNow = basket(target);
        EXPECT_NE(basketNow, nullptr) << dump();
        if (!basketNow) return {};
        const int k = crossing(heights, basketNow->getPositionY() - 48, true);
        const float direction = basketNow->getRow() == 0 ? 1 : -1;
        return throwAt(basketNow->getPositionX() + direction * kPixelsPerFrame * float(k) + kBallLeft, tapY, nullptr,
                       eachFrame);
    }
    // The frame after the tap at which the ball's centre passes `height`.
    static int crossing(const Trajectory& heights, float height, bool falling) {
        size_t peak = 0;
        for (size_t k = 0; k < heights.size(); ++k) {
            if (heights[k] > heights[peak]) peak = k;
        }
        for (size_t k = 0; k < heights.size(); ++k) {
            if (heights[k] < 0) continue;
            if (!falling && k <= peak && heights[k] >= height) return int(k);
            if (falling && k > peak && heights[k] <= height) return int(k);
        }
        return -1;
    }
};

}  // namespace shootingtest
