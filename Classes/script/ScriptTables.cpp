/*
 * Lends cached design tables to Lua by index; each handle pushed is tied to the watch DesignTables
 * keeps for that index.
 */
#include "script/ScriptTables.h"

#include <tolua++.h>

#include "platform/Value.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "script/ScriptFields.h"
#include "script/ScriptHandles.h"
#include "script/ScriptNumbers.h"

int ScriptTables::sharePlist(lua_State* L) {
    // A colon call puts the class table in slot 1, so the index is argument 2.
    if (lua_gettop(L) != 2 || !lua_istable(L, 1) || !lua_isnumber(L, 2))
        return ScriptFields::argumentError(L, "sharePlist");
    const int index = engine::numberCast<int>(lua_tonumber(L, 2));
    const engine::Value* table = PlayerAttributeUtils::sharePlist(index);
    if (table == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    tolua_pushusertype(L, const_cast<engine::Value*>(table), "const Value");
    // Must follow the push, since -1 names the new handle.
    engine::ScriptHandles::tie(L, -1, DesignTables::scriptWatch(index));
    return 1;
}

void ScriptTables::registerInto(lua_State* L) {
    ScriptFields::addFunction(L, "PlayerAttributeUtils", "sharePlist", sharePlist);
}
