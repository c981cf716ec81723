/*
 * Covers three separate widgets: a canvas that counts its passes and clears, a node that stores
 * drawing primitives, and a sprite that stretches one picture. The canvas test drives begin, a
 * visit and end in that order and reads the counters afterwards; the other two set properties and
 * read them back. The fixture's teardown resets the state that reaches beyond one test, the
 * background flag and the texture cache.
 */
#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "node/Scene.h"
#include "sprite/TextureCache.h"
#include "widgets/ShapeNode.h"
#include "widgets/OffscreenCanvas.h"
#include "widgets/NineSliceSprite.h"

using namespace engine;

namespace {

class OffscreenCanvasTest : public EngineTest {
protected:
    void TearDown() override {
        // The flag is set by a static call and outlives the canvas; left on, it would stop later
        // tests from clearing.
        OffscreenCanvas::setInBackground(false);
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(OffscreenCanvasTest, ClearsOnlyWhileInTheForeground) {
    OffscreenCanvas* target = OffscreenCanvas::create(128, 64);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getSprite(), nullptr);
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(128, 64));
    EXPECT_EQ(target->getSprite()->getParent(), target);

    struct Case {
        bool background;
        bool clearing;
        bool cleared;
    };
    // Of the four pairs just the first, in the foreground and with a clear asked for, is to clear,
    // so the loop ends with clears at 1 while the pass count reaches 4.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    unsigned clears = 0;
    for (const Case& c : cases) {
        OffscreenCanvas::setInBackground(c.background);
        if (c.clearing) {
            target->beginWithClear(0, 0, 0, 0);
        } else {
            target->begin();
        }
        EXPECT_TRUE(target->isDrawing());
        Sprite::create()->visit();
        target->end();
        EXPECT_FALSE(target->isDrawing());
        EXPECT_EQ(target->lastPassCleared(), c.cleared) << c.background << c.clearing;
        if (c.cleared) ++clears;
    }
    EXPECT_EQ(target->getPassCount(), 4u);
    EXPECT_EQ(target->getClearCount(), clears);

    OffscreenCanvas::setInBackground(true);
    // A clear outside begin and end obeys the flag too: the count stays put in the background.
    target->clear(1, 0, 0, 1);
    EXPECT_EQ(target->getClearCount(), clears);
    OffscreenCanvas::setInBackground(false);
    target->clear(1, 0, 0, 1);
    EXPECT_EQ(target->getClearColor(), RgbaF(1, 0, 0, 1));

    EXPECT_EQ(OffscreenCanvas::create(0, 10), nullptr);
}

TEST_F(OffscreenCanvasTest, ShapeNodeRecordsPrimitivesInOrder) {
    ShapeNode* draw = ShapeNode::create();
    const RgbaF red(1, 0, 0, 1);
    draw->drawLine(Vec2(0, 0), Vec2(10, 0), red);
    draw->drawCircle(Vec2(5, 5), 3, 0, 20, false, red);
    draw->drawPolygon({Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}, RgbaF(0, 1, 0, 1), 1, red);
    draw->drawPolygon({Vec2(0, 0)}, red, 1, red);  // too few points: nothing
    const auto& drawn = draw->getPrimitives();
    // Stops the test here on a wrong count, since the lines below index up to drawn[2].
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, ShapeNode::Kind::Segment);
    EXPECT_EQ(drawn[0].points[1], Vec2(10, 0));
    EXPECT_EQ(drawn[1].kind, ShapeNode::Kind::Circle);
    EXPECT_FLOAT_EQ(drawn[1].radius, 3);
    EXPECT_EQ(drawn[1].segments, 20u);
    EXPECT_EQ(drawn[2].kind, ShapeNode::Kind::Polygon);
    EXPECT_TRUE(drawn[2].filled);
    EXPECT_EQ(drawn[2].points.size(), 3u);
    draw->clear();
    EXPECT_TRUE(draw->getPrimitives().empty());
}

TEST_F(OffscreenCanvasTest, NineSliceKeepsItsPictureAndStretches) {
    // Must come before the switch below: with placeholders on, an absent file gives a sprite
    // instead of null.
    EXPECT_EQ(NineSliceSprite::create("missing.png"), nullptr);
    TextureCache::getInstance()->setPlaceholderForMissingImages(true);
    NineSliceSprite* background = NineSliceSprite::create("login_reg_bg.png");
    ASSERT_NE(background, nullptr);
    const float side = TextureCache::kPlaceholderSide;
    EXPECT_EQ(background->getOriginalSize(), Size(side, side));
    // With no insets set, the centre rectangle is the middle third in both directions; the
    // explicit one set next survives the resize unchanged.
    EXPECT_EQ(background->getEffectiveCapInsets(), Rect(side / 3, side / 3, side / 3, side / 3));
    background->setCapInsets(Rect(4, 4, 2, 2));
    background->setPreferredSize(Size(600, 86));
    EXPECT_EQ(background->getContentSize(), Size(600, 86));
    EXPECT_EQ(background->getEffectiveCapInsets(), Rect(4, 4, 2, 2));
    EXPECT_EQ(background->getOriginalSize(), Size(side, side));

    NineSliceSprite* empty = NineSliceSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

}  // namespace
