#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/JumpTable.h"
#include "script/ScriptScreens.h"

namespace {

// What the router's factories build in this test: a layer named after the
// screen it stands for.
class Destination : public engine::Layer {
public:
    static Destination* create(int screen) {
        Destination* d = engine::createAutoreleased<Destination>();
        if (d) d->screen = screen;
        return d;
    }
    const char* describe() const override { return "Destination"; }
    int screen = 0;
};

constexpr int kDestinationTag = 777;
constexpr int kDivisionCode = 1019;  // starts "DivisionMain.lua"

// A script screen as the downloaded ones are built: engine nodes, the game's
// button whose handler fails on its first tap, label services, a dialog and
// the wait layer that a timer takes down again, the career figure, a guide
// pop-up, and the way back through the router to the challenge map.
const char* const kScreen = R"(
taps = 0
local scene = Scene:create()
local layer = ColorLayer:create(Rgba(0, 0, 0, 255))
local label = TextLabel:create('赛季', GameUtil:getTTF(), 24)
GameUtil:createStroke(label, Rgb(0, 0, 0), false, 2)
label:setPosition(GameUtil:getPointByMid(Vec2(480, 600)))
layer:addChild(label, 1, 3)
local item = MyMenuItem:createWithFileName('btn_ok.png')
item:addString('返回', 24)
item:setPosition(480, 320)
item:registerTapHandler(function()
  taps = taps + 1
  if taps == 1 then error('first tap fails') end
  GameApp:getInstance():setIntValue(14, 1)
  Director:getInstance():replaceScene(JumpLayer:scene(1026))
end)
local menu = Menu:create(item)
menu:setPosition(0, 0)
layer:addChild(menu, 2, 5)
scene:addChild(layer, 0, 10000)
layer:addChild(CCDialog:creatWithModel('赛季开始', DIALOG_SHOWMODE_WARN), 20, TAG_DIALOG)
layer:addChild(LoadingLayer:createLoading(), 30, 21000)
layer:addChild(CareerPlayerItem:createWithInfoByLua(3001, '', '新秀'), 3, 7)
layer:scheduleHandler(function()
  layer:removeChildByTag(TAG_DIALOG)
  layer:removeChildByTag(21000)
  layer:unscheduleAll()
end, 0.5)
local guide = CCMessageDialog:creatWithModel('欢迎来到联赛', 1)
layer:addChild(guide, 9, 9)
guide:removeFromParent()
Director:getInstance():replaceScene(scene)
)";

class ScriptScreenTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addPicture(JumpLayer::kLogo);
        for (const char* picture : {"btn_ok.png", "dialog_bg.png", "line.png", "sort_btn.png"}) {
            addPicture(picture, 100, 60);
        }
        for (const JumpTable::Route& r : JumpTable::routes()) {
            if (r.kind != JumpTable::Kind::Screen) continue;
            for (int screen : {r.screen, r.careerScreen}) {
                JumpTable::setScene(screen, [screen] {
                    engine::Scene* scene = engine::Scene::create();
                    scene->addChild(Destination::create(screen), 0, kDestinationTag);
                    return scene;
                });
            }
        }
        resources.write("DivisionMain.lua", kScreen);
        start();
        registerScriptScreens();
    }

    void tap(float x, float y) {
        engine::TouchDispatcher::getInstance()->touchBegan(1, engine::Vec2(x, y));
        frames(1);
        engine::TouchDispatcher::getInstance()->touchEnded(1, engine::Vec2(x, y));
        frames(2);
    }
    int destination() const {
        auto* d = dynamic_cast<Destination*>(running()->getChildByTag(kDestinationTag));
        return d != nullptr ? d->screen : 0;
    }
};

TEST_F(ScriptScreenTest, AScriptScreenRunsWithTheBindingsAndReturnsThroughTheRouter) {
    testutil::LogCapture log;
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(kDivisionCode));
    frames(3);
    ASSERT_TRUE(GameApp::getInstance()->luaScreenRunning);
    ASSERT_NE(running()->getChildByTag(10000), nullptr) << dump();
    EXPECT_NE(dump().find("赛季"), std::string::npos) << dump();
    EXPECT_NE(dump().find("MyMenuItem"), std::string::npos) << dump();
    EXPECT_NE(dump().find("CareerPlayerItem"), std::string::npos) << dump();
    engine::Node* layer = running()->getChildByTag(10000);
    ASSERT_NE(layer->getChildByTag(CCDialog::TAG_DIALOG), nullptr) << dump();
    ASSERT_NE(layer->getChildByTag(LoadingLayer::kTag), nullptr) << dump();
    frames(40);  // the script's timer takes both down
    EXPECT_EQ(layer->getChildByTag(CCDialog::TAG_DIALOG), nullptr) << dump();
    EXPECT_EQ(layer->getChildByTag(LoadingLayer::kTag), nullptr) << dump();

    // The failing tap is a logged script error; the screen stays and the
    // next tap works.
    tap(480, 320);
    EXPECT_TRUE(log.contains("first tap fails"));
    ASSERT_NE(running()->getChildByTag(10000), nullptr);

    tap(480, 320);
    frames(2);
    EXPECT_FALSE(GameApp::getInstance()->luaScreenRunning);
    EXPECT_EQ(GameApp::getInstance()->storedInt(JumpLayer::kLuaReturnValue), 0);
    EXPECT_EQ(destination(), JumpTable::find(JumpTable::kChallengeMap)->screen) << dump();
}

}  // namespace
