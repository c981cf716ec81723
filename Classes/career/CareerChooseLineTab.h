#pragma once

#include "node/Layer.h"

class GameApp;

// The framed overlay around the career lineup slot picker: one tab, "阵容",
// sliding in from below over the career hub (mode 0) or the career player
// wizard (mode 1). It takes every touch while it is up.
class CareerChooseLineTab : public engine::Layer {
public:
    static constexpr int kModeHub = 0;
    static constexpr int kModeWizard = 1;
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagClose = 2001;
    static constexpr int kTagContent = 1000;

    // Null for a slot outside 1-5.
    static CareerChooseLineTab* createWithPos(int slot, int mode);
    bool initWithPos(int slot, int mode);
    const char* describe() const override { return "CareerChooseLineTab"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    // Slides down by the window height, then closeOK.
    void slideAway();
    void closeOK();

    int getSlot() const { return slot; }
    int getMode() const { return mode; }

private:
    GameApp* app = nullptr;
    int slot = 1;
    int currentTab = -1;
    int mode = kModeHub;
    bool leaving = false;
};
