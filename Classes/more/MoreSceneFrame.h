#pragma once

#include "menu/MenuItem.h"

namespace engine {
class Layer;
class Menu;
class Node;
class Scene;
struct Vec2;
}  // namespace engine

class MyMenuItem;
class MyScrollTool;

// The chrome the menu screens share: the scene that holds a screen layer
// over the logo and slides it up from below, the full-window backdrop, the
// framed panel and the close button. Static helpers only.
class MoreSceneFrame {
public:
    MoreSceneFrame() = delete;

    static constexpr const char* kLogo = "open_logo.png";
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kBounceSeconds = 0.1f;
    static constexpr float kBounce = 30;

    // A scene with the logo centred and `layer` (may be null) under `tag`,
    // started one window height below and sliding into place.
    static engine::Scene* sceneWith(engine::Layer* layer, int tag);
    // Starts `node` one window height down and moves it up with the bounce.
    static void slideFromBelow(engine::Node* node);
    // "player_bg.png", opaque in 16 bits, hanging from the top of the window.
    static void addBackdrop(engine::Node* layer);
    // "dialog_bg1.png" at the window centre, 50 down; null without the file.
    static engine::Node* addPanel(engine::Node* layer, int tag = -1);
    // A menu at the origin (tag 1001) holding the close button (tag 1002)
    // against the right edge; returns the menu.
    static engine::Menu* addMenuWithClose(engine::Node* layer, engine::RefCounted* target,
                                          engine::MenuHandler handler);
    // A tab button hanging at its slot i along the top left, tagged i.
    static MyMenuItem* addTab(engine::Menu* menu, int i, const char* caption, engine::RefCounted* target,
                              engine::MenuHandler handler);
    // Lights tab `tab` of the first `tabs` buttons in the menu under tag
    // 1001 and dims the others; missing buttons are passed over.
    static void markTab(engine::Node* layer, int tabs, int tab);
    // The menu screens sit at the blocker priority so nothing under them
    // answers; a page inside a screen takes its touches without swallowing
    // them so the screen's menu still sees them.
    static void takeTouches(engine::Layer* layer, bool swallow);
    // The horizontal pager a book or the mail list turns, pages `pageWidth`
    // wide and `height` high, its lower left at `at`, under `tag`; it
    // reports to `tool`, which keeps it as its view.
    static void addPager(engine::Node* layer, MyScrollTool* tool, int pageWidth, float height, const engine::Vec2& at,
                         int tag);
};
