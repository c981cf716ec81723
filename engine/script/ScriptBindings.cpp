#include "script/ScriptBindings.h"

#include "script/ScriptCallbacks.h"

// Defined by the generated lua_engine.cpp.
int tolua_engine_open(lua_State* L);

namespace engine {

int registerEngineBindings(lua_State* L) {
    int result = tolua_engine_open(L);
    ScriptCallbacks::registerInto(L);
    return result;
}

}  // namespace engine
