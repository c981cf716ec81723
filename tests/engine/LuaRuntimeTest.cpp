/*
 * Runs real Lua code against the engine's script runtime: strings and files, stored handlers,
 * bound engine objects and error reports. A typical test defines global Lua functions, turns them
 * into handler ids, calls them with ScriptValue arguments and checks the ScriptValue that comes
 * back. Code that works on the raw lua_State has to leave its stack as it found it. The fixture
 * gives a test its own runtime and temporary folder, while FileUtils, ScriptHost and the frame
 * pool are shared by the process and are torn down between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "PlatformTestUtil.h"
#include "base/FramePool.h"
#include "node/Node.h"
#include "platform/FileUtils.h"
#include "script/LuaRuntime.h"
#include "script/ScriptHost.h"

using engine::FileUtils;
using engine::LuaRuntime;
using engine::ScriptValue;
using engine::ScriptHost;

namespace {

// GoogleTest builds a new fixture for each test, so Lua globals set by one test are not seen by
// the next.
class LuaRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops an instance left by earlier code, so that the search paths start with nothing but
        // this test's folder.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override {
        // The fixture's members outlive this method: the Lua state closes only after these
        // instances are destroyed.
        ScriptHost::destroyInstance();
        FileUtils::destroyInstance();
        engine::FramePool::destroyInstance();
    }

    // Runs `expression` as "return <expression>" and gives its value.
    ScriptValue eval(const std::string& expression) {
        ScriptValue value;
        // The value has to come out through a function's return, as executeString is used only for
        // success or failure. The expression sees globals only: a local of an earlier chunk is out
        // of reach. Each call overwrites the previous __eval.
        EXPECT_TRUE(lua.executeString("function __eval() return " + expression + " end"));
        EXPECT_TRUE(lua.executeGlobalFunction("__eval", {}, &value));
        return value;
    }

    // Stores the global function `name` as a handler.
    int handlerFor(const std::string& name) {
        lua_State* L = lua.getLuaState();
        lua_getglobal(L, name.c_str());
        // storeHandler reads the stack slot without popping it, so the pop below balances
        // lua_getglobal.
        int id = lua.storeHandler(-1);
        lua_pop(L, 1);
        return id;
    }

    // The order of these members matters: lua is built last and destroyed first, while the log
    // capture and the folder still exist.
    testutil::TempDir dir;
    testutil::LogCapture log;
    LuaRuntime lua;
};

TEST_F(LuaRuntimeTest, ScriptFileFoundThroughSearchPathsCallsBoundEngineFunctions) {
    dir.write("scripts/data.txt", "x");
    dir.write("scripts/main.lua",
              "local files = FileUtils:getInstance()\n"
              "files:addSearchPath(\"" + dir.path() + "scripts\", true)\n"
              "found = files:isFileExist(\"data.txt\")\n"
              "missing = files:isFileExist(\"nothing.txt\")\n"
              "path = files:resolve(\"data.txt\")\n");
    // Needed before the run, because main.lua itself lies in scripts and is asked for by its bare
    // name. The script then adds the same folder again with true, which puts it first, and the
    // path is stored with a closing slash.
    FileUtils::getInstance()->addSearchPath(dir.path() + "scripts");

    ASSERT_TRUE(lua.executeScriptFile("main.lua"));

    EXPECT_TRUE(eval("found").boolValue());
    // The type check tells a real false from the nil that an unset global would give.
    EXPECT_EQ(eval("missing").type(), ScriptValue::Type::Boolean);
    EXPECT_FALSE(eval("missing").boolValue());
    EXPECT_EQ(eval("path").stringValue(), dir.path() + "scripts/data.txt");
    // The script's own change of the search paths reached the engine.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), dir.path() + "scripts/");
}

TEST_F(LuaRuntimeTest, ScriptBuildsNodesThroughTheEngineBindings) {
    engine::Node* root = engine::Node::create();
    // The test's own reference: clearing the frame pool below would otherwise take root away while
    // it is still being checked.
    root->retain();
    ASSERT_TRUE(lua.executeString(
        "function build(root)\n"
        "  local child = Node:create()\n"
        "  child:setTag(7)\n"
        "  child:setPosition(12.5, -3)\n"
        "  root:addChild(child, 2)\n"
        "  root:addChild(Node:create(), 0, 8)\n"
        "  root:removeChildByTag(8)\n"
        "  -- a method of the base class, through the derived one\n"
        "  return root:getChildByTag(7):getReferenceCount() + root:getChildrenCount() * 10\n"
        "end"));
    ScriptValue result;
    ASSERT_TRUE(lua.callHandler(handlerFor("build"), {ScriptValue::object(root, "Node")}, &result));
    // One child left; its count is the pool's, the parent's and the
    // script's handle's, which the collector gives back.
    EXPECT_EQ(result.intValue(), 13);
    // The build call has returned, so its handles are garbage. Collecting them gives back the
    // script's reference, and clearing the pool gives back another, so the child's count falls
    // from 3 to the parent's 1.
    ASSERT_TRUE(lua.executeString("collectgarbage()"));

    engine::FramePool::getInstance().clear();
    ASSERT_EQ(root->getChildrenCount(), 1u);
    engine::Node* child = root->getChildByTag(7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getZOrder(), 2);
    EXPECT_FLOAT_EQ(child->getPositionX(), 12.5f);
    EXPECT_FLOAT_EQ(child->getPositionY(), -3.0f);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    root->release();
}

TEST_F(LuaRuntimeTest, ScriptErrorsAreLoggedAndReportedWithoutCrashing) {
    dir.write("broken.lua", "local x = = 1\n");
    dir.write("throws.lua", "local t = nil\nreturn t.field\n");
    struct Case {
        const char* name;
        std::string code;     // run as a string unless file is set
        const char* file;     // run as a script file
        const char* logPart;  // must appear in the logged error
    };
    const std::vector<Case> cases = {
        {"syntax", "if then end", nullptr, "unexpected symbol"},
        {"runtime nil call", "undefinedFunction()", nullptr, "undefinedFunction"},
        {"runtime error text", "error('boom here')", nullptr, "boom here"},
        {"error object not text", "error({})", nullptr, "table value"},
        {"bound function, wrong argument", "FileUtils:getInstance():isFileExist(42, 43)", nullptr,
         "error in function 'isFileExist'."},
        {"bound method on nil", "FileUtils.isFileExist(nil, 'x')", nullptr, "isFileExist"},
        {"syntax in file", "", "broken.lua", "broken.lua:1"},
        {"runtime in file", "", "throws.lua", "throws.lua:2"},
        {"missing file", "", "absent.lua", "script file not found: absent.lua"},
    };
    lua_State* L = lua.getLuaState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::LogCapture capture;
        // A failed run must not leave its error value behind, or the stack would grow with each
        // failure.
        int top = lua_gettop(L);
        bool ok = c.file != nullptr ? lua.executeScriptFile(c.file) : lua.executeString(c.code);
        EXPECT_FALSE(ok);
        EXPECT_EQ(lua_gettop(L), top);
        ASSERT_EQ(capture.lines().size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(capture.lines()[0].rfind("lua:", 0), 0u) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.logPart)) << capture.lines()[0];
    }
    // The runtime is still whole after every failure.
    EXPECT_TRUE(lua.executeString("after = 1 + 1"));
    EXPECT_EQ(eval("after").intValue(), 2);
}

TEST_F(LuaRuntimeTest, RuntimeErrorLogCarriesTheScriptStack) {
    // outer calls inner without return, so it is not a tail call and outer keeps its own entry in
    // the traceback. The first call only defines the functions; the error comes when outer runs.
    ASSERT_TRUE(lua.executeString("function inner() error('deep') end\nfunction outer() inner() end", "chunk"));
    testutil::LogCapture capture;
    EXPECT_FALSE(lua.executeGlobalFunction("outer"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("stack traceback"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("outer"), std::string::npos);
}

TEST_F(LuaRuntimeTest, HandlersReceiveEveryKindOfArgument) {
    // select('#', ...) counts a trailing nil too, while the length of a table built from the
    // arguments might not. That is why the last, empty ScriptValue shows up as nil=nil.
    ASSERT_TRUE(lua.executeString(
        "function describe(...)\n"
        "  local parts = {}\n"
        "  for i = 1, select('#', ...) do\n"
        "    local v = select(i, ...)\n"
        "    parts[#parts + 1] = type(v) .. '=' .. tostring(v)\n"
        "  end\n"
        "  return table.concat(parts, ',')\n"
        "end\n"
        "function probe(files, name) return files:isFileExist(name) end\n"));
    int describe = handlerFor("describe");
    int probe = handlerFor("probe");
    ASSERT_NE(describe, 0);
    ASSERT_NE(probe, 0);

    ScriptValue result;
    // Integer and floating values both become Lua numbers, and the UTF-8 text has to pass through
    // unchanged.
    ASSERT_TRUE(lua.callHandler(describe,
                                {ScriptValue::integer(-7), ScriptValue::number(2.5), ScriptValue::string("球队"),
                                 ScriptValue::boolean(true), ScriptValue::boolean(false), ScriptValue()},
                                &result));
    EXPECT_EQ(result.stringValue(),
              "number=-7,number=2.5,string=球队,boolean=true,boolean=false,nil=nil");

    // A user object arrives as its bound class, so the script can call it.
    dir.write("here.txt", "1");
    ASSERT_TRUE(lua.callHandler(probe,
                                {ScriptValue::object(FileUtils::getInstance(), "FileUtils"),
                                 ScriptValue::string("here.txt")},
                                &result));
    EXPECT_TRUE(result.boolValue());
    EXPECT_EQ(result.type(), ScriptValue::Type::Boolean);

    // A bound object handed back comes out as the same pointer.
    ASSERT_TRUE(lua.executeString("function same(x) return x end"));
    ASSERT_TRUE(lua.callHandler(handlerFor("same"), {ScriptValue::object(FileUtils::getInstance(), "FileUtils")},
                                &result));
    EXPECT_EQ(result.type(), ScriptValue::Type::Object);
    // Comparing addresses proves that the object went through Lua by reference and was not copied.
    EXPECT_EQ(result.objectValue(), FileUtils::getInstance());
    // Userdata that is no bound object (an empty block) is not read as one.
    ASSERT_TRUE(lua.executeString("function empty() return newproxy() end"));
    // Called without an argument, newproxy gives userdata with no metatable, so nothing marks it
    // as belonging to a bound class.
    ASSERT_TRUE(lua.executeGlobalFunction("empty", {}, &result));
    EXPECT_TRUE(result.isNil());
}

TEST_F(LuaRuntimeTest, HandlersAreKeptByReference) {
    ASSERT_TRUE(lua.executeString("count = 0\nfunction bump(n) count = count + n return count end"));
    // The id has to be taken while the global name still exists; it is looked up by that name.
    int bump = handlerFor("bump");
    // The script drops its own name for the function and collects garbage:
    // the handler still holds the function.
    ASSERT_TRUE(lua.executeString("bump = nil\ncollectgarbage('collect')"));
    ScriptValue result;
    ASSERT_TRUE(lua.callHandler(bump, {ScriptValue::integer(3)}, &result));
    // The second result is 7 (0 + 3 + 4), so both calls reached the same function and the same
    // global count.
    ASSERT_TRUE(lua.callHandler(bump, {ScriptValue::integer(4)}, &result));
    EXPECT_EQ(result.intValue(), 7);

    // pushHandler gives the same function back.
    lua_State* L = lua.getLuaState();
    // On success one function lies on the stack, and the caller has to pop it.
    ASSERT_TRUE(lua.pushHandler(bump));
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_pop(L, 1);
}

TEST_F(LuaRuntimeTest, RemovedAndUnknownHandlersFailCleanly) {
    ASSERT_TRUE(lua.executeString("function one() return 1 end\nfunction two() return 2 end"));
    lua_State* L = lua.getLuaState();
    int top = lua_gettop(L);

    // 0 is the id that stands for no handler. It is returned for an index beyond the top as well
    // as for a value that is not a function.
    EXPECT_EQ(lua.storeHandler(top + 5), 0);  // nothing there
    lua_pushnumber(L, 3);
    EXPECT_EQ(lua.storeHandler(-1), 0);  // not a function
    lua_pop(L, 1);

    int one = handlerFor("one");
    lua.removeHandler(one);
    // If the slot were put on the free list twice, the two handlers stored further down could
    // share one id, and calling a might run two.
    lua.removeHandler(one);  // a second release must not free the slot twice
    EXPECT_FALSE(lua.hasHandler(one));
    {
        testutil::LogCapture capture;
        EXPECT_FALSE(lua.callHandler(one));
        EXPECT_FALSE(lua.callHandler(0));
        EXPECT_TRUE(capture.contains("lua: handler"));
    }
    // Even a failed push leaves one value, nil, so the caller pops in both cases.
    EXPECT_FALSE(lua.pushHandler(one));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);

    // Two new handlers get two different slots.
    int a = handlerFor("one");
    int b = handlerFor("two");
    EXPECT_NE(a, b);
    ScriptValue ra, rb;
    ASSERT_TRUE(lua.callHandler(a, {}, &ra));
    ASSERT_TRUE(lua.callHandler(b, {}, &rb));
    EXPECT_EQ(ra.intValue(), 1);
    EXPECT_EQ(rb.intValue(), 2);
    // Storing, failing, removing and calling handlers must together leave the stack at its
    // starting height.
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaRuntimeTest, FailingHandlerIsReportedAndGivesNil) {
    ASSERT_TRUE(lua.executeString("function bad(x) return x.y end"));
    int bad = handlerFor("bad");
    testutil::LogCapture capture;
    // Starts as 9 so that a result left untouched by the failed call would be noticed. The call
    // fails because x is the number 1, which has no fields.
    ScriptValue result = ScriptValue::integer(9);
    EXPECT_FALSE(lua.callHandler(bad, {ScriptValue::integer(1)}, &result));
    EXPECT_TRUE(result.isNil());
    EXPECT_TRUE(capture.contains("lua: handler"));
    // Still callable: a later call with a good argument works.
    ASSERT_TRUE(lua.executeString("t = { y = 5 }"));
    EXPECT_EQ(eval("t.y").intValue(), 5);
}

TEST_F(LuaRuntimeTest, UnknownObjectClassIsPushedAsNil) {
    ASSERT_TRUE(lua.executeString("function kinds(a, b) return type(a) .. ',' .. type(b) end"));
    int kinds = handlerFor("kinds");
    int dummy = 0;
    ScriptValue result;
    testutil::LogCapture capture;
    // The unknown object is replaced by nil and not skipped. If it were skipped, 1 would move into
    // a and the answer would be "number,nil".
    ASSERT_TRUE(lua.callHandler(kinds, {ScriptValue::object(&dummy, "NoSuchClass"), ScriptValue::integer(1)},
                                &result));
    // The second argument keeps its place.
    EXPECT_EQ(result.stringValue(), "nil,number");
    EXPECT_TRUE(capture.contains("NoSuchClass"));
}

TEST_F(LuaRuntimeTest, AddedBindingsAreRegisteredAndAFailingOneIsReported) {
    // A lambda without captures converts to a plain lua_CFunction. Its return value tells Lua how
    // many results it left on the stack: 0 here, 1 for the inner answer function.
    auto addAnswer = [](lua_State* L) -> int {
        lua_pushcfunction(L, [](lua_State* S) -> int {
            lua_pushnumber(S, 42);
            return 1;
        });
        lua_setglobal(L, "answer");
        return 0;
    };
    EXPECT_TRUE(lua.addBindings(addAnswer, "answer"));
    EXPECT_EQ(eval("answer()").intValue(), 42);

    testutil::LogCapture capture;
    auto failing = [](lua_State* L) -> int {
        lua_pushstring(L, "cannot register");
        // lua_error takes the message from the top of the stack and does not return. Outside a
        // protected call it would end the process, so addBindings has to catch it and turn it into
        // false.
        return lua_error(L);
    };
    EXPECT_FALSE(lua.addBindings(failing, "broken bindings"));
    EXPECT_TRUE(capture.contains("lua: broken bindings: cannot register"));
    // The failed registration leaves the earlier binding in working order.
    EXPECT_EQ(eval("answer()").intValue(), 42);
}

// This test has no fixture, so it destroys the host itself at both ends, to start without a
// runtime and leave none behind.
TEST(ScriptHostTest, SetReplaceAndRemoveTheProcessRuntime) {
    ScriptHost::destroyInstance();
    ScriptHost* host = ScriptHost::getInstance();
    EXPECT_EQ(host->getRuntime(), nullptr);

    auto first = std::make_unique<LuaRuntime>();
    ASSERT_TRUE(first->executeString("mark = 'first'"));
    // The address is taken before the move empties first. Afterwards it serves only for
    // comparison, since the host owns the runtime.
    LuaRuntime* firstPtr = first.get();
    host->setRuntime(std::move(first));
    EXPECT_EQ(ScriptHost::getInstance()->getRuntime(), firstPtr);

    host->setRuntime(std::make_unique<LuaRuntime>());
    LuaRuntime* second = host->getRuntime();
    ASSERT_NE(second, nullptr);
    // A fresh runtime: nothing of the first one is left.
    ASSERT_TRUE(second->executeString("function getMark() return mark end"));
    ScriptValue mark;
    ASSERT_TRUE(second->executeGlobalFunction("getMark", {}, &mark));
    EXPECT_TRUE(mark.isNil());

    host->removeRuntime();
    EXPECT_EQ(host->getRuntime(), nullptr);
    ScriptHost::destroyInstance();
}

}  // namespace
