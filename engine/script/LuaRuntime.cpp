/*
 * Owns a Lua state, through which the engine runs script text and files and calls functions that
 * scripts define. These calls end in callFunctionOnTop(), which runs them under a traceback
 * handler and turns a Lua error into a log line and a false return. The execute and call methods
 * leave the stack at the height they found, on failure too. Script functions the engine holds on
 * to live in the Lua registry, under ids that handlers_ tracks. If the state could not be created,
 * state_ stays null and these methods return false.
 */
#include "script/LuaRuntime.h"

#include <cstddef>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <tolua++.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "script/ScriptBindings.h"
#include "script/ScriptHandles.h"

namespace engine {
namespace {

// Message handler of every protected call: adds the script's stack trace to
// the error text while the failing frames still exist.
int addTraceback(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        // An error object that is not text (error({}) or error(nil)).
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        lua_replace(L, 1);
    }
    lua_getglobal(L, "debug");
    // Scripts can replace or remove `debug`; the plain message then stays on top and is what the
    // handler returns.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_getfield(L, -1, "traceback");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return 1;
    }
    lua_pushvalue(L, 1);
    // Level 2 leaves out traceback and this handler, so the trace starts at the frame that raised
    // the error.
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// Runs the registration function in protected mode (lua_cpcall hands it
// only a light userdata).
struct BindingCall {
    // Passed by address, since a function pointer need not fit a void*; the struct is a local of
    // addBindings(), which outlasts the protected call.
    LuaRuntime::BindingOpen open;
};

int runBinding(lua_State* L) {
    auto* call = static_cast<BindingCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    call->open(L);
    return 0;
}

int installReleasers(lua_State* L) {
    ScriptHandles::installReleasers(L);
    return 0;
}

// Called through lua_cpcall, because an error raised outside a protected call makes Lua end the
// process.
int openStandard(lua_State* L) {
    luaL_openlibs(L);
    tolua_open(L);
    return 0;
}

// Copies text out, so the result outlives its stack slot; an object is passed on as its bare
// pointer. Tables, functions and other types without a case turn into an empty value.
ScriptValue toValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNUMBER: return ScriptValue::number(lua_tonumber(L, index));
    case LUA_TBOOLEAN: return ScriptValue::boolean(lua_toboolean(L, index) != 0);
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return ScriptValue::string(std::string(text, length));
    }
    case LUA_TUSERDATA: {
        // Bound objects are tolua++ boxes holding the pointer; any other
        // userdata too small to be one is no object.
        if (lua_objlen(L, index) < sizeof(void*)) {
            return ScriptValue();
        }
        void** box = static_cast<void**>(lua_touserdata(L, index));
        return ScriptValue::object(box != nullptr ? *box : nullptr, "");
    }
    case LUA_TLIGHTUSERDATA: return ScriptValue::object(lua_touserdata(L, index), "");
    default: return ScriptValue();
    }
}

// The registry key under which a state knows its runtime.
const char kRuntimeKey[] = "engine.runtime";

}  // namespace

LuaRuntime::LuaRuntime() : self_(std::make_shared<LuaRuntime* const>(this)) {
    state_ = luaL_newstate();
    if (state_ == nullptr) {
        log("lua: cannot create the script runtime (out of memory)");
        return;
    }
    lua_pushlightuserdata(state_, this);
    lua_setfield(state_, LUA_REGISTRYINDEX, kRuntimeKey);
    if (lua_cpcall(state_, openStandard, nullptr) != 0) {
        reportError("opening the standard libraries");
    }
    addBindings(&registerEngineBindings, "engine bindings");
}

LuaRuntime::~LuaRuntime() {
    // Handlers released while the state closes (objects the collector frees)
    // must find the runtime gone, not half-closed.
    self_.reset();
    if (state_ != nullptr) {
        lua_close(state_);
    }
}

bool LuaRuntime::isBoundClass(const std::string& name) const {
    // Registered classes have a metatable in the registry under their name; an unknown name pushes
    // nil. Needs a state.
    luaL_getmetatable(state_, name.c_str());
    bool bound = !lua_isnil(state_, -1);
    lua_pop(state_, 1);
    return bound;
}

