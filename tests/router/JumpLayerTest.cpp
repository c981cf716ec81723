#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHost.h"
#include "sprite/Sprite.h"
#include "platform/Value.h"
#include "sprite/TextureCache.h"
#include "login/LoginScreens.h"
#include "script/ScriptScreens.h"

namespace {

// What a recording factory builds: a layer named after the registration.
class Destination : public engine::Layer {
public:
    static Destination* create(const std::string& name) {
        Destination* d = engine::createAutoreleased<Destination>();
        if (d) d->name = name;
        return d;
    }
    const char* describe() const override { return "Destination"; }
    std::string name;
};

constexpr int kDestinationTag = 777;

class RouterTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        addPicture(JumpLayer::kLogo);
        // A recording factory for every screen the rows name, and a script
        // file for every script row that says which one it is.
        std::set<int> screens;
        for (const JumpTable::Route& r : JumpTable::routes()) {
            if (r.kind == JumpTable::Kind::Screen) {
                screens.insert(r.screen);
                screens.insert(r.careerScreen);
            } else {
                writeScript(r.script, std::string("function screen() return \"") + r.script + "\" end");
            }
        }
        for (int s : screens) record(s, std::to_string(s), false);
        record(1003, "1003 career", true);
        resources.write("PlayerModel.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>1</key><dict><key>name</key><string>a</string></dict></dict></plist>");
        start();
        registerLoginScreens();
        registerScriptScreens();
    }

    void record(int screen, const std::string& name, bool career) {
        JumpTable::SceneFactory factory = [this, name] {
            opened.push_back(name);
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(Destination::create(name), 0, kDestinationTag);
            return scene;
        };
        if (career) {
            JumpTable::setCareerScene(screen, factory);
        } else {
            JumpTable::setScene(screen, factory);
        }
    }

    void writeScript(const std::string& file, const std::string& code) { resources.write(file, code); }

    // Routes as a screen does: the running scene is replaced by the router's,
    // which routes when it is on stage; its destination enters a frame later.
    void go(int code) {
        opened.clear();
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(code));
        frames(1);
        returnValueAtRouting = app()->storedInt(JumpLayer::kLuaReturnValue);
        frames(1);
    }

    // The registration now on screen, "logo" while the router's scene stays,
    // "login" for the login scene.
    std::string onScreen() const {
        engine::Scene* scene = running();
        if (auto* d = dynamic_cast<Destination*>(scene->getChildByTag(kDestinationTag))) return d->name;
        if (scene->getChildByTag(LoginScene::kTag)) return "login";
        for (engine::Node* child : scene->getChildren()) {
            if (dynamic_cast<JumpLayer*>(child)) return "logo";
        }
        return "?";
    }

    // The script running in the router's runtime, "" when none.
    static std::string scriptRunning() {
        engine::LuaRuntime* runtime = engine::ScriptHost::getInstance()->getRuntime();
        engine::ScriptValue name;
        if (!runtime || !runtime->executeGlobalFunction("screen", {}, &name)) return "";
        return name.stringValue();
    }

    GameApp* app() { return GameApp::getInstance(); }
    std::vector<std::string> opened;
    int returnValueAtRouting = 0;
};

TEST_F(RouterTest, EveryCodeOfTheTableReachesItsScreenOrScript) {
    for (const JumpTable::Route& r : JumpTable::routes()) {
        SCOPED_TRACE(r.code);
        app()->luaScreenRunning = false;
        app()->careerModeFlag = 0;
        app()->setIntValue(JumpLayer::kTaskTabValue, 0);
        engine::ScriptHost::getInstance()->removeRuntime();
        go(r.code);
        if (r.kind == JumpTable::Kind::Screen) {
            EXPECT_EQ(onScreen(), std::to_string(r.screen));
            EXPECT_EQ(opened.size(), 1u);
            EXPECT_FALSE(app()->luaScreenRunning);
        } else {
            // A script screen builds its own scene; until then the logo stays.
            EXPECT_EQ(onScreen(), "logo");
            EXPECT_EQ(scriptRunning(), r.script);
            EXPECT_TRUE(app()->luaScreenRunning);
            EXPECT_EQ(app()->storedInt(JumpLayer::kTaskTabValue), r.taskTab);
        }
    }
}

