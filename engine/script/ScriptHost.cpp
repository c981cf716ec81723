#include "script/ScriptHost.h"

#include <utility>

#include "script/LuaRuntime.h"

namespace engine {
namespace {

std::unique_ptr<ScriptHost>& instanceSlot() {
    static std::unique_ptr<ScriptHost> instance;
    return instance;
}

}  // namespace

ScriptHost* ScriptHost::getInstance() {
    std::unique_ptr<ScriptHost>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new ScriptHost());
    }
    return slot.get();
}

void ScriptHost::destroyInstance() {
    instanceSlot().reset();
}

void ScriptHost::setRuntime(std::unique_ptr<LuaRuntime> runtime) {
    // The old runtime goes before the new one is visible, so no bound code
    // can reach a half-replaced runtime.
    runtime_.reset();
    runtime_ = std::move(runtime);
}

void ScriptHost::removeRuntime() {
    runtime_.reset();
}

}  // namespace engine
