/*
 * Adds hand-written getters, setters and methods to classes that tolua++ has already bound.
 * Getters and refusing setters go into the class metatable's ".get" and ".set" tables, methods
 * straight into the metatable. A class must be bound first: for an unknown name the add functions
 * do nothing and report nothing. The check helpers raise Lua errors, which leave the calling
 * function at once.
 */
#include "script/ScriptFields.h"

extern "C" {
#include <lauxlib.h>
}
#include <tolua++.h>

// Stores the function on the stack top as type[table][name] and pops it on every path, so callers
// needn't clean up.
void ScriptFields::putInFieldTable(lua_State* L, const char* type, const char* table, const char* name) {
    // Stack: ... function. Consumed.
    luaL_getmetatable(L, type);
    if (!lua_istable(L, -1)) {
        // Drops the nil and the function, which keeps the stack balanced for an unbound class.
        lua_pop(L, 2);
        return;
    }
    lua_pushstring(L, table);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // The new table is stored under its key while a copy stays on the stack for the store
        // below.
        lua_pushstring(L, table);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    // Stack: ... function mt fields
    lua_pushstring(L, name);
    lua_pushvalue(L, -4);
    lua_rawset(L, -3);
    lua_pop(L, 3);
}

void ScriptFields::addGetter(lua_State* L, const char* type, const char* name, lua_CFunction getter) {
    lua_pushcfunction(L, getter);
    putInFieldTable(L, type, ".get", name);
}

int ScriptFields::refuse(lua_State* L) {
    return luaL_error(L, "cannot assign '%s': %s", lua_tostring(L, lua_upvalueindex(1)),
                      lua_tostring(L, lua_upvalueindex(2)));
}

void ScriptFields::refuseAssignment(lua_State* L, const char* type, const char* name, const char* why) {
    lua_pushstring(L, name);
    lua_pushstring(L, why);
    // The closure carries the field name and the reason as upvalues 1 and 2, so one refuse
    // function serves every refused field.
    lua_pushcclosure(L, refuse, 2);
    putInFieldTable(L, type, ".set", name);
}

void ScriptFields::addReadOnly(lua_State* L, const char* type, const char* name, lua_CFunction getter,
                               const char* why) {
    addGetter(L, type, name, getter);
    refuseAssignment(L, type, name, why);
}

void ScriptFields::addFunction(lua_State* L, const char* type, const char* name, lua_CFunction function) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        // Raw: the class table's own metatable would route a plain store
        // elsewhere.
        lua_pushstring(L, name);
        lua_pushcfunction(L, function);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int ScriptFields::argumentError(lua_State* L, const char* function) {
    return luaL_error(L, "error in function '%s'.", function);
}

void* ScriptFields::checkSelf(lua_State* L, int index, const char* type, const char* function) {
    tolua_Error error;
    if (!tolua_isusertype(L, index, type, 0, &error)) argumentError(L, function);
    void* self = tolua_tousertype(L, index, nullptr);
    // nil passes tolua++'s type test, and so does a handle whose pointer is null, so both have to
    // be caught here.
    if (self == nullptr) luaL_error(L, "invalid 'self' in function '%s'", function);
    return self;
}
