#pragma once

#include <type_traits>

#include "base/RefCounted.h"
#include "script/ScriptWatch.h"

struct lua_State;

namespace engine {

// How long what a script holds stays valid.
//
// A view object (node, texture, action, frame) keeps one reference for
// every handle a script holds to it; the script's collector gives it back.
// So an object a scene let go, or a texture the cache purged, is still
// there for the script that kept it, and goes when the script lets go too.
// Scripts cannot retain or release by hand.
//
// Anything else a script is lent (a record's entries, a record the game
// keeps) is tied to the watch of the object that owns it: when that object
// ends, the handles go empty (see ScriptWatch).
class ScriptHandles {
public:
    // Pushes `pushed` (the object as the bound class `type` sees it) with
    // one reference on `object` held by the handle.
    static void pushRetained(lua_State* L, RefCounted* object, void* pushed, const char* type);
    // Ties the handle at `index` to `watch`.
    static void tie(lua_State* L, int index, ScriptWatch& watch);
    // Ties the handle at `index` to what the handle at `from` is tied to:
    // an entry lives as long as the record it was reached through.
    static void tieLike(lua_State* L, int index, int from);
    // Empties the handle at `index` now and drops it from the handle cache,
    // so the address can be handed out afresh.
    static void empty(lua_State* L, int index);
    // The object of the handle at `index`, which is emptied: for collectors,
    // so nothing the handle handed out still reaches the object.
    static void* take(lua_State* L, int index);
    // Gives every bound view class the collector that returns the handle's
    // reference. Run after each set of bindings is registered.
    static void installReleasers(lua_State* L);

private:
    static void endWatch(ScriptWatch& watch);
    static int releaseOnCollect(lua_State* L);
};

// What the generated bindings push a returned object with: a view object
// is held, anything else is tied like the object it was reached through
// (the stack's first value, when that is a handle).
void pushUnheld(lua_State* L, void* object, const char* type);

template <typename T>
void pushResult(lua_State* L, T* object, const char* type) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of<RefCounted, Plain>::value) {
        Plain* plain = const_cast<Plain*>(object);
        ScriptHandles::pushRetained(L, plain, static_cast<void*>(plain), type);
    } else {
        pushUnheld(L, const_cast<Plain*>(object), type);
    }
}

// A collector for a class the script owns: the arrays it handed out go
// empty with it.
template <typename T>
int collectOwned(lua_State* L) {
    delete static_cast<T*>(ScriptHandles::take(L, 1));
    return 0;
}

// A member of the object at stack index 1 (`rect.origin`): the member's
// handle keeps that object's handle alive and is tied like it.
void pushMember(lua_State* L, void* member, const char* type);

template <typename T>
void pushMember(lua_State* L, T* member, const char* type) {
    pushMember(L, static_cast<void*>(const_cast<std::remove_cv_t<T>*>(member)), type);
}

}  // namespace engine