LuaRuntime* LuaRuntime::fromState(lua_State* L) {
    if (L == nullptr) return nullptr;
    // Coroutines share the registry of their main state, so a call from one finds the same
    // runtime. A missing entry reads as nil and gives a null pointer.
    lua_getfield(L, LUA_REGISTRYINDEX, kRuntimeKey);
    auto* runtime = static_cast<LuaRuntime*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return runtime;
}

bool LuaRuntime::addBindings(BindingOpen open, const char* what) {
    if (state_ == nullptr || open == nullptr) {
        return false;
    }
    BindingCall call{open};
    // On success lua_cpcall leaves the stack as it was; on failure it pushes the error, which
    // reportError() pops.
    if (lua_cpcall(state_, runBinding, &call) != 0) {
        reportError(what);
        return false;
    }
    // The new classes' handles hold their view objects too.
    if (lua_cpcall(state_, installReleasers, nullptr) != 0) {
        reportError(what);
        return false;
    }
    return true;
}

void LuaRuntime::reportError(const char* what) {
    // Expects the error on top of the stack. The text belongs to Lua, so it is logged before the
    // pop. It can be null after lua_cpcall, where addTraceback does not turn error objects into
    // text.
    const char* message = lua_tostring(state_, -1);
    log("lua: %s: %s", what, message != nullptr ? message : "(no message)");
    lua_pop(state_, 1);
}

// Consumes the function and its arguments. With five values on the stack and two arguments the
// function is at 3: the handler goes in at 3 and moves it to 4, and after the call the one result
// is at 4 and drops to 3 when the handler is removed.
bool LuaRuntime::callFunctionOnTop(int argCount, ScriptValue* result, const char* what) {
    // Stack: ... function args. The message handler goes below the function.
    int base = lua_gettop(state_) - argCount;
    lua_pushcfunction(state_, addTraceback);
    lua_insert(state_, base);
    int status = lua_pcall(state_, argCount, 1, base);
    lua_remove(state_, base);
    if (status != 0) {
        reportError(what);
        if (result != nullptr) {
            *result = ScriptValue();
        }
        return false;
    }
    if (result != nullptr) {
        *result = toValue(state_, -1);
    }
    lua_pop(state_, 1);
    return true;
}

bool LuaRuntime::runLoaded(int loadStatus, const std::string& chunkName) {
    if (loadStatus != 0) {
        reportError(("loading " + chunkName).c_str());
        return false;
    }
    return callFunctionOnTop(0, nullptr, ("running " + chunkName).c_str());
}

bool LuaRuntime::executeString(const std::string& code, const std::string& chunkName) {
    if (state_ == nullptr) {
        return false;
    }
    int top = lua_gettop(state_);
    int status = luaL_loadbuffer(state_, code.data(), code.size(), chunkName.c_str());
    bool ok = runLoaded(status, chunkName);
    lua_settop(state_, top);
    return ok;
}

