#pragma once

#include "node/Node.h"

namespace engine {

// The root of a screen: sized to the director's window size, anchored in the
// middle, positioned by its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* describe() const override { return "Scene"; }
};

}  // namespace engine
