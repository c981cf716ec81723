/*
 * Walks the menu screen's ways out, its return from the script screen, and the slide with which
 * the screens of this group open. Tests that loop over the menu open it once and come back to it
 * with reopen(), then press a button by its tag path and look at the scene running afterwards. No
 * server is started here: ranking slots are filled beforehand, and the handbook record is pushed
 * straight into the queue. Much of the checked state lives in singletons, so the loops reset what
 * one row could pass on to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "MoreFixture.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "app/SecureSettings.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "more/FeedbackLayer.h"
#include "more/HandbookLayer.h"
#include "more/HandbookTabLayer.h"
#include "more/MailScene.h"
#include "more/MoreScene.h"
#include "more/MoreScreens.h"
#include "more/RankingTabLayer.h"
#include "more/SettingScene.h"
#include "net/records/LoginRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHost.h"

namespace {

using moretest::Bytes;
using moretest::MoreTest;

// What the recharge hook was asked for.
struct RechargeCalls {
    std::vector<int> openers;
};

class MoreSceneTest : public MoreTest {
public:
    void SetUp() override {
        MoreTest::SetUp();
        // The factory belongs to the class and the lambda holds this fixture, so TearDown() takes
        // it out again before the fixture goes. A bare layer serves as the store's panel, and the
        // opener is noted for the test to check.
        MoreScene::setRechargeFactory([this](int opener) {
            recharge.openers.push_back(opener);
            return engine::Layer::create();
        });
        // Rankings already fetched this login: opening them sends nothing.
        for (auto& slot : GameApp::getInstance()->rankingList) slot = std::make_unique<MSG_RANKING_LIST>();
    }
    void TearDown() override {
        MoreScene::setRechargeFactory(nullptr);
        MoreTest::TearDown();
    }
    void press(int tag) { tap("9999999/1000/1001/" + std::to_string(tag)); }
    // The menu again, as the router would open it.
    void reopen() {
        // A tap made during the slide would meet the button on its way, so settle() comes after
        // the frames.
        engine::Director::getInstance()->replaceScene(MoreScene::scene());
        frames(2);
        settle();
    }
    MoreScene* menu() const { return findInScene<MoreScene>({MoreScene::kTag}); }
    template <typename T>
    bool sceneHolds() const {
        return running() && childOf<T>(running()) != nullptr;
    }
    static engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

    RechargeCalls recharge;
};

TEST_F(MoreSceneTest, EachButtonLeadsWhereItSays) {
    struct Row {
        const char* name;
        int tag;
        std::function<bool(MoreSceneTest&)> arrived;
    };
    // The rows start from the menu again each time, so their order is free but for the last: quit
    // ends the director, and no reopen() could follow it.
    const std::vector<Row> rows = {
        {"close: the hub of the mode", MoreScene::kTagClose, [](MoreSceneTest& t) { return t.onHub(); }},
        {"rankings", MoreScene::kTagRankings, [](MoreSceneTest& t) { return t.sceneHolds<RankingTabLayer>(); }},
        {"handbooks", MoreScene::kTagHandbooks,
         [](MoreSceneTest& t) { return t.findInScene<HandbookTabLayer>({HandbookTabLayer::kTag}) != nullptr; }},
        {"settings", MoreScene::kTagSettings, [](MoreSceneTest& t) { return t.sceneHolds<SettingScene>(); }},
        {"feedback over the menu", MoreScene::kTagFeedback,
         [](MoreSceneTest& t) { return t.menu() && t.childOf<FeedbackLayer>(t.menu()) != nullptr; }},
        {"recharge: the store's panel, opened by the menu", MoreScene::kTagRecharge,
         [](MoreSceneTest& t) {
             engine::Node* panel = t.menu() ? t.menu()->getChildByTag(MoreScene::kTagRechargePanel) : nullptr;
             // The panel must hang on the menu at the overlay depth, and the factory must have
             // been asked exactly once, with opener 2. The list is cleared before each row so that
             // earlier presses do not count.
             return panel && panel->getZOrder() == MoreScene::kZOverlay && t.recharge.openers == std::vector<int>{2};
         }},
        {"quit ends the director", MoreScene::kTagQuit,
         [](MoreSceneTest&) { return engine::Director::getInstance()->hasEnded(); }},
    };
    open([] { return MoreScene::scene(); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        recharge.openers.clear();
        reopen();
        press(row.tag);
        EXPECT_TRUE(row.arrived(*this)) << dump();
    }
}

TEST_F(MoreSceneTest, LogoutForgetsTheAccountButKeepsChannelAndServer) {
    // Each value is set first so that its loss can be seen. The texts are made from the key names,
    // which also shows up a mix-up: KEY_CHANNELID must still read kept-KEY_CHANNELID at the end.
    settings()->setBoolForKey("KEY_LOGIN", true);
    for (const char* key : {"KEY_USERNAME", "KEY_USERID", "mirlopusername", "KEY_CHANNELID", "server_id"}) {
        settings()->setStringForKey(key, std::string("kept-") + key);
    }
    SecureSettings::setString(SecureSettings::kPassword, "digest");
    SecureSettings::setString(SecureSettings::kPartnerToken, "token");
    GameApp::getInstance()->loginClubList = std::make_unique<MSG_LOGINCLUBLIST>();
    open([] { return MoreScene::scene(); });

    press(MoreScene::kTagLogout);

    EXPECT_TRUE(running() && running()->getChildByTag(LoginScene::kTag)) << dump();
    EXPECT_EQ(GameApp::getInstance()->loginClubList, nullptr);
    // The fallback is the opposite of the expected value, so a key that is merely missing would
    // fail: logout has to leave false stored.
    EXPECT_FALSE(settings()->getBoolForKey("KEY_LOGIN", true));
    for (const char* key : {"KEY_USERNAME", "KEY_USERID", "mirlopusername"}) {
        EXPECT_EQ(settings()->getStringForKey(key, "?"), "") << key;
    }
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "");
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPartnerToken), "");
    EXPECT_EQ(settings()->getStringForKey("KEY_CHANNELID"), "kept-KEY_CHANNELID");
    EXPECT_EQ(settings()->getStringForKey("server_id"), "kept-server_id");
}

TEST_F(MoreSceneTest, TheFaqScriptRunsAsAScriptScreenAndAFailingOneLeavesTheMenuUsable) {
    struct Row {
        const char* name;
        const char* script;  // null: no file
        bool running;
    };
    const Row rows[] = {
        // First: the search paths remember a file once found.
        {"no script at all", nullptr, false},
        {"a script that runs", "faqShown = true", true},
        {"a script that fails", "error('faq broke')", false},
    };
    open([] { return MoreScene::scene(); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.script) resources.write(MoreScene::kFaqScript, row.script);
        // Made anew for each row, so a message from an earlier row cannot satisfy the check below.
        testutil::LogCapture log;
        reopen();
        press(MoreScene::kTagFaq);
        EXPECT_EQ(GameApp::getInstance()->luaScreenRunning, row.running);
        // The flag and the runtime go together: after a missing or failing script neither may be
        // left behind.
        EXPECT_EQ(engine::ScriptHost::getInstance()->getRuntime() != nullptr, row.running);
        if (!row.running) {
            EXPECT_TRUE(log.contains("FAQLayer.lua did not run"));
            press(MoreScene::kTagSettings);
            EXPECT_TRUE(sceneHolds<SettingScene>()) << "the menu still works";
        }
        // Done by hand so that the next row's checks do not rest on what this one left.
        engine::ScriptHost::getInstance()->removeRuntime();
        GameApp::getInstance()->luaScreenRunning = false;
    }
}

TEST_F(MoreSceneTest, ComingBackFromTheScriptDropsItsRuntimeAndHonoursAnExpiredLogin) {
    resources.write(MoreScene::kFaqScript, "faqShown = true");
    open([] { return MoreScene::scene(); });
    for (bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "the login expired meanwhile" : "a plain return");
        engine::MessageBox::reset();
        reopen();
        press(MoreScene::kTagFaq);
        ASSERT_TRUE(GameApp::getInstance()->luaScreenRunning);
        // The flag tells the menu that the login ran out while the script had the screen. On the
        // way back the runtime is dropped and both flags are cleared either way; only with this
        // one set do the notice and the login scene follow.
        GameApp::getInstance()->loginExpiredInLua = expired;

        // The script screen hands back to the menu.
        engine::Director::getInstance()->replaceScene(MoreScene::scene());
        frames(3);

        EXPECT_EQ(engine::ScriptHost::getInstance()->getRuntime(), nullptr);
        EXPECT_FALSE(GameApp::getInstance()->luaScreenRunning);
        EXPECT_FALSE(GameApp::getInstance()->loginExpiredInLua);
        const std::vector<engine::MessageBox::Call> notice = {{"您的登录已过期,请重新登录", "提醒"}};
        EXPECT_EQ(engine::MessageBox::calls(), expired ? notice : std::vector<engine::MessageBox::Call>{});
        EXPECT_EQ(running()->getChildByTag(LoginScene::kTag) != nullptr, expired);
        EXPECT_EQ(menu() != nullptr, !expired);
    }
}

TEST_F(MoreSceneTest, TheHandbookRecordIsTakenWhoeverAskedAndOpensThePlayerBook) {
    open([] { return MoreScene::scene(); });
    auto record = std::make_unique<MSG_HANDBOOK_RESPONSE>();
    // Nothing was requested here: the record is built by hand, 50 bytes of 7, and queued as a
    // reply would be. Byte 49 is the last of them, so reading 7 there shows that the array was
    // taken to its end.
    const Bytes frame = FrameBuilder(21000).append(Bytes(50, 7)).frame();
    record->decodeRaw(frame.data(), frame.size());
    CCQueue::shareCCQueue()->pushMsg(std::move(record));
    frames(3);

    ASSERT_NE(GameApp::getInstance()->cardBookInfo, nullptr);
    EXPECT_EQ(GameApp::getInstance()->cardBookInfo->arrByte[49], 7);
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
    EXPECT_TRUE(sceneHolds<HandbookLayer>()) << dump();
}

TEST_F(MoreSceneTest, TheRouterOpensTheMenuAndTheMail) {
    registerMoreScreens();
    for (int code : {1005, 1008}) {
        // Code 1005 must give a scene with the menu in it and 1008 one without. The scene is never
        // run, so the test takes a reference of its own while it looks and gives it back after.
        engine::Scene* scene = JumpTable::createScene(code, false);
        ASSERT_NE(scene, nullptr) << code;
        scene->retain();
        const bool menuScene = scene->getChildByTag(MoreScene::kTag) != nullptr;
        EXPECT_EQ(menuScene, code == 1005);
        scene->release();
    }
}

}  // namespace

namespace {

class MoreScreensTest : public moretest::MoreTest {};

TEST_F(MoreScreensTest, EveryScreenSlidesUpFromBelowAndClaimsItsTouches) {
    struct Row {
        const char* name;
        std::function<engine::Scene*()> make;
        const char* layer;
    };
    const std::vector<Row> rows = {
        {"menu", [] { return MoreScene::scene(); }, "MoreScene"},
        {"settings", [] { return SettingScene::scene(); }, "SettingScene"},
        {"rankings", [] { return RankingTabLayer::scene(); }, "RankingTabLayer"},
        {"handbooks", [] { return HandbookTabLayer::scene(); }, "HandbookTabLayer"},
        {"mail", [] { return MailScene::scene(); }, "MailScene"},
    };
    // Without the SetUp() of MoreSceneTest the ranking slots have to be filled here, so that the
    // rankings screen sends no request for them.
    for (auto& slot : GameApp::getInstance()->rankingList) slot = std::make_unique<MSG_RANKING_LIST>();
    open([] { return engine::Scene::create(); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Scene* scene = row.make();
        engine::Layer* layer = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            // Found by the class name that describe() gives, so one loop serves all five screens.
            if (std::string(child->describe()) == row.layer) layer = dynamic_cast<engine::Layer*>(child);
        }
        ASSERT_NE(layer, nullptr);
        // Checked before the scene runs: the layer waits one surface height, 640, below its place.
        // After the slide it rests at 0 and takes touches at priority -128 without passing them
        // on.
        EXPECT_FLOAT_EQ(layer->getPositionY(), -640);
        engine::Director::getInstance()->replaceScene(scene);
        frames(2);
        settle();
        EXPECT_FLOAT_EQ(layer->getPositionY(), 0);
        EXPECT_EQ(layer->getTouchPriority(), -128);
        EXPECT_TRUE(layer->isSwallowsTouches());
    }
}

}  // namespace
