#include "public/toolkit/JumpLayer.h"

#include <memory>
#include <utility>

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "platform/MessageBox.h"
#include "public/toolkit/JumpTable.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHost.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"

namespace {

constexpr const char* kLoginExpiredText = "您的登录已过期,请重新登录";
constexpr const char* kLoginExpiredTitle = "提醒";

// Lua return destinations (stored int 14).
constexpr int kReturnChallenge = 1;
constexpr int kReturnDungeon = 2;
constexpr int kReturnRanked = 3;
constexpr int kReturnChipRob = 4;

JumpLayer::RuntimeFactory& runtimeFactory() {
    static JumpLayer::RuntimeFactory factory;
    return factory;
}

// The runtime a Lua screen runs in: the engine's bindings, then the game's.
std::unique_ptr<engine::LuaRuntime> newScriptRuntime() {
    if (runtimeFactory()) {
        if (std::unique_ptr<engine::LuaRuntime> runtime = runtimeFactory()()) return runtime;
    }
    return std::make_unique<engine::LuaRuntime>();
}

}  // namespace

void JumpLayer::setScriptRuntime(RuntimeFactory factory) {
    runtimeFactory() = std::move(factory);
}

engine::Scene* JumpLayer::scene(int code) {
    engine::Scene* scene = engine::Scene::create();
    if (JumpLayer* layer = JumpLayer::create()) {
        layer->iJumpCode = code;
        scene->addChild(layer);
    }
    return scene;
}

JumpLayer* JumpLayer::create() {
    return engine::createAutoreleased<JumpLayer>();
}

bool JumpLayer::init() {
    if (!engine::ColorLayer::initWithColor(engine::Rgba(0, 0, 0, 0))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create(kLogo)) {
        logo->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(logo);
    }
    return true;
}

void JumpLayer::onEnterTransitionDidFinish() {
    engine::ColorLayer::onEnterTransitionDidFinish();
    // The screen before has just left the stage: what it alone used can go.
    // Frames first, so that textures held only by dropped frames go too.
    engine::FrameCache::getInstance()->purgeUnused();
    engine::TextureCache::getInstance()->purgeUnused();

    if (GameApp::getInstance()->luaScreenRunning) {
        returnFromLua(true);
    } else {
        route(iJumpCode);
    }
}

void JumpLayer::route(int code) {
    const JumpTable::Route* route = JumpTable::find(code);
    if (!route) {
        engine::log("JumpLayer: code %d is no destination", code);
        return;
    }
    if (route->kind == JumpTable::Kind::Script) {
        if (route->taskTab != 0) GameApp::getInstance()->setIntValue(kTaskTabValue, route->taskTab);
        startScript(route->script, false);
        return;
    }
    openScreen(route->screen, route->careerScreen);
}

void JumpLayer::openScreen(int screen, int careerScreen) {
    const bool career = GameApp::getInstance()->careerModeFlag == 1;
    engine::Scene* next = JumpTable::createScene(career ? careerScreen : screen, career);
    if (!next) {
        engine::log("JumpLayer: no screen registered for %d", career ? careerScreen : screen);
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

void JumpLayer::returnFromLua(bool scriptsAllowed) {
    GameApp* app = GameApp::getInstance();
    PlayerAttributeUtils::destoryPlist();
    engine::ScriptHost::getInstance()->removeRuntime();
    app->luaScreenRunning = false;

    if (app->loginExpiredInLua) {
        // The return destination stays for the next session's script.
        app->loginExpiredInLua = false;
        engine::MessageBox::show(kLoginExpiredText, kLoginExpiredTitle);
        JumpTable::replaceWith(JumpTable::kLoginScreen);
        return;
    }

    // The destination is reset only once its screen or script has started:
    // a script started here reads the destination that brought it back. One
    // that fails comes back with scripts not allowed, so it cannot loop.
    const int destination = app->storedInt(kLuaReturnValue);
    openReturnDestination(destination, scriptsAllowed);
    app->setIntValue(kLuaReturnValue, 0);
}

void JumpLayer::openReturnDestination(int destination, bool scriptsAllowed) {
    GameApp* app = GameApp::getInstance();
    switch (destination) {
    case kReturnChallenge: openScreen(JumpTable::kChallengeMap, JumpTable::kChallengeMap); return;
    case kReturnDungeon: openScreen(JumpTable::kDungeon, JumpTable::kDungeon); return;
    case kReturnRanked: openScreen(JumpTable::kRankedMatches, JumpTable::kRankedMatches); return;
    case kReturnChipRob:
        if (scriptsAllowed) {
            app->careerModeFlag = 0;
            startScript(JumpTable::find(JumpTable::kChipRobScript)->script, true);
            return;
        }
        break;
    default: break;
    }
    if (scriptsAllowed && app->storedInt(kCareerMatchValue) == kCareerMatchResumes) {
        startScript(JumpTable::find(JumpTable::kCareerMatchScript)->script, true);
        return;
    }
    const JumpTable::Route* hub = JumpTable::find(JumpTable::kModeHub);
    openScreen(hub->screen, hub->careerScreen);
}

void JumpLayer::startScript(const char* file, bool inReturn) {
    std::unique_ptr<engine::LuaRuntime> owned = newScriptRuntime();
    engine::LuaRuntime* runtime = owned.get();
    engine::ScriptHost::getInstance()->setRuntime(std::move(owned));
    const bool loaded = runtime->executeScriptFile(file);
    GameApp::getInstance()->luaScreenRunning = true;
    if (!loaded) {
        // A screen that never came up must not strand the user on the logo.
        engine::log("JumpLayer: %s did not run; returning to the game", file);
        returnFromLua(!inReturn);
    }
}
