/*
 * Checks the three forms of LoadingLayer: the dimmed wait layer, the invisible blocker and the
 * ranked-match refresh with a caption. SetUp writes a small sprite sheet for the running figure,
 * and the tests then step frames to follow its animation. Taps sent while a layer is up must not
 * reach the screen's began list, and must reach it again once the layer is removed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitFixture.h"
#include "label/TextLabel.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/toolkit/LoadingLayer.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

class LoadingLayerTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The running figure's sheet: six frames side by side.
        engine::Value::Dictionary frames;
        // Frame i starts at x = (i - 1) * 60, so the third is cut at 120 and the sixth ends at
        // 360, the width of the picture written below.
        for (int i = 1; i <= 6; ++i) {
            engine::Value::Dictionary frame;
            frame["frame"] = "{{" + std::to_string((i - 1) * 60) + ",0},{60,80}}";
            frames["anim_run_" + std::to_string(i) + ".png"] = engine::Value(frame);
        }
        engine::Value::Dictionary metadata;
        metadata["textureFileName"] = "update_anim.png";
        engine::Value::Dictionary sheet;
        sheet["frames"] = engine::Value(frames);
        sheet["metadata"] = engine::Value(metadata);
        write("update_anim.plist", engine::PlistReader::toXml(engine::Value(sheet)));
        image("update_anim.png", 360, 80);
        start();
    }
    // Builds the layer in two steps, since this form has its own init function. A failed init
    // deletes the object here; a good one goes to the autorelease pool, so the caller must add it
    // to a parent to keep it.
    static LoadingLayer* pvp() {
        auto* layer = new LoadingLayer();
        if (!layer->initPvpLoading()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
};

TEST_F(LoadingLayerTest, EachFormLooksAsItShouldAndSwallowsAtItsPriority) {
    struct Row {
        const char* name;
        std::function<LoadingLayer*()> make;
        unsigned char alpha;
        int priority;
        bool figure;
        const char* caption;
    };
    // The blocker and the ranked-match form are fully transparent and still swallow touches. Only
    // the blocker has its own priority and no figure.
    const Row rows[] = {
        {"wait layer", [] { return LoadingLayer::createLoading(); }, 122, kPriorityWaitLayer, true, nullptr},
        {"slide-in blocker", [] { return LoadingLayer::create(); }, 0, kPriorityBlocker, false, nullptr},
        {"ranked-match refresh", [] { return pvp(); }, 0, kPriorityWaitLayer, true, "正在刷新排位赛数据.."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadingLayer* layer = row.make();
        ASSERT_NE(layer, nullptr);
        screen->addChild(layer, 5, 77);
        EXPECT_EQ(layer->getRgba(), engine::Rgba(0, 0, 0, row.alpha));
        EXPECT_EQ(engine::TouchDispatcher::getInstance()->getPriority(layer), row.priority);

        engine::Node* figure = layer->getChildByTag(LoadingLayer::kTagFigure);
        EXPECT_EQ(figure != nullptr, row.figure);
        if (figure != nullptr) {
            EXPECT_EQ(figure->getPosition(), Vec2(568, 320));
            EXPECT_EQ(figure->getZOrder(), 2);
            auto* sprite = static_cast<engine::Sprite*>(figure);
            engine::SpriteFrame* first = engine::FrameCache::getInstance()->frameNamed("anim_run_1.png");
            engine::SpriteFrame* third = engine::FrameCache::getInstance()->frameNamed("anim_run_3.png");
            EXPECT_TRUE(sprite->isShowingFrame(first));
            // After the starting frame, 12 frames are 0.2 s, two steps of 0.1 s, so the third
            // picture shows. Another 25 bring it to 37 frames, just past the 0.6 s round, back at
            // the first.
            frames(1 + 12);  // 0.1 s a frame, from the first frame that shows it
            EXPECT_TRUE(sprite->isShowingFrame(third));
            frames(25);  // 0.6167 s: around again, forever
            EXPECT_TRUE(sprite->isShowingFrame(first));
        }
        // The caption is looked for by type, so a label in a form that should have none is caught
        // too.
        engine::TextLabel* caption = nullptr;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) caption = label;
        }
        EXPECT_EQ(caption != nullptr, row.caption != nullptr);
        if (caption != nullptr) {
            EXPECT_EQ(caption->getString(), row.caption);
            EXPECT_EQ(caption->getFontSize(), 30);
            EXPECT_EQ(caption->getPosition(), Vec2(568, 220));
        }

        // Nothing below hears a touch while it shows; everything does after.
        ASSERT_TRUE(tapAt(300, 300));
        EXPECT_TRUE(screen->began.empty());
        layer->removeFromParent();
        ASSERT_TRUE(tapAt(300, 300));
        EXPECT_EQ(screen->began.size(), 1u);
        // Drops the recorded touch, or the next row would find the list filled before its layer is
        // tested.
        screen->began.clear();
    }
}

// The wait layer stands above the dialogs too: a dialog's menu under it at
// -130 hears nothing.
TEST_F(LoadingLayerTest, TheWaitLayerIsServedBeforeDialogMenus) {
    image("sort_btn.png", 200, 80);
    auto* dialogLayer = toolkittest::ScreenLayer::create();
    // Plays the part of a dialog's menu by listening at the same priority, without needing a whole
    // dialog.
    dialogLayer->setTouchPriority(kPriorityDialogMenu);
    screen->addChild(dialogLayer, 1);
    screen->addChild(LoadingLayer::createLoading(), 5, LoadingLayer::kTag);
    ASSERT_TRUE(tapAt(400, 300));
    EXPECT_TRUE(dialogLayer->began.empty());
    EXPECT_TRUE(screen->began.empty());
}

}  // namespace
