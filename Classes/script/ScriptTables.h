#pragma once

extern "C" {
#include <lua.h>
}

// The design tables as scripts see them: a table's dictionary (and every
// entry reached from it) is borrowed from the table cache, and its handles
// go empty when the cache drops the tables (destoryPlist).
class ScriptTables {
public:
    // PlayerAttributeUtils:sharePlist(index).
    static int sharePlist(lua_State* L);

    static void registerInto(lua_State* L);
};
