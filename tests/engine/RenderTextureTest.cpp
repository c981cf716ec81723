/*
 * Checks three drawing widgets through the state they record, not through pixels on a screen. A
 * render texture is driven through begin and end passes with the background flag on and off, a
 * draw node is asked for its list of primitives, and a nine-slice sprite is stretched while its
 * source picture stays the same. The background flag and the texture cache are shared by the whole
 * process, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "node/Scene.h"
#include "sprite/TextureCache.h"
#include "widgets/DrawNode.h"
#include "widgets/RenderTexture.h"
#include "widgets/Scale9Sprite.h"

using namespace engine;

namespace {

class RenderTextureTest : public EngineTest {
protected:
    // Runs after a failed assertion too, so a test that stops halfway cannot leave the background
    // flag set or a placeholder texture cached for the next one. The base teardown comes last.
    void TearDown() override {
        RenderTexture::setInBackground(false);
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(RenderTextureTest, ClearsOnlyWhileInTheForeground) {
    RenderTexture* target = RenderTexture::create(128, 64);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getSprite(), nullptr);
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(128, 64));
    EXPECT_EQ(target->getSprite()->getParent(), target);

    struct Case {
        bool background;
        bool clearing;
        bool cleared;
    };
    // A pass clears when a clear was asked for and the flag is off, which holds for the first row
    // alone; begin() without a colour never counts as a clear.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    unsigned clears = 0;
    for (const Case& c : cases) {
        RenderTexture::setInBackground(c.background);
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
    // Passes count whether or not they cleared: four passes here, but one clear.
    EXPECT_EQ(target->getPassCount(), 4u);
    EXPECT_EQ(target->getClearCount(), clears);

    // The same rule holds for clear() outside a pass: in the background the count stays put, in
    // the foreground the new colour is recorded.
    RenderTexture::setInBackground(true);
    target->clear(1, 0, 0, 1);
    EXPECT_EQ(target->getClearCount(), clears);
    RenderTexture::setInBackground(false);
    target->clear(1, 0, 0, 1);
    EXPECT_EQ(target->getClearColor(), Color4F(1, 0, 0, 1));

    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, DrawNodeRecordsPrimitivesInOrder) {
    DrawNode* draw = DrawNode::create();
    const Color4F red(1, 0, 0, 1);
    draw->drawLine(Vec2(0, 0), Vec2(10, 0), red);
    draw->drawCircle(Vec2(5, 5), 3, 0, 20, false, red);
    draw->drawPolygon({Vec2(0, 0), Vec2(4, 0), Vec2(0, 4)}, Color4F(0, 1, 0, 1), 1, red);
    draw->drawPolygon({Vec2(0, 0)}, red, 1, red);  // too few points: nothing
    const auto& drawn = draw->getPrimitives();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, DrawNode::Kind::Segment);
    EXPECT_EQ(drawn[0].points[1], Vec2(10, 0));
    EXPECT_EQ(drawn[1].kind, DrawNode::Kind::Circle);
    EXPECT_FLOAT_EQ(drawn[1].radius, 3);
    EXPECT_EQ(drawn[1].segments, 20u);
    EXPECT_EQ(drawn[2].kind, DrawNode::Kind::Polygon);
    EXPECT_TRUE(drawn[2].filled);
    EXPECT_EQ(drawn[2].points.size(), 3u);
    draw->clear();
    EXPECT_TRUE(draw->getPrimitives().empty());
}

TEST_F(RenderTextureTest, NineSliceKeepsItsPictureAndStretches) {
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    TextureCache::getInstance()->setPlaceholderForMissingImages(true);
    Scale9Sprite* background = Scale9Sprite::create("login_reg_bg.png");
    ASSERT_NE(background, nullptr);
    const float side = TextureCache::kPlaceholderSide;
    EXPECT_EQ(background->getOriginalSize(), Size(side, side));
    // With no insets set, the stretchable centre is the middle third of the picture on both axes.
    EXPECT_EQ(background->getEffectiveCapInsets(), Rect(side / 3, side / 3, side / 3, side / 3));
    background->setCapInsets(Rect(4, 4, 2, 2));
    // The preferred size changes the content size only; the insets and the original size still
    // describe the unstretched picture.
    background->setPreferredSize(Size(600, 86));
    EXPECT_EQ(background->getContentSize(), Size(600, 86));
    EXPECT_EQ(background->getEffectiveCapInsets(), Rect(4, 4, 2, 2));
    EXPECT_EQ(background->getOriginalSize(), Size(side, side));

    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

}  // namespace
