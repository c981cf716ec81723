#pragma once

#include "career/CareerCardBagOwner.h"
#include "node/Layer.h"

namespace engine {
class Scene;
}
class GameApp;

// The career card library's frame: one tab, "卡库", a top bar with the
// club's coins, and the close button back to the career hub. It takes every
// touch while it is up; its content registers without swallowing.
class CareerCardBagTabLayer : public engine::Layer, public CareerCardBagOwner {
public:
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagClose = 2001;
    static constexpr int kTagContent = 1000;
    static constexpr int kTagLayer = 10000;

    // The scene over the logo, the frame sliding up from below.
    static engine::Scene* scene();
    static CareerCardBagTabLayer* create();
    bool init() override;
    const char* describe() const override { return "CareerCardBagTabLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    void chgTopInfo() override;

private:
    GameApp* app = nullptr;
    int currentTab = -1;
    int tabCount = 1;
};
