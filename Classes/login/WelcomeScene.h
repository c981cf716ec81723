#pragma once

#include "node/Layer.h"

namespace engine {
class Scene;
}

// The splash screen: the logo for one second, then the login scene.
class WelcomeScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static WelcomeScene* create();

    bool init() override;
    const char* describe() const override { return "WelcomeScene"; }
    void goToLogin();

    // How long the logo stays, in seconds.
    static constexpr float kLogoSeconds = 1.0f;

private:
    void logoShown(float dt);
};
