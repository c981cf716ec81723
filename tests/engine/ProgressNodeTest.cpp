/*
 * Checks how a progress node turns a percentage into the visible part of its picture. The first
 * test sets midpoint, change rate and percentage directly and reads back the bar's fraction
 * rectangle; the second lets actions move the percentage and reads both it and the sweep angle.
 * Actions need frames to pass, so the second test puts its node in a running scene first.
 */
#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "actions/IntervalActions.h"
#include "node/Scene.h"
#include "sprite/Texture.h"
#include "widgets/ProgressNode.h"

using namespace engine;

namespace {

class ProgressNodeTest : public EngineTest {
protected:
    ProgressNode* makeBar() {
        Texture* texture = Texture::create("bar.png", 200, 20, true, Texture::PixelFormat::RGBA8888);
        return ProgressNode::create(Sprite::createWithTexture(texture));
    }
};

TEST_F(ProgressNodeTest, BarShowsThePartGivenByMidpointAndChangeRate) {
    ProgressNode* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    bar->setType(ProgressNode::Type::Bar);
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        Rect expected;
    };
    // On an axis with rate 1 the shown size is percentage / 100 and the origin is midpoint * (1 -
    // size), so 25 from the right starts at 1 * 0.75 = 0.75. An axis with rate 0 stays full, from
    // 0 to 1.
    const Case cases[] = {
        {Vec2(0, 0.5f), Vec2(1, 0), 25, Rect(0, 0, 0.25f, 1)},      // grows from the left
        {Vec2(1, 0.5f), Vec2(1, 0), 25, Rect(0.75f, 0, 0.25f, 1)},  // from the right
        {Vec2(0.5f, 0.5f), Vec2(1, 0), 50, Rect(0.25f, 0, 0.5f, 1)},
        {Vec2(0.5f, 0), Vec2(0, 1), 40, Rect(0, 0, 1, 0.4f)},       // upwards
        {Vec2(0, 0.5f), Vec2(1, 0), 150, Rect(0, 0, 1, 1)},         // held at 100
        {Vec2(-3, 0.5f), Vec2(1, 0), 0, Rect(0, 0, 0, 1)},          // midpoint held in range
    };
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect r = bar->getBarFraction();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-5) << c.percentage;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-5) << c.percentage;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-5) << c.percentage;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-5) << c.percentage;
    }
    EXPECT_EQ(ProgressNode::create(nullptr), nullptr);
}

TEST_F(ProgressNodeTest, ProgressActionsDriveThePercentageAndTheSweep) {
    ProgressNode* timer = makeBar();
    Scene* scene = Scene::create();
    scene->addChild(timer);
    director->runWithScene(scene);
    frames(1);

    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 80));
    frames(31);  // the first frame shows the start, 30 more are half the time
    // 20 + (80 - 20) * 30 / 60 = 50, and half of 360 degrees is 180.
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    EXPECT_NEAR(timer->getSweepDegrees(), 180, 1e-2);
    // More frames than the 30 that are left: the percentage must stop at 80, not run past it.
    frames(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80);

    // Reversing flips the sign of the sweep but not the percentage, so 100 reads as -360 degrees.
    timer->setReverseDirection(true);
    timer->runAction(ProgressFromTo::create(0.5f, 100, 0));
    frames(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    EXPECT_FLOAT_EQ(timer->getSweepDegrees(), -360);
    frames(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
}

}  // namespace
