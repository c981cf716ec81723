/*
 * These tests run a turning card, a tab view and the dialog pages on a scripted screen. Taps are
 * given as paths of node tags, so the tags passed to addChild must match those in the scripts.
 * Message boxes are collected instead of shown, and the feedback test talks to a local server
 * whose reply can be held back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "NetFixture.h"
#include "ReplyGate.h"
#include "ToolkitFixture.h"
#include "public/cards/CardSprite.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/DialogSprite.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyTabView.h"
#include "public/toolkit/MyTextFiledTTF.h"
#include "sprite/Sprite.h"

namespace {

// The network fixture's wait for the requests of a test to end.
struct Requests : NetFixture {
    using NetFixture::waitIdle;
};

class PrototypeViewsTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (const char* name : {"front.png", "back.png"}) image(name, 100, 140);
        image("image_dialog.png", 900, 560);
        image("btn_close.png", 60, 60);
        image("sort_btn.png", 200, 80);
        image("image_top_normal.png", 180, 60);
        image("image_top.png", 180, 60);
        image("select_bg.png", 150, 50);
        image("image_mbn.png", 60, 40);
        image("image_mby.png", 60, 40);
        start();
        // Each box is kept as "[title] text", in the order shown, so a test can check both parts
        // with one comparison.
        engine::MessageBox::setSink([this](const std::string& text, const std::string& title) {
            boxes.push_back("[" + title + "] " + text);
        });
    }
    void TearDown() override {
        // Requests have to end before the base class takes the toolkit down. An EXPECT is used so
        // that the teardown below still runs when the wait fails.
        EXPECT_TRUE(Requests::waitIdle());
        ToolkitTest::TearDown();
    }
    std::vector<std::string> boxes;
};

TEST_F(PrototypeViewsTest, ACardTurnsFromItsBackToItsFront) {
    CardSprite* card = CardSprite::create("front.png", "back.png", 0.4f);
    ASSERT_NE(card, nullptr);
    screen->addChild(card);
    EXPECT_TRUE(card->getBack()->isVisible());
    EXPECT_FALSE(card->getFront()->isVisible());
    // The turn takes 0.4 s and swaps the sides halfway. After the starting frame, 11 frames are
    // 0.183 s and still show the back, 13 are 0.217 s and show the front, and 25 are 0.417 s, past
    // the end.
    card->openCard();
    frames(1 + 11);  // just before half the time
    EXPECT_TRUE(card->getBack()->isVisible());
    EXPECT_FALSE(card->getFront()->isVisible());
    frames(2);
    EXPECT_FALSE(card->getBack()->isVisible());
    EXPECT_TRUE(card->getFront()->isVisible());
    frames(12);
    // The back stops edge-on at 90 degrees, while the front ends a whole turn at 360 and so faces
    // the viewer again.
    EXPECT_FLOAT_EQ(card->getBack()->getOrbitAngleZ(), 90);
    EXPECT_FLOAT_EQ(card->getFront()->getOrbitAngleZ(), 360);
    EXPECT_FALSE(card->getFront()->isShowingBack());
}

TEST_F(PrototypeViewsTest, TabsShowTheirPageBuiltOnFirstUse) {
    const int codes[] = {DialogSprite::kPageFeedback, DialogSprite::kPageSettings};
    const char* const captions[] = {"反馈", "设置"};
    MyTabView* tabs = MyTabView::createWithLayers(codes, 2, captions);
    ASSERT_NE(tabs, nullptr);
    screen->addChild(tabs, 1, 20);
    auto* first = static_cast<MyMenuItem*>(tabs->getChildByTag(MyTabView::kTagMenu)->getChildByTag(1));
    auto* second = static_cast<MyMenuItem*>(tabs->getChildByTag(MyTabView::kTagMenu)->getChildByTag(2));
    EXPECT_EQ(first->getPosition(), engine::Vec2(130, 590));
    EXPECT_EQ(second->getPosition(), engine::Vec2(310, 590));
    // No page exists until a tab is tapped, not even for the first tab.
    EXPECT_EQ(tabs->getChildByTag(MyTabView::kTagPage), nullptr);

    // 20 is the tag the tab view was added with, and the last number is the tab's own tag, counted
    // from 1.
    ASSERT_TRUE(script("tap 10000/20/100/2"));
    auto* page = dynamic_cast<DialogSprite*>(tabs->getChildByTag(MyTabView::kTagPage));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPageCode(), DialogSprite::kPageSettings);
    // An alpha of 204 out of 255 is a black backdrop at 80 percent.
    EXPECT_EQ(page->getRgba(), engine::Rgba(0, 0, 0, 204));
    auto key = [](MyMenuItem* tab) {
        return static_cast<engine::Sprite*>(tab->getNormalImage())->getTexture()->getKey();
    };
    // The search strings include ".png", so "image_top.png" cannot match inside
    // "image_top_normal.png".
    EXPECT_NE(key(second).find("image_top.png"), std::string::npos);
    EXPECT_NE(key(first).find("image_top_normal.png"), std::string::npos);

    // Goes to the other tab and back, which must bring up the same object again and not a newly
    // built page.
    ASSERT_TRUE(script("tap 10000/20/100/1\ntap 10000/20/100/2"));
    EXPECT_EQ(tabs->getChildByTag(MyTabView::kTagPage), page);  // the page kept from its first use
}

TEST_F(PrototypeViewsTest, TheSettingsPageSwitchesEffectsAndMusic) {
    engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
    engine::SettingsStore::getInstance()->setBoolForKey("bMusic", false);
    screen->addChild(DialogSprite::createWithSort(DialogSprite::kPageSettings), 1, 30);
    frames(1);
    ASSERT_TRUE(script("tap 10000/30/100/103\ntap 10000/30/100/104"));
    // Each default is the opposite of the expected value, so a missing key would fail the check as
    // well.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("bAudio", true));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("bMusic", false));
    EXPECT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicFile(), "bg_main.mp3");
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    ASSERT_TRUE(script("tap 10000/30/100/101"));
    EXPECT_EQ(screen->getChildByTag(30), nullptr);
}

TEST_F(PrototypeViewsTest, TheFeedbackPageChecksItsTextThenSendsIt) {
    // Declared before the server, whose handler refers to it, so the gate is destroyed after the
    // server.
    ReplyGate gate;
    LoopbackServer server([&gate](const LoopbackServer::Bytes&) {
        gate.pass();
        return LoopbackServer::whole(LoopbackServer::frame(DialogSprite::kFeedbackMessage, {0}));
    });
    GameApp::getInstance()->setServer("127.0.0.1", server.port());
    DialogSprite* page = DialogSprite::createWithSort(DialogSprite::kPageFeedback);
    screen->addChild(page, 1, 30);
    frames(1);
    ASSERT_TRUE(script("tap 10000/30/100/102"));
    // With an empty field the tap only raises a message. No loading layer appears, and the count
    // of one request at the end confirms that nothing was sent here.
    EXPECT_EQ(boxes, std::vector<std::string>{"[提示] 请输入您的意见"});
    EXPECT_EQ(page->getChildByTag(LoadingLayer::kTag), nullptr);

    auto* field = static_cast<MyTextFiledTTF*>(page->getChildByTag(DialogSprite::kTagField));
    ASSERT_TRUE(field->openKeyboard());
    // The second input would make 141 characters and is refused as a whole: the count stays at 139
    // rather than taking the "b". A single "b" then fits and reaches the limit of 140.
    ASSERT_TRUE(script("type " + std::string(139, 'a') + "\ntype bc"));
    EXPECT_EQ(field->getCharCount(), 139);
    EXPECT_EQ(boxes.back(), "[提示] 最多输入140个字符");
    ASSERT_TRUE(script("type b"));
    EXPECT_EQ(field->getCharCount(), 140);

    // Holds the reply back, since otherwise it could arrive and close the page before the loading
    // layer is looked for.
    gate.shut();
    ASSERT_TRUE(script("tap 10000/30/100/102"));
    EXPECT_NE(page->getChildByTag(LoadingLayer::kTag), nullptr);
    gate.open();
    // The reply comes in real time, not in frames, so the loop draws frames until the page has
    // gone and gives up after 30 s on the clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (screen->getChildByTag(30) != nullptr && std::chrono::steady_clock::now() < until) {
        frames(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(screen->getChildByTag(30), nullptr) << "no reply within 30 s";
    ASSERT_EQ(server.requests().size(), 1u);
}

}  // namespace
