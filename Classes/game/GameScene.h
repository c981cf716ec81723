#pragma once

#include "game/GameClass.h"

namespace engine {
class Scene;
}

// The full-court replay scene.
class GameScene : public GameClass {
public:
    static constexpr int kSceneTag = 5555;

    // `sender`: the MatchIntro that opened the match. Callers replace the
    // running scene with the result.
    static engine::Scene* scene(void* sender);
    const char* describe() const override { return "GameScene"; }

    bool initWithSender(void* sender) override;
};
