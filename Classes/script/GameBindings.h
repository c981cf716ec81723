#pragma once

namespace engine {
class LuaRuntime;
}

// Registers every game package (the request road, the application object,
// the design tables and the screens scripts create) into a script runtime
// that already has the engine's bindings. Call it once per runtime, before
// the first script runs; false when a package failed to register (the
// runtime has logged why and stays usable).
class GameBindings {
public:
    static bool registerInto(engine::LuaRuntime& runtime);
};

// The same, as the one function the script start calls.
bool registerGameBindings(engine::LuaRuntime& runtime);
