/*
 * Drives the engine from both sides: Lua snippets build nodes, menus and handlers, then C++ feeds
 * touches and frames and reads back what the scripts recorded. The fixture puts the running scene
 * into Lua as a global; run() executes a snippet and eval() fetches the value of an expression, so
 * results travel through Lua globals. Scripts act only when tests send touches or advance frames.
 * The last tests check how Lua numbers are narrowed to C++ types, first directly and then through
 * a binding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "EngineTestFixture.h"
#include "PlatformTestUtil.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "script/LuaRuntime.h"
#include "script/ScriptNumbers.h"

using namespace engine;

namespace {

// A scene on stage and a runtime whose scripts get the scene as `scene`.
class ScriptCallbacksTest : public TouchSceneTest {
protected:
    // The base comes first because it provides the scene that is pushed here. The scene goes in
    // under the name "Scene", which is the type scripts see it as.
    void SetUp() override {
        TouchSceneTest::SetUp();
        lua = std::make_unique<LuaRuntime>();
        lua_State* L = lua->getLuaState();
        lua->pushValue(ScriptValue::object(scene, "Scene"));
        lua_setglobal(L, "scene");
    }
    // The runtime goes before the stage is taken down. A test may already have dropped it;
    // resetting an empty pointer does nothing.
    void TearDown() override {
        lua.reset();
        TouchSceneTest::TearDown();
    }

    // ASSERT_TRUE leaves only this helper, not the calling test, so a failed script is reported
    // and the test goes on. The message is the last logged line, or the script itself when nothing
    // was logged.
    void run(const std::string& code) {
        ASSERT_TRUE(lua->executeString(code)) << (log.lines().empty() ? code : log.lines().back());
    }
    // executeString reports only success, so the expression is wrapped in a global function whose
    // return value can be fetched. It therefore sees globals only: a `local` from an earlier run()
    // is out of reach. On failure the test is marked failed and a default ScriptValue comes back.
    ScriptValue eval(const std::string& expression) {
        ScriptValue value;
        EXPECT_TRUE(lua->executeString("function __eval() return " + expression + " end"));
        EXPECT_TRUE(lua->executeGlobalFunction("__eval", {}, &value));
        return value;
    }
    // Both halves use touch id 1 and the same point, and the frame afterwards gives the engine a
    // turn before results are read.
    void tap(float x, float y) {
        TouchDispatcher::getInstance()->touchBegan(1, Vec2(x, y));
        TouchDispatcher::getInstance()->touchEnded(1, Vec2(x, y));
        frames(1);
    }

    testutil::LogCapture log;
    std::unique_ptr<LuaRuntime> lua;
};

TEST_F(ScriptCallbacksTest, MenuTapReachesTheScriptWithTheItem) {
    // The menu is put at (0, 0), so the item's (200, 100) is also where the tap has to land.
    // `taps` and `tapped` are globals because eval() reads them later; the tag 31 shows that the
    // sender is this very item.
    run("taps = 0\n"
        "local item = MenuItem:create()\n"
        "item:setContentSize(Size(80, 40))\n"
        "item:setPosition(200, 100)\n"
        "item:setTag(31)\n"
        "item:registerTapHandler(function(sender) taps = taps + 1; tapped = sender:getTag() end)\n"
        "local menu = Menu:create(item)\n"
        "menu:setPosition(0, 0)\n"
        "scene:addChild(menu)\n");
    frames(1);
    tap(200, 100);
    tap(500, 500);  // outside the item
    // Two taps were sent; a count of 1 means the one at (500, 500) did not reach the handler.
    EXPECT_EQ(eval("taps").intValue(), 1);
    EXPECT_EQ(eval("tapped").intValue(), 31);
}

// An item of a class scripts do not know.
class UnboundItem : public MenuItem {
public:
    const char* describe() const override { return "UnboundItem"; }
};

TEST_F(ScriptCallbacksTest, AnItemOfAClassScriptsDoNotKnowArrivesAsAMenuItem) {
    // The object is made in C++ and handed to Lua as a "MenuItem", so a script can register on it.
    // On the tap the runtime has to find a script type for the sender by itself; tolua.type shows
    // which one it chose, and no complaint about an unbound class may be logged.
    auto* item = createAutoreleased<UnboundItem>();
    item->setContentSize(Size(80, 40));
    item->setPosition(Vec2(100, 100));
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Vec2(0, 0));
    scene->addChild(menu);
    lua->pushValue(ScriptValue::object(item, "MenuItem"));
    lua_setglobal(lua->getLuaState(), "item");
    run("item:registerTapHandler(function(sender) kind = tolua.type(sender) end)");
    frames(1);
    tap(100, 100);
    EXPECT_EQ(eval("kind").stringValue(), "MenuItem");
    EXPECT_FALSE(log.contains("no bound class"));
}

TEST_F(ScriptCallbacksTest, TimersAndCallActionsRunOnTheDirectorsFrames) {
    // At 60 frames a second the 0.5 s timer fires twice in 60 frames, and the call behind the 0.25
    // s delay fires once. `timer` stays global because unscheduling needs the id.
    run("ticks = 0\ncalls = 0\n"
        "node = Node:create()\n"
        "scene:addChild(node)\n"
        "timer = node:scheduleHandler(function(dt) ticks = ticks + 1 end, 0.5)\n"
        "node:runAction(Sequence:create(Delay:create(0.25), Call:create(function() calls = calls + 1 end)))\n");
    frames(60);  // one second
    EXPECT_EQ(eval("ticks").intValue(), 2);
    EXPECT_EQ(eval("calls").intValue(), 1);
    // Had the timer kept running, the next 60 frames would have raised ticks from 2 to 4.
    run("node:unscheduleHandler(timer)");
    frames(60);
    EXPECT_EQ(eval("ticks").intValue(), 2);
}

TEST_F(ScriptCallbacksTest, LayerTouchesGoToTheScriptAndAFailingHandlerClaimsNothing) {
    // The handler notes the phase before it looks at `fail`, so even a call that ends in an error
    // leaves a trace. `fail` is unset at first, which counts as false, and returning true claims
    // the touch so that its move and end follow.
    run("phases = {}\n"
        "layer = Layer:create()\n"
        "layer:registerTouchHandler(function(phase, x, y)\n"
        "  phases[#phases + 1] = phase .. '@' .. x .. ',' .. y\n"
        "  if fail then error('touch handler broke') end\n"
        "  return true\n"
        "end)\n"
        "scene:addChild(layer)\n");
    frames(1);
    TouchDispatcher::getInstance()->touchBegan(1, Vec2(10, 20));
    TouchDispatcher::getInstance()->touchMoved(1, Vec2(15, 20));
    TouchDispatcher::getInstance()->touchEnded(1, Vec2(15, 25));
    EXPECT_EQ(eval("table.concat(phases, ' ')").stringValue(), "began@10,20 moved@15,20 ended@15,25");

    run("fail = true\nphases = {}");
    TouchDispatcher::getInstance()->touchBegan(2, Vec2(1, 1));
    TouchDispatcher::getInstance()->touchEnded(2, Vec2(1, 1));
    // Not claimed, so no end reached the script; the error is in the log.
    EXPECT_EQ(eval("table.concat(phases, ' ')").stringValue(), "began@1,1");
    EXPECT_TRUE(log.contains("touch handler broke"));

    // The same handler is still registered after its error and claims touches again once it stops
    // failing.
    run("fail = false\nphases = {}");
    TouchDispatcher::getInstance()->touchBegan(3, Vec2(2, 2));
    TouchDispatcher::getInstance()->touchEnded(3, Vec2(2, 2));
    EXPECT_EQ(eval("table.concat(phases, ' ')").stringValue(), "began@2,2 ended@2,2");
}

TEST_F(ScriptCallbacksTest, HandlersGoWithTheirObject) {
    run("node = Node:create()\n"
        "scene:addChild(node)\n"
        "timer = node:scheduleHandler(function() end, 1)\n"
        "item = MenuItem:create()\n"
        "item:registerTapHandler(function() end)\n");
    // scheduleHandler returns an integer id, which hasHandler() can look up without keeping the
    // node alive.
    int timer = eval("timer").intValue();
    ASSERT_TRUE(lua->hasHandler(timer));
    // Both objects must lose their last holder: the node leaves the scene, the globals are
    // cleared, and the collection drops Lua's references. The item was never in a menu, so only
    // the script held it.
    run("node:removeFromParent()\nnode = nil\nitem = nil\ncollectgarbage()");
    frames(1);  // the pool lets go of both
    EXPECT_FALSE(lua->hasHandler(timer));

    // A node that outlives the runtime keeps a handler that does nothing.
    run("keep = Node:create()\nkeep:scheduleHandler(function() end, 1)\nscene:addChild(keep)");
    // The retain keeps the node valid after the runtime is gone and after it leaves the scene; the
    // release below balances it. From lua.reset() on, run() and eval() must not be called.
    auto* kept = static_cast<Node*>(eval("keep").objectValue());
    kept->retain();
    lua.reset();
    // 90 frames are 1.5 s, so the 1 s timer comes due with no runtime behind it.
    frames(90);
    kept->removeFromParent();
    kept->release();
    frames(1);
}

TEST_F(ScriptCallbacksTest, WrongArgumentsAreScriptErrors) {
    // Each pair is a script and the text its failure must log. The nil case uses a dot call to
    // pass a bad self, which is reported differently from a bad argument.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MenuItem:create():registerTapHandler(3)", "error in function 'registerTapHandler'."},
        {"MenuItem.registerTapHandler(nil, function() end)", "invalid 'self' in function 'registerTapHandler'"},
        {"Node:create():scheduleHandler(function() end, 'soon')", "error in function 'scheduleHandler'."},
        {"Sequence:create(Delay:create(1), 5)", "error in function 'create'."},
        {"Menu:create(Node:create())", "error in function 'create'."},
        {"Call:create()", "error in function 'create'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A fresh capture for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        testutil::LogCapture capture;
        EXPECT_FALSE(lua->executeString(c.first));
        EXPECT_TRUE(capture.contains(c.second)) << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
}

TEST_F(ScriptCallbacksTest, ServicesAndValueTypesReachTheScript) {
    // The snippet copies results into globals while its objects stay local. The label text is not
    // ASCII, so it also checks that UTF-8 passes through Lua both ways unchanged.
    run("local size = Director:getInstance():getWinSize()\n"
        "win = size.width .. 'x' .. size.height\n"
        "running = Director:getInstance():getRunningScene() == scene\n"
        "local label = TextLabel:create('分卫', 'Arial', 20)\n"
        "label:setHorizontalAlignment(TEXT_ALIGN_RIGHT)\n"
        "align = label:getHorizontalAlignment()\n"
        "text = label:getString()\n"
        "local layer = ColorLayer:create(Rgba(0, 0, 0, 180), 100, 50)\n"
        "layerWidth = layer:getContentSize().width\n"
        "local view = ScrollView:create(Size(300, 200))\n"
        "view:setDirection(SCROLLVIEW_DIRECTION_VERTICAL)\n"
        "view:setTouchPrority(-130)\n"
        "direction = view:getDirection()\n"
        "priority = view:getTouchPriority()\n");
    Size win = director->getWinSize();
    EXPECT_EQ(eval("win").stringValue(), std::to_string(int(win.width)) + "x" + std::to_string(int(win.height)));
    EXPECT_TRUE(eval("running").boolValue());
    EXPECT_EQ(eval("align").intValue(), 2);
    EXPECT_EQ(eval("text").stringValue(), "分卫");
    EXPECT_EQ(eval("layerWidth").intValue(), 100);
    EXPECT_EQ(eval("direction").intValue(), 2);
    EXPECT_EQ(eval("priority").intValue(), -130);
}

TEST(ScriptNumbersTest, NumbersThatDoNotFitAreConvertedSafely) {
    const double nan = std::nan("");
    // Fractions are cut towards zero, so -2.7 gives -2 and not -3. For int, values beyond the
    // range stop at its ends, and NaN becomes 0.
    EXPECT_EQ(numberCast<int>(-2.7), -2);
    EXPECT_EQ(numberCast<int>(2.7), 2);
    EXPECT_EQ(numberCast<int>(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(numberCast<int>(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(numberCast<int>(nan), 0);
    // Unsigned targets wrap where int would stop: -1 becomes 0xFFFFFFFF, and 4294967296, which is
    // 2^32, becomes 0. A value as large as 1e30 is held at the maximum instead.
    EXPECT_EQ(numberCast<unsigned int>(-1), 0xFFFFFFFFu);
    EXPECT_EQ(numberCast<unsigned int>(4294967296.0), 0u);
    EXPECT_EQ(numberCast<unsigned int>(1e30), 0xFFFFFFFFu);
    EXPECT_EQ(numberCast<uint8_t>(255.9), 255);
    EXPECT_EQ(numberCast<float>(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(numberCast<float>(nan), 0.0f);
}

TEST_F(ScriptCallbacksTest, OutOfRangeNumbersThroughABinding) {
    // The setter takes an int, so the conversion happens on the way in: 1e20 is stored as the
    // largest int and -3.9 as -3.
    run("node = Node:create()\nnode:setTag(1e20)\nbig = node:getTag()\nnode:setTag(-3.9)\nsmall = node:getTag()");
    EXPECT_EQ(eval("big").intValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(eval("small").intValue(), -3);
}

}  // namespace
