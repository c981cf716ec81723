/*
 * Checks that scripts can create the screens shown before and after a match and put them on the
 * running scene. The pre-match screens must read the report waiting on the queue without taking
 * it, the level-up pop-up must keep the old level it was given, and the title banner must appear
 * through a call on the application. The fixture makes the runtime after the stage has started and
 * ends it before the stage goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../router/ScreenFixture.h"
#include "ScriptFixture.h"
#include "app/GameApp.h"
#include "game/results/CCLevelupLayer.h"
#include "game/replay/ThreeVsLayer.h"
#include "game/results/TitleGetLayer.h"
#include "game/replay/VsLayer.h"
#include "net/CCQueue.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "game/results/ResultScreens.h"

namespace {

constexpr int kTagScriptView = 30000;

// The match screens and pop-ups a script screen creates and adds to its scene.
class ScriptMatchScreensTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start();
        registerResultScreens();
        script = std::make_unique<ScriptRuntime>();
    }
    void TearDown() override {
        script.reset();
        ScreenTest::TearDown();
    }
    // Runs `create` (an expression) and adds its result to the running scene.
    engine::Node* fromScript(const std::string& create) {
        // There is no code to run beforehand here, so the expression itself creates the view.
        return script->onStage(running(), "", create, 5, kTagScriptView);
    }
    // Builds a report with the same number of away and home cards, all left at their defaults,
    // since only how many are shown matters.
    static std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report(int cards) {
        auto r = std::make_unique<MSG_GAMEINFO_RESPONSE_LIST>();
        for (int i = 0; i < cards; ++i) {
            r->arrAwayCard.emplace_back();
            r->arrHomeCard.emplace_back();
        }
        return r;
    }
    std::unique_ptr<ScriptRuntime> script;
};

TEST_F(ScriptMatchScreensTest, ThePreMatchScreensPeekAtTheQueuedReport) {
    struct Row {
        const char* create;
        const char* name;
        int cardsShown;
    };
    const Row rows[] = {{"VsLayer:createByLua()", "VsLayer", 5}, {"ThreeVsLayer:createByLua()", "ThreeVsLayer", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Six cards a side are more than either screen shows, so the limits of five and three are
        // really put to the test.
        std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> queued = report(6);
        // The plain pointer is taken before the report moves to the queue and stays valid as long
        // as the queue owns the record.
        const MSG_GAMEINFO_RESPONSE_LIST* record = queued.get();
        CCQueue::shareCCQueue()->pushMsg(std::move(queued));
        // Both rows pass this cast, as ThreeVsLayer is a VsLayer too; describe() tells them apart.
        auto* intro = dynamic_cast<VsLayer*>(fromScript(row.create));
        ASSERT_NE(intro, nullptr);
        EXPECT_STREQ(intro->describe(), row.name);
        EXPECT_EQ(intro->report(), record);
        // Card tags count up from kTagFirstCards, so with five cards offset 4 must exist and
        // offset 5 must not.
        EXPECT_NE(intro->getChildByTag(VsLayer::kTagFirstCards + row.cardsShown - 1), nullptr);
        EXPECT_EQ(intro->getChildByTag(VsLayer::kTagFirstCards + row.cardsShown), nullptr);
        EXPECT_EQ(CCQueue::shareCCQueue()->getCurrentMsg(), record);
        // The view goes before the record it points to. Taking the report off the queue then
        // leaves the next row with its own as the current one.
        intro->removeFromParent();
        CCQueue::shareCCQueue()->popMsg(record);
    }
}

TEST_F(ScriptMatchScreensTest, TheCareerLevelUpAndTheTitleBanner) {
    auto career = std::make_unique<MSG_CAREERPLAYER_INFO>();
    career->iLevel = 8;
    GameApp::getInstance()->careerPlayerInfo = std::move(career);
    auto* popup = dynamic_cast<CCLevelupLayer*>(fromScript("CCLevelupLayer:createWithCareerLv(7)"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->iOldLevel, 7);
    frames(1);
    const std::string d = dump();
    EXPECT_NE(d.find("CCLevelupLayer"), std::string::npos) << d;

    ASSERT_TRUE(script->run("GameApp:getInstance():setStringValue(2, '[3,5,9]')")) << script->error;
    bool banner = false;
    // The banner is added by the game itself, not returned to the script, so it is searched for
    // among the scene's children.
    for (engine::Node* child : running()->getChildren()) banner = banner || dynamic_cast<TitleGetLayer*>(child);
    EXPECT_TRUE(banner);
}

}  // namespace
