#pragma once

#include "node/Layer.h"

namespace engine {
class RefCounted;
class Scene;
}  // namespace engine

class GameApp;

// The handbooks screen: a tab each for the player, legend and coach books.
class HandbookTabLayer : public engine::Layer {
public:
    static constexpr int kTag = 1111;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagBook = 1000;
    static constexpr int kTabs = 3;

    static engine::Scene* scene();
    static HandbookTabLayer* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "HandbookTabLayer"; }

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

private:
    int iCurTab = -1;
    GameApp* pApp = nullptr;
};
