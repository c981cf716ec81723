#pragma once

#include "node/Layer.h"

namespace engine {
class RefCounted;
}  // namespace engine

// A menu screen of tabs along the top over the page of the chosen tab, with
// the close button back to the more screen. The screen says its captions
// and builds the page for a tab; switching, lighting and closing live here.
class MoreTabLayer : public engine::Layer {
public:
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagPage = 1000;
    static constexpr int kTabs = 3;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);

    int currentTab() const { return iCurTab; }

protected:
    // The backdrop, the menu with its close button and one tab a caption,
    // then the first tab opened; call from the screen's init().
    void buildTabs(const char* const (&captions)[kTabs]);
    // The page shown under tag kTagPage while `tab` is chosen; may be null.
    virtual engine::Node* createPage(int tab) = 0;

private:
    int iCurTab = -1;
};
