/*
 * Binds a stored script function to the life of a shared holder: fromStack stores it in the
 * runtime, call runs it by id, and the destructor removes it.
 */
#include "script/ScriptHandler.h"

#include "script/LuaRuntime.h"

namespace engine {

std::shared_ptr<ScriptHandler> ScriptHandler::fromStack(lua_State* L, int index) {
    LuaRuntime* runtime = LuaRuntime::fromState(L);
    if (runtime == nullptr) return nullptr;
    int id = runtime->storeHandler(index);
    if (id == 0) return nullptr;
    return std::shared_ptr<ScriptHandler>(new ScriptHandler(*runtime, id));
}

ScriptHandler::ScriptHandler(LuaRuntime& runtime, int id) : runtime_(runtime.liveness()), id_(id) {}

ScriptHandler::~ScriptHandler() {
    if (auto runtime = runtime_.lock()) (*runtime)->removeHandler(id_);
}

bool ScriptHandler::call(const std::vector<ScriptValue>& args, ScriptValue* result) const {
    // The lock fails once the runtime starts to close, so the id is not used.
    auto runtime = runtime_.lock();
    if (!runtime) return false;
    return (*runtime)->callHandler(id_, args, result);
}

}  // namespace engine
