/*
 * Checks the drawing helpers of GameUtil on real nodes: the layout offset, the platform's font,
 * strokes and shadows behind labels, the shade under a sprite, the recursive fade and two particle
 * effects. Each helper works directly on the node it is given, mostly by adding a child, so the
 * tests look at that node's children afterwards. Decorations for labels are applied twice to prove
 * that a new one replaces the old. Timed effects are stepped by frames or script waits around
 * their expected end.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"
#include "label/TextLabel.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/toolkit/GameUtil.h"
#include "sprite/Sprite.h"
#include "widgets/OffscreenCanvas.h"
#include "widgets/ParticleSystem.h"

using engine::Rgb;
using engine::Vec2;

namespace {

class GameUtilViews : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        start();
    }
    // An endless emitter, so only the service's own timing removes it.
    void particles(const std::string& name) {
        engine::Value::Dictionary d;
        d["maxParticles"] = 10;
        d["duration"] = -1.0;
        d["particleLifespan"] = 0.5;
        // Unlike the tint used in the rotating light test, whose red is 1.0, so that test can tell
        // that the file's own colour was replaced.
        d["startColorRed"] = 0.1;
        d["finishColorRed"] = 0.9;
        write(name, engine::PlistReader::toXml(engine::Value(d)));
    }
    engine::TextLabel* label(const std::string& text) {
        engine::TextLabel* l = engine::TextLabel::create(text, GameUtil::getTTF(), 40);
        screen->addChild(l);
        return l;
    }
};

TEST_F(GameUtilViews, PointsKeepTheirOffsetFromTheLayoutCentre) {
    struct Row {
        Vec2 design;
        Vec2 window;
    };
    // The layout is 960 wide and the window 1136, so x moves by half the difference, (1136 - 960)
    // / 2 = 88: 480 becomes 568 and 100 becomes 188. Both are 640 high, so y stays.
    const Row rows[] = {
        {{480, 320}, {568, 320}},
        {{0, 0}, {88, 0}},
        {{960, 640}, {1048, 640}},
        {{100, 600}, {188, 600}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GameUtil::getPointByMid(row.design), row.window) << row.design.x << "," << row.design.y;
    }
}

TEST_F(GameUtilViews, TheFontFollowsThePlatform) {
    EXPECT_STREQ(GameUtil::getTTF(), "FZPWJW--GB1-0");
    // The font is chosen at the time of the call, so switching the platform changes the next
    // answer.
    engine::PlatformInfo::setCurrent(engine::PlatformKind::Android);
    EXPECT_STREQ(GameUtil::getTTF(), "FZPWJW.ttf");
}

TEST_F(GameUtilViews, AStrokeIsAPictureBehindTheLabelAndLeavesTheLabelAsItWas) {
    struct Row {
        const char* name;
        bool halfTransparent;
        float width;
        float skewX;
        unsigned char opacity;
    };
    const Row rows[] = {
        {"caption", false, 2, 0, 255},
        {"half transparent counter", true, 1, 0, 122},
        {"skewed label", false, 3, 12, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::TextLabel* l = label("确定");  // 80 x 40
        // Position, colour, visibility and skew are given unusual values so that anything
        // createStroke changes on the label and fails to put back shows up below.
        l->setPosition(300, 200);
        l->setColor(Rgb(10, 20, 30));
        l->setVisible(false);
        l->setSkewX(row.skewX);

        GameUtil::createStroke(l, Rgb(155, 94, 35), row.halfTransparent, row.width);
        GameUtil::createStroke(l, Rgb(155, 94, 35), row.halfTransparent, row.width);  // replaces the first

        ASSERT_EQ(l->getChildrenCount(), 1u);
        auto* stroke = dynamic_cast<engine::OffscreenCanvas*>(l->getChildByTag(GameUtil::kTagStroke));
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->getZOrder(), -1);
        // The picture exceeds the label by eight widths in both directions: a width of 2 makes 96
        // x 56 from the 80 x 40 label.
        EXPECT_EQ(stroke->getContentSize(), engine::Size(80 + 8 * row.width, 40 + 8 * row.width));
        // Half of 80 x 40, the label's middle, so the larger picture sticks out equally on all
        // sides.
        EXPECT_EQ(stroke->getPosition(), Vec2(40, 20));
        // The stroke is drawn into its canvas in a single pass, whatever its width.
        EXPECT_EQ(stroke->getPassCount(), 1u);
        EXPECT_EQ(stroke->getSprite()->getOpacity(), row.opacity);
        // The stroke is a child of the skewed label and takes the opposite skew: -12 for a label
        // at 12.
        EXPECT_EQ(stroke->getSkewX(), -row.skewX);
        EXPECT_EQ(l->getPosition(), Vec2(300, 200));
        EXPECT_EQ(l->getColor(), Rgb(10, 20, 30));
        EXPECT_FALSE(l->isVisible());
    }
}

TEST_F(GameUtilViews, AShadowIsADimCopyBehindTheLabel) {
    // The label has a 200 wide box. With keepBox the copy gets the same box; without it the copy
    // has no fixed size. The rest must come out alike.
    for (bool keepBox : {false, true}) {
        SCOPED_TRACE(keepBox ? "box kept" : "no box");
        engine::TextLabel* l = engine::TextLabel::create("球队", GameUtil::getTTF(), 30, engine::Size(200, 0),
                                                         engine::TextHAlignment::Left);
        screen->addChild(l);
        l->setRotation(15);
        GameUtil::createFontShade(l, Rgb::BLACK, 2, keepBox);
        GameUtil::createFontShade(l, Rgb::BLACK, 2, keepBox);

        ASSERT_EQ(l->getChildrenCount(), 1u);
        auto* shade = dynamic_cast<engine::TextLabel*>(l->getChildByTag(GameUtil::kTagFontShade));
        ASSERT_NE(shade, nullptr);
        EXPECT_EQ(shade->getString(), "球队");
        EXPECT_EQ(shade->getFontSize(), 30);
        EXPECT_EQ(shade->getZOrder(), -2);
        EXPECT_EQ(shade->getOpacity(), 180);
        EXPECT_EQ(shade->getColor(), Rgb::BLACK);
        EXPECT_EQ(shade->getRotation(), 15);
        EXPECT_EQ(shade->getHorizontalAlignment(), engine::TextHAlignment::Left);
        // From the middle of the label the copy moves right and down by the given distance of 2.
        EXPECT_EQ(shade->getPosition(), Vec2(l->getContentSize().width / 2 + 2, l->getContentSize().height / 2 - 2));
        EXPECT_EQ(shade->getDimensions(), keepBox ? engine::Size(200, 0) : engine::Size());
    }
}

TEST_F(GameUtilViews, AShadeIsABlackCopyOfTheSprite) {
    image("card.png", 120, 160);
    engine::Sprite* card = engine::Sprite::create("card.png");
    ASSERT_NE(card, nullptr);
    screen->addChild(card);
    GameUtil::createShade(card);
    // The test never places the card; createShade itself leaves it at half of its 120 x 160 size.
    // The shade inside it gets the same coordinates.
    EXPECT_EQ(card->getPosition(), Vec2(60, 80));
    ASSERT_EQ(card->getChildrenCount(), 1u);
    auto* shade = dynamic_cast<engine::Sprite*>(card->getChildren()[0]);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getTexture(), card->getTexture());
    EXPECT_EQ(shade->getPosition(), Vec2(60, 80));
    EXPECT_EQ(shade->getOpacity(), 180);
    EXPECT_EQ(shade->getColor(), Rgb::BLACK);
}

TEST_F(GameUtilViews, AFadeReachesEveryDescendant) {
    engine::Node* panel = engine::Node::create();
    engine::Node* row = engine::Node::create();
    engine::Node* cell = engine::Node::create();
    panel->addChild(row);
    row->addChild(cell);
    screen->addChild(panel);
    GameUtil::fadeAnim(panel, 0, 0.5f);
    // Half of the 0.5 s fade. The innermost node is checked because it is the last one a fade that
    // stops at the children would miss.
    frames(15);
    EXPECT_GT(cell->getOpacity(), 0);
    // 31 frames in all: one that starts the fade and 30 for its half second.
    frames(16);
    for (engine::Node* n : {panel, row, cell}) EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(GameUtilViews, TheCardSparkleShowsOnlyWithEffectsOnAndLastsTwoSeconds) {
    particles("stars_burst.plist");
    engine::Node* card = engine::Node::create();
    card->setContentSize(engine::Size(100, 140));
    screen->addChild(card);

    // The saved setting is read on each call, so nothing is created while it is off and the same
    // card gets its sparkle once it is on.
    engine::SettingsStore::getInstance()->setBoolForKey("bEffShow", false);
    GameUtil::showGetCardEff(card);
    EXPECT_EQ(card->getChildrenCount(), 0u);

    engine::SettingsStore::getInstance()->setBoolForKey("bEffShow", true);
    GameUtil::showGetCardEff(card);
    ASSERT_EQ(card->getChildrenCount(), 1u);
    auto* sparkle = dynamic_cast<engine::ParticleSystem*>(card->getChildren()[0]);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPlistFile(), "stars_burst.plist");
    // The middle of the 100 x 140 card.
    EXPECT_EQ(sparkle->getPosition(), Vec2(50, 70));
    EXPECT_EQ(sparkle->getScale(), 1.5f);
    EXPECT_EQ(sparkle->getZOrder(), 2);
    // The two waits bracket the 2 s lifetime: still there at 1.95 s, gone at 2.05 s. The emitter
    // itself never ends, so the removal is the helper's work.
    ASSERT_TRUE(script("wait 1.95"));
    EXPECT_EQ(card->getChildrenCount(), 1u);
    ASSERT_TRUE(script("wait 0.1"));
    EXPECT_EQ(card->getChildrenCount(), 0u);
}

TEST_F(GameUtilViews, TheRotatingLightTakesTheColourAndFadesIn) {
    particles("kf_cup_par.plist");
    GameUtil::showRotateLightEff(screen, Vec2(300, 400), 2.5f, Rgb(255, 51, 0), 7);
    auto* light = dynamic_cast<engine::ParticleSystem*>(screen->getChildren().back());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getPlistFile(), "kf_cup_par.plist");
    EXPECT_EQ(light->getPosition(), Vec2(300, 400));
    EXPECT_EQ(light->getScale(), 2.5f);
    EXPECT_EQ(light->getZOrder(), 7);
    EXPECT_EQ(light->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    const engine::RgbaF start = light->getStartColor();
    const engine::RgbaF end = light->getEndColor();
    // The colour bytes become fractions of 255: 255 gives 1.0, 51 gives 0.2 and 0 gives 0.0. Only
    // alpha differs between start and end, from 0 to 1, which makes each particle fade in.
    EXPECT_FLOAT_EQ(start.r, 1.0f);
    EXPECT_FLOAT_EQ(start.g, 0.2f);
    EXPECT_FLOAT_EQ(start.b, 0.0f);
    EXPECT_FLOAT_EQ(start.a, 0.0f);
    EXPECT_FLOAT_EQ(end.g, 0.2f);
    EXPECT_FLOAT_EQ(end.a, 1.0f);
}

}  // namespace
