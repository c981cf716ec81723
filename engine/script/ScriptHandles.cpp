#include "script/ScriptHandles.h"

#include <algorithm>
#include <initializer_list>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "script/LuaRuntime.h"

namespace engine {
namespace {

// Registry tables, keyed by these addresses (a light key costs no string).
// held:    handle -> the view object it keeps a reference on (weak keys)
// ties:    watch -> the handles tied to it (a weak-keyed set each)
// owners:  handle -> the watch it is tied to (weak keys)
// parents: member handle -> the handle of the object it lies in (weak keys)
char kHeld;
char kTies;
char kOwners;
char kParents;

// Pushes the registry table at `key`, making it (with `mode` as its weak
// mode, or strong for null) the first time.
void pushTable(lua_State* L, const void* key, const char* mode) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (mode != nullptr) {
        lua_newtable(L);
        lua_pushstring(L, mode);
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void** boxAt(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(void*)) return nullptr;
    return static_cast<void**>(lua_touserdata(L, index));
}

int absolute(lua_State* L, int index) { return index < 0 ? lua_gettop(L) + 1 + index : index; }

// table[key at keyIndex] = value on top (popped). The table is on top below
// the value.
void setFor(lua_State* L, int keyIndex) {
    lua_pushvalue(L, keyIndex);
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

}  // namespace

void ScriptHandles::pushRetained(lua_State* L, RefCounted* object, void* pushed, const char* type) {
    if (object == nullptr || pushed == nullptr) {
        lua_pushnil(L);
        return;
    }
    tolua_pushusertype(L, pushed, type);
    if (lua_type(L, -1) != LUA_TUSERDATA) return;
    int box = lua_gettop(L);
    pushTable(L, &kHeld, "k");
    lua_pushvalue(L, box);
    lua_rawget(L, -2);
    bool held = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!held) {
        // One reference per handle; the handle is the one cached for this
        // address, so scripts holding it many times hold it once.
        object->retain();
        lua_pushlightuserdata(L, object);
        setFor(L, box);
    }
    lua_pop(L, 1);
}

int ScriptHandles::releaseOnCollect(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA) return 0;
    lua_pushvalue(L, 1);
    lua_rawget(L, lua_upvalueindex(1));
    auto* object = static_cast<RefCounted*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (object == nullptr) return 0;
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    lua_rawset(L, lua_upvalueindex(1));
    object->release();
    return 0;
}

void ScriptHandles::installReleasers(lua_State* L) {
    pushTable(L, &kHeld, "k");
    lua_pushcclosure(L, releaseOnCollect, 1);
    int releaser = lua_gettop(L);
    auto install = [&](int metatable) {
        lua_pushstring(L, "__gc");
        lua_pushvalue(L, releaser);
        lua_rawset(L, metatable);
    };
    for (const char* root : {"RefCounted", "const RefCounted"}) {
        luaL_getmetatable(L, root);
        if (lua_istable(L, -1)) install(lua_gettop(L));
        lua_pop(L, 1);
    }
    // Every class that derives from it, the game's included.
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_istable(L, -1) && lua_istable(L, -2)) {
                lua_getfield(L, -1, "RefCounted");
                bool counted = lua_toboolean(L, -1) != 0;
                lua_pop(L, 1);
                if (counted) install(lua_gettop(L) - 1);
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
}

void ScriptHandles::tie(lua_State* L, int index, ScriptWatch& watch) {
    index = absolute(L, index);
    void** box = boxAt(L, index);
    if (box == nullptr || *box == nullptr) return;
    LuaRuntime* runtime = LuaRuntime::fromState(L);
    if (runtime == nullptr) return;

    pushTable(L, &kTies, nullptr);
    lua_pushlightuserdata(L, &watch);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, &watch);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_pushboolean(L, 1);
    setFor(L, index);
    lua_pop(L, 2);

    pushTable(L, &kOwners, "k");
    lua_pushlightuserdata(L, &watch);
    setFor(L, index);
    lua_pop(L, 1);

    auto& runtimes = watch.m_runtimes;
    runtimes.erase(std::remove_if(runtimes.begin(), runtimes.end(),
                                  [](const std::weak_ptr<LuaRuntime* const>& r) { return r.expired(); }),
                   runtimes.end());
    bool known = std::any_of(runtimes.begin(), runtimes.end(), [runtime](const std::weak_ptr<LuaRuntime* const>& r) {
        auto live = r.lock();
        return live && *live == runtime;
    });
    if (!known) runtimes.push_back(runtime->liveness());
    watch.m_end = &ScriptHandles::endWatch;
}

