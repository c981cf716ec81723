#pragma once

#include <string>

#include "base/Types.h"
#include "node/Node.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

// What the result layers build their panel from: the layer claims every
// touch, the panel picture sits in the middle of the window, and pictures
// and rewards are placed by the centre of what holds them.
class ResultPanel {
public:
    // Registered on entering the stage, before the layer's buttons, which
    // are therefore served first at the same priority.
    static void claimTouches(engine::Layer& layer);
    // The panel `picture` (an empty sprite when it is missing), centred in
    // the window, as `layer`'s child `tag`.
    static engine::Sprite* add(engine::Node& layer, const char* picture, int tag);
    static engine::Sprite* addPicture(engine::Node* parent, const std::string& file, const engine::Vec2& at, int z = 0,
                                      int tag = engine::kInvalidTag);
    static engine::Vec2 centreOf(const engine::Node* node);
};
