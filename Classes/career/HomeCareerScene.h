#pragma once

#include "node/Layer.h"

namespace engine {
class Scene;
}

// The home screen of career mode, the counterpart of the normal home hub.
class HomeCareerScene : public engine::Layer {
public:
    // The hub layer in its scene.
    static constexpr int kTag = 9999999;

    static engine::Scene* scene();
    static HomeCareerScene* create();

    bool init() override;
    const char* describe() const override { return "HomeCareerScene"; }
};
