#pragma once

struct lua_State;

namespace engine {

// Registers the engine's own classes into a script runtime (generated from
// script/bindings/engine.pkg). LuaRuntime calls it when it starts; the game
// adds its bindings after it the same way (LuaRuntime::addBindings).
int registerEngineBindings(lua_State* L);

}  // namespace engine
