#pragma once

#include <memory>

namespace engine {

class LuaRuntime;

// Holds the process's script runtime. The game creates the runtime when it
// first routes to a script screen, registers its bindings, sets it here, and
// bound code finds it through getRuntime(). Render thread only.
class ScriptHost {
public:
    static ScriptHost* getInstance();
    // Drops the host and the runtime it holds; tests start clean with it.
    static void destroyInstance();

    // Takes ownership; a previous runtime is destroyed first.
    void setRuntime(std::unique_ptr<LuaRuntime> runtime);
    // The current runtime, or null when none is set.
    LuaRuntime* getRuntime() const { return runtime_.get(); }
    // Destroys the current runtime (its handlers go with it).
    void removeRuntime();

private:
    ScriptHost() = default;

    std::unique_ptr<LuaRuntime> runtime_;
};

}  // namespace engine
