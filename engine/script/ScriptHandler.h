#pragma once

#include <memory>
#include <vector>

#include "script/ScriptValue.h"

struct lua_State;

namespace engine {

class LuaRuntime;

// One script function that an engine object calls back (a menu item's tap,
// a timer, a call action, a layer's touches). The object keeps the holder
// inside its callback, so the function is released from the runtime when
// the object drops the callback or is destroyed. A holder that outlives its
// runtime does nothing.
class ScriptHandler {
public:
    // The function at `index` of L's stack, or null when that is no function
    // or L belongs to no runtime.
    static std::shared_ptr<ScriptHandler> fromStack(lua_State* L, int index);

    ~ScriptHandler();
    ScriptHandler(const ScriptHandler&) = delete;
    ScriptHandler& operator=(const ScriptHandler&) = delete;

    // False when the runtime is gone or the function failed (the runtime
    // has logged the error).
    bool call(const std::vector<ScriptValue>& args = {}, ScriptValue* result = nullptr) const;
    int id() const { return id_; }

private:
    ScriptHandler(LuaRuntime& runtime, int id);

    std::weak_ptr<LuaRuntime* const> runtime_;
    int id_;
};

}  // namespace engine
