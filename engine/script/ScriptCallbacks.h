#pragma once

struct lua_State;

namespace engine {

// The engine bindings that take script functions or any number of
// arguments, which the generated bindings cannot express: menu taps,
// timers, call actions, layer touches, and the list creators of sequences,
// parallels and menus. Each handler is held by its object (ScriptHandler),
// so it goes when the object goes. Registered right after the generated
// engine package, into the same class tables.
class ScriptCallbacks {
public:
    static void registerInto(lua_State* L);

private:
    static int menuItemRegisterTap(lua_State* L);
    static int menuItemUnregisterTap(lua_State* L);
    static int nodeScheduleHandler(lua_State* L);
    static int nodeUnscheduleHandler(lua_State* L);
    static int callCreate(lua_State* L);
    static int layerRegisterTouch(lua_State* L);
    static int layerUnregisterTouch(lua_State* L);
    static int sequenceCreate(lua_State* L);
    static int parallelCreate(lua_State* L);
    static int menuCreate(lua_State* L);
};

}  // namespace engine
