#pragma once

#include <memory>

namespace engine {

class LuaEngine;

// Holds the process's script engine. The game creates the engine when it
// first routes to a script screen, registers its bindings, sets it here, and
// bound code finds it through getScriptEngine(). Render thread only.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // Drops the manager and the engine it holds; tests start clean with it.
    static void destroyInstance();

    // Takes ownership; a previous engine is destroyed first.
    void setScriptEngine(std::unique_ptr<LuaEngine> engine);
    // The current engine, or null when none is set.
    LuaEngine* getScriptEngine() const { return engine_.get(); }
    // Destroys the current engine (its handlers go with it).
    void removeScriptEngine();

private:
    ScriptEngineManager() = default;

    std::unique_ptr<LuaEngine> engine_;
};

}  // namespace engine
