#include "script/ScriptEngineManager.h"

#include <utility>

#include "script/LuaEngine.h"

namespace engine {
namespace {

std::unique_ptr<ScriptEngineManager>& instanceSlot() {
    static std::unique_ptr<ScriptEngineManager> instance;
    return instance;
}

}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    std::unique_ptr<ScriptEngineManager>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new ScriptEngineManager());
    }
    return slot.get();
}

void ScriptEngineManager::destroyInstance() {
    instanceSlot().reset();
}

void ScriptEngineManager::setScriptEngine(std::unique_ptr<LuaEngine> engine) {
    // The old runtime goes before the new one is visible, so no bound code
    // can reach a half-replaced engine.
    engine_.reset();
    engine_ = std::move(engine);
}

void ScriptEngineManager::removeScriptEngine() {
    engine_.reset();
}

}  // namespace engine
