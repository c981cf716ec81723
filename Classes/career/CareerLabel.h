#pragma once

#include <string>

#include "base/Types.h"
#include "node/Node.h"

namespace engine {
class TextLabel;
}

// The career screens' captions and values: a label at a point of its
// parent, anchored where the layout says. Null when the label cannot be made.
class CareerLabel {
public:
    CareerLabel() = delete;

    static engine::TextLabel* add(engine::Node* on, const std::string& text, const char* font, float size,
                                  const engine::Vec2& at, const engine::Vec2& anchor, int tag = engine::kInvalidTag,
                                  int z = 1);
};
