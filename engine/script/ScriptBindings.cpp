#include "script/ScriptBindings.h"

// Defined by the generated lua_engine.cpp.
int tolua_engine_open(lua_State* L);

namespace engine {

int registerEngineBindings(lua_State* L) {
    return tolua_engine_open(L);
}

}  // namespace engine
