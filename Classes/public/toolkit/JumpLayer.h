#pragma once

#include <functional>
#include <memory>

#include "node/ColorLayer.h"

namespace engine {
class LuaRuntime;
class Scene;
}

// The scene router. A screen leaves for another main screen by replacing the
// running scene with JumpLayer::scene(code): the logo shows, the textures and
// frames nothing uses any more are freed (the old screen has just gone), and
// the router opens the destination of the code (JumpTable): a native scene,
// or a Lua screen script.
//
// It is also the way back from Lua: while GameApp marks a Lua screen as
// running, the next routing ignores its code, tears the script side down and
// opens the native screen that GameApp's return values name.
class JumpLayer : public engine::ColorLayer {
public:
    static constexpr const char* kLogo = "open_logo.png";

    // GameApp stored ints the router reads and writes.
    static constexpr int kLuaReturnValue = 14;   // 1 challenge, 2 dungeon, 3 ranked, 4 chip robbing
    static constexpr int kCareerMatchValue = 20; // 100: a career match resumes
    static constexpr int kTaskTabValue = 25;
    static constexpr int kCareerMatchResumes = 100;

    static engine::Scene* scene(int code);
    static JumpLayer* create();

    // The runtime each Lua screen runs in, filled at start-up by the script
    // subsystem (its game bindings). Unset: the engine's bindings alone.
    using RuntimeFactory = std::function<std::unique_ptr<engine::LuaRuntime>()>;
    static void setScriptRuntime(RuntimeFactory factory);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    const char* describe() const override { return "JumpLayer"; }

    int iJumpCode = 0;

private:
    void route(int code);
    // Tears the script side down and opens the screen GameApp's return values
    // name. `scriptsAllowed` is false when a script that the return path
    // itself started failed: the hub is then the way out.
    void returnFromLua(bool scriptsAllowed);
    void openReturnDestination(int destination, bool scriptsAllowed);
    void startScript(const char* file, bool inReturn);
    void openScreen(int screen, int careerScreen);
};