TEST_F(RouterTest, CareerModeAndHubCodes) {
    struct Row {
        int code;
        int careerFlag;
        const char* expected;
    };
    const Row rows[] = {
        {1003, 0, "1003"},        {1003, 1, "1003 career"}, {1026, 0, "1026"}, {-123, 0, "1026"},
        {1026, 1, "1026"},        {-123, 1, "1026"},        {1027, 0, "1026"}, {1027, 1, "1025"},
        {1025, 0, "1025"},        {1011, 0, "logo"},        {1023, 0, "logo"}, {0, 0, "logo"},
        {99999, 1, "logo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " career " + std::to_string(row.careerFlag));
        app()->careerModeFlag = row.careerFlag;
        go(row.code);
        EXPECT_EQ(onScreen(), row.expected);
        EXPECT_EQ(app()->careerModeFlag, row.careerFlag);
        EXPECT_FALSE(app()->luaScreenRunning);
    }
    // An unknown code leaves the logo up for good: nothing more happens.
    frames(30);
    EXPECT_EQ(onScreen(), "logo");
}

TEST_F(RouterTest, ReturnFromLuaFollowsItsOrderOfChecks) {
    struct Row {
        const char* name;
        bool loginExpired;
        int destination;
        int marker;
        int careerFlag;
        int codeGiven;  // ignored on a return
        const char* screen;
        const char* script;  // "" none
        int destinationAfter;  // once the router has routed
        int careerFlagAfter;   // once the destination is on screen
        bool luaRunningAfter;
    };
    const Row rows[] = {
        // (The login screen starts a clean session when it enters.)
        {"login expired wins over a destination", true, 3, 100, 1, 1007, "login", "", 3, 0, false},
        {"challenge map", false, 1, 100, 1, 1005, "1007", "", 0, 1, false},
        {"dungeon", false, 2, 0, 0, 1005, "1017", "", 0, 0, false},
        {"ranked matches", false, 3, 0, 0, 1005, "1014", "", 0, 0, false},
        {"chip robbing leaves career mode", false, 4, 100, 1, 1005, "logo", "ChipRobScene.lua", 0, 0, true},
        {"a career match resumes", false, 0, 100, 1, 1005, "logo", "CareerMatchJump.lua", 0, 1, true},
        {"an unknown destination then the marker", false, 9, 100, 0, 1005, "logo", "CareerMatchJump.lua", 0, 0, true},
        {"career home", false, 0, 0, 1, 1005, "1025", "", 0, 1, false},
        {"home hub", false, 0, 99, 0, 1005, "1026", "", 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::MessageBox::reset();
        // A Lua screen is running...
        app()->careerModeFlag = row.careerFlag;
        go(1019);
        ASSERT_TRUE(app()->luaScreenRunning);
        ASSERT_EQ(scriptRunning(), "DivisionMain.lua");
        // A mark a script screen left in a cached table goes with the tables.
        ASSERT_TRUE(PlayerAttributeUtils::setRunTimeKey(1, {"1"}, "mark", engine::Value(1)));
        // ...and hands back through the router.
        app()->loginExpiredInLua = row.loginExpired;
        app()->setIntValue(JumpLayer::kLuaReturnValue, row.destination);
        app()->setIntValue(JumpLayer::kCareerMatchValue, row.marker);
        go(row.codeGiven);

        EXPECT_EQ(onScreen(), row.screen);
        EXPECT_EQ(scriptRunning(), row.script);
        EXPECT_EQ(returnValueAtRouting, row.destinationAfter);
        EXPECT_EQ(app()->careerModeFlag, row.careerFlagAfter);
        EXPECT_EQ(app()->luaScreenRunning, row.luaRunningAfter);
        EXPECT_FALSE(app()->loginExpiredInLua);
        EXPECT_FALSE(PlayerAttributeUtils::sharePlist(1)->objectForKey("1").hasKey("mark"));
        if (row.loginExpired) {
            EXPECT_EQ(engine::MessageBox::calls(),
                      (std::vector<engine::MessageBox::Call>{{"您的登录已过期,请重新登录", "提醒"}}));
        } else {
            EXPECT_TRUE(engine::MessageBox::calls().empty());
        }
        // Whatever script the return started is torn down by the next routing.
        app()->setIntValue(JumpLayer::kLuaReturnValue, 0);
        app()->setIntValue(JumpLayer::kCareerMatchValue, 0);
        app()->loginExpiredInLua = false;
        if (app()->luaScreenRunning) go(1005);
        EXPECT_FALSE(app()->luaScreenRunning);
    }
}

TEST_F(RouterTest, AScriptThatDoesNotRunTakesTheWayBackAtOnce) {
    struct Row {
        const char* name;
        const char* divisionMain;  // the file's text, null: no file
        int destination;
        int marker;
        const char* chipRob;       // the chip robbing script's text
        const char* screen;
        const char* script;
    };
    const Row rows[] = {
        {"missing file", nullptr, 0, 0, "function screen() return 'ChipRobScene.lua' end", "1026", ""},
        {"syntax error", "function (", 0, 0, "function screen() return 'ChipRobScene.lua' end", "1026", ""},
        {"error while running", "error('boom')", 1, 0, "function screen() return 'ChipRobScene.lua' end", "1007", ""},
        {"the return destination's script runs", "error('boom')", 4, 0,
         "function screen() return 'ChipRobScene.lua' end", "logo", "ChipRobScene.lua"},
        // A script the way back starts that fails as well ends on the hub.
        {"both fail", "error('boom')", 4, 0, "error('again')", "1026", ""},
        {"both fail with a career match waiting", "error('boom')", 4, 100, "error('again')", "1026", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(resources.path() + "DivisionMain.lua");
        if (row.divisionMain) writeScript("DivisionMain.lua", row.divisionMain);
        writeScript("ChipRobScene.lua", row.chipRob);
        app()->luaScreenRunning = false;
        app()->setIntValue(JumpLayer::kLuaReturnValue, row.destination);
        app()->setIntValue(JumpLayer::kCareerMatchValue, row.marker);
        go(1019);
        EXPECT_EQ(onScreen(), row.screen);
        EXPECT_EQ(scriptRunning(), row.script);
        EXPECT_EQ(app()->luaScreenRunning, *row.script != '\0');
        EXPECT_EQ(app()->storedInt(JumpLayer::kLuaReturnValue), 0);
        frames(30);
        EXPECT_EQ(onScreen(), row.screen);
    }
}

TEST_F(RouterTest, WhatOnlyTheLeavingScreenUsedIsFreed) {
    addPicture("big_screen.png");
    addPicture("kept.png");
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::Scene* screen = engine::Scene::create();
    screen->addChild(engine::Sprite::create("big_screen.png"));
    engine::Retained<engine::Texture> kept(textures->addImage("kept.png"));
    engine::Director::getInstance()->replaceScene(screen);
    frames(1);
    ASSERT_NE(textures->textureForKey("big_screen.png"), nullptr);

    engine::Director::getInstance()->replaceScene(JumpLayer::scene(99999));
    frames(1);
    EXPECT_EQ(onScreen(), "logo");
    EXPECT_EQ(textures->textureForKey("big_screen.png"), nullptr);
    EXPECT_NE(textures->textureForKey("kept.png"), nullptr);
    EXPECT_NE(textures->textureForKey(JumpLayer::kLogo), nullptr);
}

// A script the way back starts finds, as it starts, the destination that
// brought it; the router resets the destination once it has started.
TEST_F(RouterTest, TheReturningScriptStartsBeforeTheDestinationIsReset) {
    struct Row {
        const char* name;
        int destination;
        int marker;
        const char* script;
    };
    const Row rows[] = {
        {"chip robbing", 4, 0, "ChipRobScene.lua"},
        {"a career match after an unknown destination", 7, 100, "CareerMatchJump.lua"},
    };
    // The runtime is made as each script starts: what it finds then is what
    // the script reads.
    std::vector<int> atStart;
    JumpLayer::setScriptRuntime([this, &atStart] {
        atStart.push_back(app()->storedInt(JumpLayer::kLuaReturnValue));
        return std::make_unique<engine::LuaRuntime>();
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app()->luaScreenRunning = true;
        app()->setIntValue(JumpLayer::kLuaReturnValue, row.destination);
        app()->setIntValue(JumpLayer::kCareerMatchValue, row.marker);
        atStart.clear();
        go(1005);
        EXPECT_EQ(scriptRunning(), row.script);
        EXPECT_EQ(atStart, std::vector<int>{row.destination});
        EXPECT_EQ(app()->storedInt(JumpLayer::kLuaReturnValue), 0);
        app()->setIntValue(JumpLayer::kCareerMatchValue, 0);
        go(1005);
        EXPECT_FALSE(app()->luaScreenRunning);
    }
}

}  // namespace
