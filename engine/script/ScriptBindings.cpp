#include "script/ScriptBindings.h"

#include <initializer_list>

extern "C" {
#include <lua.h>
}

#include "script/ScriptCallbacks.h"

// Defined by the generated lua_engine.cpp.
int tolua_engine_open(lua_State* L);

namespace engine {

int registerEngineBindings(lua_State* L) {
    int result = tolua_engine_open(L);
    ScriptCallbacks::registerInto(L);
    // Who frees an object is decided by where it came from (ScriptHandles,
    // and the game's record rules), never by a script: handing the
    // collector an object the game owns would free it twice.
    lua_getglobal(L, "tolua");
    if (lua_istable(L, -1)) {
        for (const char* name : {"takeownership", "releaseownership"}) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);
    return result;
}

}  // namespace engine
