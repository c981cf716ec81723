/*
 * Installs the factory through which JumpLayer gets a Lua runtime with the game's bindings already
 * registered.
 */
#include "script/ScriptScreens.h"

#include <memory>

#include "public/toolkit/JumpLayer.h"
#include "script/GameBindings.h"
#include "script/LuaRuntime.h"

void registerScriptScreens() {
    JumpLayer::setScriptRuntime([] {
        auto runtime = std::make_unique<engine::LuaRuntime>();
        registerGameBindings(*runtime);
        return runtime;
    });
}
