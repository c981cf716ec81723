#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/PlatformTestUtil.h"
#include "script/GameBindings.h"
#include "script/LuaRuntime.h"

// A script runtime with the engine's and the game's bindings, as the router
// makes it for a script screen.
class ScriptRuntime {
public:
    ScriptRuntime() { EXPECT_TRUE(registerGameBindings(lua)); }

    // Runs a chunk; false (with the logged error in `error`) when it failed.
    bool run(const std::string& code) {
        testutil::LogCapture capture;
        bool ok = lua.executeString(code);
        error = capture.lines().empty() ? "" : capture.lines().back();
        return ok;
    }
    // The value of a Lua expression.
    engine::ScriptValue eval(const std::string& expression) {
        engine::ScriptValue value;
        EXPECT_TRUE(lua.executeString("function __eval() return " + expression + " end"));
        EXPECT_TRUE(lua.executeGlobalFunction("__eval", {}, &value));
        return value;
    }

    engine::LuaRuntime lua;
    std::string error;
};
