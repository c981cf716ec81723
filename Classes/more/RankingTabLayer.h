#pragma once

#include "node/Layer.h"

namespace engine {
class RefCounted;
class Scene;
}  // namespace engine

// The rankings screen: a tab per ranking (clubs, star players, training
// scores) over the list of the chosen one.
class RankingTabLayer : public engine::Layer {
public:
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagList = 1000;
    static constexpr int kTabs = 3;

    static engine::Scene* scene();
    static RankingTabLayer* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "RankingTabLayer"; }

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

    int currentTab() const { return iCurTab; }

private:
    int iCurTab = -1;
};