void ScriptHandles::tieLike(lua_State* L, int index, int from) {
    index = absolute(L, index);
    from = absolute(L, from);
    if (boxAt(L, index) == nullptr || boxAt(L, from) == nullptr) return;
    pushTable(L, &kOwners, "k");
    lua_pushvalue(L, from);
    lua_rawget(L, -2);
    auto* watch = static_cast<ScriptWatch*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    // A watch still in the table is alive: its end removes its handles'
    // entries, and the handle at `from` was checked by the caller.
    if (watch != nullptr) tie(L, index, *watch);
}

void ScriptHandles::empty(lua_State* L, int index) {
    index = absolute(L, index);
    void** box = boxAt(L, index);
    if (box == nullptr || *box == nullptr) return;
    void* object = *box;
    // The cache that maps an address to its one handle: the class's own,
    // or the shared one.
    bool found = false;
    if (lua_getmetatable(L, index)) {
        lua_getfield(L, -1, "tolua_ubox");
        found = lua_istable(L, -1);
        if (!found) lua_pop(L, 2);
        else lua_remove(L, -2);
    }
    if (!found) lua_getfield(L, LUA_REGISTRYINDEX, "tolua_ubox");
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        lua_rawget(L, -2);
        bool cached = lua_rawequal(L, -1, index) != 0;
        lua_pop(L, 1);
        if (cached) {
            lua_pushlightuserdata(L, object);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 1);
    *box = nullptr;
    // An array field a script read is a table of its own that points at the
    // object; the handle keeps it among its own fields. Cut it loose too.
    lua_getfenv(L, index);
    if (lua_istable(L, -1) && !lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_istable(L, -1)) {
                lua_pushstring(L, ".self");
                lua_rawget(L, -2);
                bool array = lua_islightuserdata(L, -1);
                lua_pop(L, 1);
                if (array) {
                    lua_pushstring(L, ".self");
                    lua_pushnil(L);
                    lua_rawset(L, -3);
                }
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

void* ScriptHandles::take(lua_State* L, int index) {
    void** box = boxAt(L, index);
    if (box == nullptr) return nullptr;
    void* object = *box;
    empty(L, index);
    return object;
}

void ScriptHandles::endWatch(ScriptWatch& watch) {
    std::vector<std::weak_ptr<LuaRuntime* const>> runtimes;
    runtimes.swap(watch.m_runtimes);
    watch.m_end = nullptr;
    for (const auto& weak : runtimes) {
        auto live = weak.lock();
        if (!live) continue;
        lua_State* L = (*live)->getLuaState();
        if (L == nullptr || !lua_checkstack(L, 8)) continue;
        int top = lua_gettop(L);
        pushTable(L, &kTies, nullptr);
        lua_pushlightuserdata(L, &watch);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            int handles = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, handles) != 0) {
                lua_pop(L, 1);
                empty(L, -1);
            }
            lua_pushlightuserdata(L, &watch);
            lua_pushnil(L);
            lua_rawset(L, handles - 1);
        }
        lua_settop(L, top);
    }
}

void pushUnheld(lua_State* L, void* object, const char* type) {
    tolua_pushusertype(L, object, type);
    if (object != nullptr && lua_type(L, 1) == LUA_TUSERDATA) ScriptHandles::tieLike(L, -1, 1);
}

void pushMember(lua_State* L, void* member, const char* type) {
    tolua_pushusertype(L, member, type);
    if (member == nullptr || lua_type(L, -1) != LUA_TUSERDATA || lua_type(L, 1) != LUA_TUSERDATA) return;
    int box = lua_gettop(L);
    pushTable(L, &kParents, "k");
    lua_pushvalue(L, 1);
    setFor(L, box);
    lua_pop(L, 1);
    ScriptHandles::tieLike(L, box, 1);
}

}  // namespace engine
