#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../engine/PlatformTestUtil.h"
#include "node/Node.h"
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
    // Runs `code`, then adds the node the Lua expression `node` gives to the
    // running scene `scene` at `z` under `tag`, replacing what stood there.
    // Returns the node, or null (reported as a failure) when the script
    // failed.
    engine::Node* onStage(engine::Node* scene, const std::string& code, const std::string& node, int z, int tag) {
        scene->removeChildByTag(tag);
        if (!run(code + "\nDirector:getInstance():getRunningScene():addChild(" + node + ", " + std::to_string(z) +
                 ", " + std::to_string(tag) + ")")) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return scene->getChildByTag(tag);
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
