#pragma once

#include <string>

#include "base/Types.h"

namespace engine {
class Node;
class Sprite;
class TextLabel;
}

// The few drawing steps every mode screen repeats: a label or a picture put
// on a parent in one call.
class ModeLayout {
public:
    static constexpr const char* kPlainFont = "Arial-BoldMT";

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
