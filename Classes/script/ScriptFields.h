#pragma once

extern "C" {
#include <lua.h>
}

// Fields of bound classes that the generated bindings cannot express: a
// value behind a smart pointer or a list, or a field a script may read but
// must not replace. They go into the class's own field tables, beside the
// generated ones, so scripts see ordinary fields.
class ScriptFields {
public:
    // A getter for instances (obj.name) and, for a static field, the class
    // table (Class.name). It gets the object (or the class table) at 1.
    static void addGetter(lua_State* L, const char* type, const char* name, lua_CFunction getter);
    // Assigning the field is a script error that names it and says why.
    static void refuseAssignment(lua_State* L, const char* type, const char* name, const char* why);
    // Both: a read-only field.
    static void addReadOnly(lua_State* L, const char* type, const char* name, lua_CFunction getter,
                            const char* why);
    // A method (or a static function) added to the class table.
    static void addFunction(lua_State* L, const char* type, const char* name, lua_CFunction function);

    // The object at `index` as `type`, or a script error in `function`'s
    // name (the generated bindings' wording); nil is "invalid 'self'".
    static void* checkSelf(lua_State* L, int index, const char* type, const char* function);
    // A script error worded like the generated bindings' argument errors.
    static int argumentError(lua_State* L, const char* function);

private:
    static void putInFieldTable(lua_State* L, const char* type, const char* table, const char* name);
    static int refuse(lua_State* L);
};
