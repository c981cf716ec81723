/*
 * Shows the message pop-up above a layer that counts touches, then steps time forward with script
 * waits to check when it may be closed and how its two pictures move. The pop-up sits at z-order
 * 10 and the counting layer at 0, so a count that stays at 0 means the pop-up kept the touch. The
 * tests depend on elapsed time, so adding a frame or a wait shifts what the later checks see.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "audio/AudioEngine.h"
#include "label/TextLabel.h"
#include "platform/SettingsStore.h"
#include "node/Layer.h"
#include "public/toolkit/CCMessageDialog.h"
#include "sprite/Sprite.h"

namespace {

// Whatever lies under the pop-up counts the touches that reach it.
class Underneath : public engine::Layer {
public:
    static Underneath* create() { return engine::createAutoreleased<Underneath>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    // Counting happens when a touch begins, so a touch swallowed by a layer above leaves the
    // number unchanged.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class MessageDialogTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addPicture("message_man.png", 200, 400);
        addPicture("message_varnel.png", 180, 380);
        addPicture("message_bg.png", 600, 420);
        start();
        under = Underneath::create();
        running()->addChild(under, 0, 10000);
    }
    // Runs no frame, unlike a helper that waits for the opening animation, so a test can still see
    // the pop-up exactly as it was created.
    CCMessageDialog* open(const std::string& text, int model) {
        CCMessageDialog* dialog = CCMessageDialog::creatWithModel(text, model);
        running()->addChild(dialog, 10, 20000);
        return dialog;
    }
    bool isOpen() const { return running()->getChildByTag(20000) != nullptr; }
    Underneath* under = nullptr;
};

TEST_F(MessageDialogTest, IgnoresTouchesForItsFirstNineTenthsOfASecond) {
    // The setting is written before the pop-up is created, because its sound is looked for
    // straight after open().
    engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
    CCMessageDialog* dialog = open("欢迎来到联赛", 0);
    bool announced = false;
    // Searches the whole event log, since the sound need not be the only or the last event in it.
    for (const auto& e : engine::AudioEngine::getInstance()->events()) {
        announced = announced || (e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == "sound_message.mp3");
    }
    EXPECT_TRUE(announced);
    EXPECT_FALSE(dialog->bQuit);
    ASSERT_TRUE(play("frames 1\ntap 20000\nwait 0.5\ntap 20000\nwait 0.2\ntap 20000\n"));
    // About 0.78 s in: still open, every touch swallowed.
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(dialog->bQuit);
    EXPECT_EQ(under->touches, 0);
    // Takes the time from about 0.78 s to about 0.93 s, just past the 0.9 s at which bQuit turns
    // true.
    ASSERT_TRUE(play("wait 0.15\n"));
    EXPECT_TRUE(dialog->bQuit);
    ASSERT_TRUE(play("tap 20000\n"));
    EXPECT_FALSE(isOpen());
    // The tap that closes the pop-up is swallowed too and does not fall through to the layer
    // below.
    EXPECT_EQ(under->touches, 0);
    // With the pop-up gone the same layer does count a tap, which proves that the zeros above came
    // from swallowing and not from a deaf layer.
    ASSERT_TRUE(play("tap 10000\n"));
    EXPECT_EQ(under->touches, 1);
}

TEST_F(MessageDialogTest, PortraitSlidesInAndTheBubbleGrows) {
    struct Row {
        int model;
        const char* face;
        float faceWidth;
    };
    // Model 7 has no portrait of its own and falls back to message_man.png, though iFaceModel
    // keeps the 7 it was given.
    const Row rows[] = {{0, "message_man.png", 200}, {1, "message_varnel.png", 180}, {7, "message_man.png", 200}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        CCMessageDialog* dialog = open("一二三", row.model);
        EXPECT_EQ(dialog->iFaceModel, row.model);
        engine::Sprite* face = nullptr;
        engine::Sprite* bubble = nullptr;
        // Neither sprite is looked up by a tag, so z-order tells them apart: 1 is the portrait and
        // 0 the bubble.
        for (engine::Node* child : dialog->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && child->getZOrder() == 1) face = sprite;
            if (sprite && child->getZOrder() == 0) bubble = sprite;
        }
        ASSERT_NE(face, nullptr);
        ASSERT_NE(bubble, nullptr);
        // The portrait starts its own full width left of the edge, at x -200 or -180, so it is
        // just out of sight.
        EXPECT_EQ(face->getPosition(), engine::Vec2(-row.faceWidth, 0));
        frames(1);
        std::string d = dump();
        EXPECT_NE(d.find(std::string("texture=\"") + row.face + "\""), std::string::npos) << d;
        EXPECT_NE(d.find("CCMessageDialog tag=20000"), std::string::npos) << d;
        EXPECT_FALSE(bubble->isVisible());
        EXPECT_FLOAT_EQ(bubble->getScale(), 0.2f);
        ASSERT_TRUE(play("wait 0.3\n"));
        // Part way through, the portrait has overshot its resting place at x 0 and is near 60; it
        // slides back during the next wait. The tolerance of 8 allows for where the frame steps
        // fall.
        EXPECT_NEAR(face->getPositionX(), 60, 8);
        ASSERT_TRUE(play("wait 0.3\n"));
        EXPECT_EQ(face->getPosition(), engine::Vec2(0, 0));
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
        EXPECT_EQ(bubble->getPosition(), engine::Vec2(260, 320));
        auto* text = dynamic_cast<engine::TextLabel*>(bubble->getChildren().at(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), "一二三");
        EXPECT_EQ(text->getDimensions(), engine::Size(530, 375));
        EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Left);
        EXPECT_EQ(text->getPosition(), engine::Vec2(300, 210));
        // Clears tag 20000 and the old sprites before the next row opens its own pop-up.
        dialog->removeFromParent();
    }
}

}  // namespace
