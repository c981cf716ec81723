#pragma once

#include "login/LoginDialogFrame.h"
#include "node/ColorLayer.h"

// The announcement dialog of the login screen: the host shows its web page
// over the panel while the dialog is on stage. It swallows every touch, so
// nothing under it reacts; its close button removes it.
class CCNoticeLayer : public engine::ColorLayer {
public:
    static constexpr int kTagPanel = logindialog::kTagPanel;
    static constexpr int kTagMenu = logindialog::kTagMenu;
    static constexpr int kTagClose = 1000;

    static CCNoticeLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "CCNoticeLayer"; }

    void doMenu(engine::RefCounted* sender);
};
