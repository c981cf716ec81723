#pragma once

#include "node/ColorLayer.h"

class PauseDelegate;

// The shooting game's pause menu: a dim layer that takes every touch, with
// "自动训练" and "继续". A press removes the layer, then tells the delegate.
class PauseLayer : public engine::ColorLayer {
public:
    static constexpr int kTagAuto = 1000;
    static constexpr int kTagGoOn = 1001;
    static constexpr int kTagMenu = 1002;
    static constexpr int kPriority = -128;

    static PauseLayer* create();
    bool init() override;
    const char* describe() const override { return "PauseLayer"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void doMenu(engine::RefCounted* sender);

    // Not owned: the game that opened the menu.
    PauseDelegate* pDelegate = nullptr;
};
