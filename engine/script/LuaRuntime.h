#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/ScriptValue.h"

struct lua_State;

namespace engine {

// The process's script runtime: one Lua state with the engine's bindings
// registered, plus whatever bindings the game adds before its first script.
//
// Script errors (syntax, runtime, a missing file, a handler that is gone)
// never escape as a crash or an exception: each gives one log line starting
// with "lua:" and a false result, and the Lua stack is left as it was.
// Everything here runs on the render thread.
class LuaRuntime {
public:
    // A binding registration function, as tolua++ generates them
    // (tolua_<package>_open).
    using BindingOpen = int (*)(lua_State*);

    LuaRuntime();
    ~LuaRuntime();
    LuaRuntime(const LuaRuntime&) = delete;
    LuaRuntime& operator=(const LuaRuntime&) = delete;

    lua_State* getLuaState() const { return state_; }

    // Registers more bindings into this runtime (protected: a failing
    // registration is reported and leaves the runtime usable).
    bool addBindings(BindingOpen open, const char* what);

    // Runs a chunk of script text; `chunkName` names it in error messages.
    bool executeString(const std::string& code, const std::string& chunkName = "string");
    // Finds the file through the file utilities' search paths and runs it.
    bool executeScriptFile(const std::string& filename);
    // Calls a global function by name with the arguments.
    bool executeGlobalFunction(const std::string& name, const std::vector<ScriptValue>& args = {},
                               ScriptValue* result = nullptr);

    // Script function handlers, kept by reference in the Lua registry so
    // they live as long as the game holds the id. A handler id is never 0;
    // 0 means "no handler" everywhere.
    // Takes the function at `stackIndex` of this runtime's stack (the stack
    // itself is not changed); 0 when that value is not a function.
    int storeHandler(int stackIndex);
    // Pushes the handler's function, or nil for an unknown id; true when a
    // function was pushed.
    bool pushHandler(int handler);
    void removeHandler(int handler);
    bool hasHandler(int handler) const;
    // Calls the handler with the arguments. The first value it returns goes to
    // `result` when given (nil when it returned nothing).
    bool callHandler(int handler, const std::vector<ScriptValue>& args = {}, ScriptValue* result = nullptr);

    // Pushes one value the way handler arguments are pushed (for bindings).
    void pushValue(const ScriptValue& value);

    // Expires when this runtime starts to close: holders of handler ids
    // (ScriptHandler) check it before they touch the runtime again.
    std::weak_ptr<LuaRuntime* const> liveness() const { return self_; }
    // The runtime that owns this Lua state, or null (for bindings).
    static LuaRuntime* fromState(lua_State* L);

private:
    bool callFunctionOnTop(int argCount, ScriptValue* result, const char* what);
    bool runLoaded(int loadStatus, const std::string& chunkName);
    bool isBoundClass(const std::string& name) const;
    void reportError(const char* what);

    lua_State* state_ = nullptr;
    std::set<int> handlers_;
    std::shared_ptr<LuaRuntime* const> self_;
};

}  // namespace engine