bool LuaRuntime::executeScriptFile(const std::string& filename) {
    if (state_ == nullptr) {
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    if (filename.empty() || !files->isFileExist(filename)) {
        log("lua: script file not found: %s", filename.c_str());
        return false;
    }
    std::string fullPath = files->resolve(filename);
    FileUtils::Bytes bytes = files->getFileData(fullPath);
    int top = lua_gettop(state_);
    // "@" makes error messages show the file name instead of its text.
    std::string chunkName = "@" + fullPath;
    int status = luaL_loadbuffer(state_, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                 chunkName.c_str());
    bool ok = runLoaded(status, fullPath);
    lua_settop(state_, top);
    return ok;
}

bool LuaRuntime::executeGlobalFunction(const std::string& name, const std::vector<ScriptValue>& args,
                                      ScriptValue* result) {
    if (result != nullptr) {
        *result = ScriptValue();
    }
    if (state_ == nullptr) {
        return false;
    }
    int top = lua_gettop(state_);
    // The four slots beyond the arguments leave room for the function, the message handler and the
    // metatable that isBoundClass() pushes for a moment.
    if (!lua_checkstack(state_, static_cast<int>(args.size()) + 4)) {
        log("lua: %s: too many arguments", name.c_str());
        return false;
    }
    // Only a plain global is found: a name such as a.b is looked up as one key, dot included.
    lua_getglobal(state_, name.c_str());
    if (!lua_isfunction(state_, -1)) {
        log("lua: %s is not a function", name.c_str());
        lua_settop(state_, top);
        return false;
    }
    for (const ScriptValue& arg : args) {
        pushValue(arg);
    }
    bool ok = callFunctionOnTop(static_cast<int>(args.size()), result, name.c_str());
    lua_settop(state_, top);
    return ok;
}

int LuaRuntime::storeHandler(int stackIndex) {
    if (state_ == nullptr || !lua_isfunction(state_, stackIndex)) {
        return 0;
    }
    // luaL_ref pops what it stores, so a copy is pushed and the caller's stack stays as it was.
    // Storing one function twice gives two separate ids.
    lua_pushvalue(state_, stackIndex);
    int ref = luaL_ref(state_, LUA_REGISTRYINDEX);
    if (ref <= 0) {
        return 0;
    }
    handlers_.insert(ref);
    return ref;
}

bool LuaRuntime::hasHandler(int handler) const {
    return handlers_.count(handler) != 0;
}

bool LuaRuntime::pushHandler(int handler) {
    if (state_ == nullptr) {
        return false;
    }
    if (!hasHandler(handler)) {
        // An unknown id still pushes one value, whereas the return above for a missing state
        // pushes none.
        lua_pushnil(state_);
        return false;
    }
    lua_rawgeti(state_, LUA_REGISTRYINDEX, handler);
    return true;
}

void LuaRuntime::removeHandler(int handler) {
    // Releasing a reference twice would put its slot on the free list twice
    // and later hand one slot to two handlers; only live ids are released.
    if (state_ == nullptr || handlers_.erase(handler) == 0) {
        return;
    }
    // Lua may reuse the number for a later handler, so a removed id must not be kept.
    luaL_unref(state_, LUA_REGISTRYINDEX, handler);
}

bool LuaRuntime::callHandler(int handler, const std::vector<ScriptValue>& args, ScriptValue* result) {
    if (result != nullptr) {
        *result = ScriptValue();
    }
    if (state_ == nullptr) {
        return false;
    }
    if (!hasHandler(handler)) {
        log("lua: handler %d is not registered", handler);
        return false;
    }
    int top = lua_gettop(state_);
    if (!lua_checkstack(state_, static_cast<int>(args.size()) + 4)) {
        log("lua: handler %d: too many arguments", handler);
        return false;
    }
    // The function is on the stack from here on, so a handler that removes its own id while
    // running is not collected in mid-call.
    pushHandler(handler);
    for (const ScriptValue& arg : args) {
        pushValue(arg);
    }
    std::string what = "handler " + std::to_string(handler);
    bool ok = callFunctionOnTop(static_cast<int>(args.size()), result, what.c_str());
    lua_settop(state_, top);
    return ok;
}

// Pushes one value for each type, nil included, since callers pass args.size() as the argument
// count.
void LuaRuntime::pushValue(const ScriptValue& value) {
    switch (value.type()) {
    case ScriptValue::Type::Nil: lua_pushnil(state_); break;
    case ScriptValue::Type::Integer:
    case ScriptValue::Type::Number: lua_pushnumber(state_, value.numberValue()); break;
    case ScriptValue::Type::Boolean: lua_pushboolean(state_, value.boolValue() ? 1 : 0); break;
    case ScriptValue::Type::String:
        lua_pushlstring(state_, value.stringValue().data(), value.stringValue().size());
        break;
    case ScriptValue::Type::Object: {
        // tolua++ pushes nothing at all for a type it does not know, which
        // would shift every later argument; check the class first.
        const std::string* type = &value.typeName();
        // The fallback is tried only if the first name is unbound; if neither is known, nil holds
        // the argument's place and the log names the first.
        if (!isBoundClass(*type) && !value.fallbackTypeName().empty()) type = &value.fallbackTypeName();
        if (!isBoundClass(*type)) {
            log("lua: no bound class named %s", value.typeName().c_str());
            lua_pushnil(state_);
        } else if (value.countedValue() != nullptr) {
            ScriptHandles::pushRetained(state_, value.countedValue(), value.objectValue(), type->c_str());
        } else {
            tolua_pushusertype(state_, value.objectValue(), type->c_str());
        }
        break;
    }
    }
}

}  // namespace engine
