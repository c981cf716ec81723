#pragma once

#include <string>

#include "base/Types.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace engine {
class Layer;
class ScrollView;
class Node;
class Sprite;
class TextLabel;
}
class MyMenuItem;
class MyScrollTool;

// The few drawing steps every mode screen repeats: a label or a picture put
// on a parent in one call.
class ModeLayout {
public:
    static constexpr const char* kPlainFont = "Arial-BoldMT";
    // The screen layer's tag in its scene (the host's tag paths start there),
    // and the pager's content inside its view.
    static constexpr int kTagScreen = 10000;
    static constexpr int kTagPages = 1;

    // A new scene holding a new screen of type T (its create()), or an
    // empty scene when the screen cannot be built.
    template <typename T>
    static engine::Scene* sceneWith() {
        engine::Scene* scene = engine::Scene::create();
        if (!scene) return nullptr;
        if (T* layer = T::create()) scene->addChild(layer, 0, kTagScreen);
        return scene;
    }
    // Targeted, swallowing touches at `priority`. Called from init, so the
    // screen registers before its children (the pager, the menus), which
    // are then served first at the same priority.
    static void takeTouches(engine::Layer* screen, int priority);
    // The bottom corners: the back button ("返回", bottom left) and the
    // right button with its caption (bottom right) in `menu`, with their
    // backdrops on the screen; the right one is tagged `backdropTag`.
    struct BottomButtons {
        MyMenuItem* back = nullptr;
        MyMenuItem* right = nullptr;
        engine::Node* rightBackdrop = nullptr;
    };
    static BottomButtons addBottomButtons(engine::Node* screen, engine::Node* menu, engine::RefCounted* target,
                                          engine::MenuHandler handler, int backTag, int rightTag,
                                          const std::string& rightText, int backdropTag, int backdropZ = 0);
    // The horizontal pager of `pages` screen-wide pages, `height` high and
    // centred `belowCentre` under the screen's middle, at the list priority;
    // `tool` gets it, its page width and count.
    static engine::ScrollView* addPager(engine::Node* screen, MyScrollTool* tool, int pages, float height,
                                        float belowCentre, int tag);

    // A label of the plain font (or `font`) at `at`, anchored, coloured.
    static engine::TextLabel* label(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                    const engine::Rgb& colour = engine::Rgb(255, 255, 255),
                                    const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f), const char* font = nullptr,
                                    int z = 0);
    // A picture at `at`; null (and nothing added) when the file is missing.
    static engine::Sprite* picture(engine::Node* parent, const std::string& file, const engine::Vec2& at,
                                   const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f), int z = 0);
    // The backgrounds of the mode screens: "pvp_bg.png" (16-bit) centred and
    // the bottom and top bands.
    static void addBackdrop(engine::Node* screen);
    // Page dots tagged 4000 + i along the bottom, the current one lit (the
    // paging mixin lights them after that).
    static void addPageDots(engine::Node* screen, int pages, int current);
};
