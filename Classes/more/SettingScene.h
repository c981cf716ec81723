#pragma once

#include "node/Layer.h"

namespace engine {
class RefCounted;
class Scene;
}  // namespace engine

// The settings screen: sound effects, music, push notices, the match
// animation (kept off) and the card effects, one switch each, written to
// the settings store as they are pressed.
class SettingScene : public engine::Layer {
public:
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagAudio = 1003;
    static constexpr int kTagMusic = 1004;
    static constexpr int kTagMessage = 1005;
    static constexpr int kTagAnim = 1006;
    static constexpr int kTagEffects = 1008;
    static constexpr int kTagTab = 1009;

    static engine::Scene* scene();
    static SettingScene* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "SettingScene"; }

    void doMenu(engine::RefCounted* sender);
};
