/*
 * Turns native records into script handles and keeps track of who frees them. A handle is a
 * userdata box holding a pointer, and an object is script-owned while its address has an entry in
 * tolua++'s "tolua_gc" registry table. Pushing picks the class from a table of known records,
 * adopting adds the ownership entry, and disowning removes it and empties the handle. The exact
 * class on a handle later selects the matching cast and destructor, so pushing, casting and
 * deleting must agree on it.
 */
#include "script/ScriptRecords.h"

#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/MSG_HEAD.h"
#include "net/records/MatchRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"
#include "script/ScriptHandles.h"

namespace {

// Yields the address of the T part, or null when the record isn't a T. headOf makes the way back,
// and the two must use the same T because void* forgets which class the address was for.
template <typename T>
void* asRecord(MSG_HEAD* record) {
    return dynamic_cast<T*>(record);
}

// The object must be the T* that asRecord gave; deleting through void* would run no destructor.
template <typename T>
void destroy(void* object) {
    delete static_cast<T*>(object);
}

template <typename T>
MSG_HEAD* headOf(void* object) {
    return static_cast<T*>(object);
}

// A row holds everything that depends on a record's C++ class, so the rest of the code can work
// with void* and a class name.
struct BoundRecord {
    const char* name;
    void* (*as)(MSG_HEAD*);
    lua_CFunction collector;
    void (*destroy)(void*);
    MSG_HEAD* (*head)(void*);
};

// #T makes the script name from the class name, so a row can't pair one class's name with
// another's functions.
#define BOUND_RECORD(T) {#T, asRecord<T>, engine::collectOwned<T>, destroy<T>, headOf<T>}

// The record classes scripts see, each before its bases; a record of a class
// not listed is seen as its nearest listed base.
const BoundRecord kRecords[] = {
    BOUND_RECORD(MSG_VALIDATE_RESPONSE),
    BOUND_RECORD(MSG_ACTIVITY_INFO),
    BOUND_RECORD(MSG_STORE_LIST),
    BOUND_RECORD(MSG_GAMEINFO_RESPONSE_LIST),
    BOUND_RECORD(MSG_CARDINFO_LIST),
    BOUND_RECORD(MSG_CAREERPLAYER_INFO),
    BOUND_RECORD(MSG_THREETEAMINFO_LIST),
    BOUND_RECORD(MSG_ROLEINFO_RESPONSE),
    BOUND_RECORD(MSG_USECAREERTOOL_RESPONSE),
    BOUND_RECORD(MSG_VALIDATEWITHTITLE_RESPONSE),
    BOUND_RECORD(MSG_TOOLINFO_LIST),
    BOUND_RECORD(MSG_BASE),
    BOUND_RECORD(MSG_HEAD),
};

#undef BOUND_RECORD

// The first match wins, which is why order matters in the table. A card list also passes the
// MSG_HEAD test, but that row is last, so its own row is found first; a non-null record always
// finds some row.
const BoundRecord* boundRecord(const MSG_HEAD* record) {
    for (const BoundRecord& entry : kRecords) {
        if (entry.as(const_cast<MSG_HEAD*>(record)) != nullptr) return &entry;
    }
    return nullptr;
}

const BoundRecord* boundRecordNamed(const char* name) {
    for (const BoundRecord& entry : kRecords) {
        if (std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

void** boxAt(lua_State* L, int index) {
    // Light userdata has another type and is refused. The size test rejects blocks too small for a
    // pointer, such as the one-byte client block in ScriptNet.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*)) return nullptr;
    return static_cast<void**>(lua_touserdata(L, index));
}

// Puts registry[key][object] on the stack top (a single value).
void pushRegistryEntry(lua_State* L, const char* key, void* object) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    // Removes the table from under the result, so one value is left, as on the nil path.
    lua_remove(L, -2);
}

// The userdata at `index` gets exactly the metatable of `name`.
void setExactType(lua_State* L, int index, const char* name) {
    // With five values on the stack, -1 becomes 5 and still means the handle after the pushes.
    if (index < 0) index = lua_gettop(L) + 1 + index;  // absolute, for the pushes below
    luaL_getmetatable(L, name);
    // A handle without a metatable counts as nil, so there are two values to compare either way.
    if (!lua_getmetatable(L, index)) lua_pushnil(L);
    if (!lua_rawequal(L, -1, -2)) {
        // Drops the current metatable, leaving the wanted one on top for lua_setmetatable to take.
        lua_pop(L, 1);
        lua_setmetatable(L, index);
    } else {
        lua_pop(L, 2);
    }
}

int callOriginalCast(lua_State* L) {
    // This is called as a plain C++ function from checkedCast, so upvalue 1 is that closure's: the
    // cast function saved at installation.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    // For a cast with two arguments the stack now holds three values, so two are passed on.
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

}  // namespace

const char* ScriptRecords::typeNameOf(const MSG_HEAD* record) {
    const BoundRecord* entry = record != nullptr ? boundRecord(record) : nullptr;
    return entry != nullptr ? entry->name : "MSG_HEAD";
}

void ScriptRecords::pushBorrowed(lua_State* L, MSG_HEAD* record) {
    const BoundRecord* entry = record != nullptr ? boundRecord(record) : nullptr;
    if (entry == nullptr) {
        lua_pushnil(L);
        return;
    }
    // The row's own cast supplies the pointer, so the address fits the class name pushed with it.
    tolua_pushusertype(L, entry->as(record), entry->name);
    // A handle left from a freed object at the same address may carry
    // another class: the object there now decides.
    setExactType(L, -1, entry->name);
    // Whoever frees the record, its handles (and its entries') go empty.
    engine::ScriptHandles::tie(L, -1, record->scriptWatch);
}

void ScriptRecords::pushOwned(lua_State* L, MSG_HEAD* record) {
    pushBorrowed(L, record);
    // nil has no object to own. The index is given as absolute because tolua++ pushes values while
    // it registers.
    if (!lua_isnil(L, -1)) adopt(L, lua_gettop(L));
}

void ScriptRecords::adopt(lua_State* L, int index) {
    tolua_register_gc(L, index);
}

bool ScriptRecords::isOwned(lua_State* L, int index) {
    void** box = boxAt(L, index);
    if (box == nullptr || *box == nullptr) return false;
    // Ownership belongs to the address, not the handle, so two handles to one object give the same
    // answer.
    pushRegistryEntry(L, "tolua_gc", *box);
    bool owned = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return owned;
}

void* ScriptRecords::disown(lua_State* L, int index) {
    void** box = boxAt(L, index);
    if (box == nullptr || *box == nullptr) return nullptr;
    // Saved first, because forget empties the box.
    void* object = *box;
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_pushnil(L);
        // Storing nil deletes the entry, so the collector will no longer free the object.
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    forget(L, index);
    return object;
}

void ScriptRecords::forget(lua_State* L, int index) {
    engine::ScriptHandles::empty(L, index);
}

int ScriptRecords::checkedCast(lua_State* L) {
    const char* target = lua_tostring(L, 2);
    const BoundRecord* entry = target != nullptr ? boundRecordNamed(target) : nullptr;
    // Names outside the record table keep the normal tolua++ cast.
    if (entry == nullptr) return callOriginalCast(L);
    void** box = boxAt(L, 1);
    if (box == nullptr || *box == nullptr || !lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    // Stack: ... mt. Allowed when the handle's class is the target or
    // derives from it.
    luaL_getmetatable(L, target);
    bool allowed = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 1);
    if (!allowed) {
        // "tolua_super" maps a metatable to the set of its base class names. A card list handle
        // can thus be cast to MSG_HEAD, but a plain MSG_HEAD handle cast to MSG_CARDINFO_LIST
        // gives nil.
        lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            lua_rawget(L, -2);
            if (lua_istable(L, -1)) {
                lua_getfield(L, -1, target);
                allowed = lua_toboolean(L, -1) != 0;
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (!allowed) {
        lua_pushnil(L);
        return 1;
    }
    // Returning the handle unchanged keeps its exact class, which recordAt and deleteRecord need
    // to find the right row.
    lua_settop(L, 1);  // the handle already is of the class or a derived one
    return 1;
}

MSG_HEAD* ScriptRecords::recordAt(lua_State* L, int index) {
    void** box = boxAt(L, index);
    if (box == nullptr || *box == nullptr) return nullptr;
    tolua_Error error;
    if (!tolua_isusertype(L, index, "MSG_HEAD", 0, &error)) return nullptr;
    // tolua_typename leaves its string on the stack, so the search runs before the pop. A class
    // without a row gives null, even if it derives from MSG_HEAD.
    const BoundRecord* entry = boundRecordNamed(tolua_typename(L, index));
    lua_pop(L, 1);
    return entry != nullptr ? entry->head(*box) : nullptr;
}

int ScriptRecords::deleteRecord(lua_State* L) {
    tolua_Error error;
    if (!tolua_isusertype(L, 1, "MSG_HEAD", 0, &error) || lua_gettop(L) != 1)
        return luaL_error(L, "error in function 'delete'.");
    void** box = boxAt(L, 1);
    if (box == nullptr || *box == nullptr) return luaL_error(L, "invalid 'self' in function 'delete'");
    if (!isOwned(L, 1))
        return luaL_error(L, "delete: this record is borrowed; the game frees it, a script must not");
    // Looked up before disown, so an unknown class raises its error while the script still owns
    // the object.
    const BoundRecord* entry = boundRecordNamed(tolua_typename(L, 1));
    lua_pop(L, 1);
    if (entry == nullptr) return luaL_error(L, "delete: not a record");
    // Clears the collector's entry and the handle before the object is destroyed, so neither can
    // free or reach it again.
    void* object = disown(L, 1);
    entry->destroy(object);
    return 0;
}

void ScriptRecords::installCheckedCast(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "cast");
    // The closure takes the existing cast off the stack as its upvalue, which is how
    // callOriginalCast finds it.
    lua_pushcclosure(L, checkedCast, 1);
    lua_setfield(L, -2, "cast");
    lua_pop(L, 1);
}

void ScriptRecords::registerInto(lua_State* L) {
    for (const BoundRecord& entry : kRecords) {
        luaL_getmetatable(L, entry.name);
        if (lua_istable(L, -1)) {
            // tolua++ calls ".collector" when an owned handle is collected. The stores are raw so
            // that the class table's own metatable can't redirect them.
            lua_pushstring(L, ".collector");
            lua_pushcfunction(L, entry.collector);
            lua_rawset(L, -3);
            lua_pushstring(L, "delete");
            lua_pushcfunction(L, deleteRecord);
            lua_rawset(L, -3);
        }
        lua_pop(L, 1);
    }
    luaL_getmetatable(L, "CCMutableData");
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        // Buffers made by createWithLua are adopted too, so they need a collector that deletes the
        // right class.
        lua_pushcfunction(L, engine::collectOwned<CCMutableData>);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    installCheckedCast(L);
}
