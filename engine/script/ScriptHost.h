#pragma once

#include <memory>

namespace engine {

class LuaRuntime;

// Holds the process's script engine. The game creates the engine when it
// first routes to a script screen, registers its bindings, sets it here, and
// bound code finds it through getScriptEngine(). Render thread only.
class ScriptHost {
public:
    static ScriptHost* getInstance();
    // Drops the manager and the engine it holds; tests start clean with it.
    static void destroyInstance();

    // Takes ownership; a previous engine is destroyed first.
    void setScriptEngine(std::unique_ptr<LuaRuntime> engine);
    // The current engine, or null when none is set.
    LuaRuntime* getScriptEngine() const { return engine_.get(); }
    // Destroys the current engine (its handlers go with it).
    void removeScriptEngine();

private:
    ScriptHost() = default;

    std::unique_ptr<LuaRuntime> engine_;
};

}  // namespace engine
