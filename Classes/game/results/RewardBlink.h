#pragma once

namespace engine {
class Node;
}

// The sparkle the reward layers blink over the screen, twice a second: each
// at one of three places around the top, never twice running at the same.
class RewardBlink {
public:
    // `lastPlace` is the layer's memory of where the previous one went.
    static void add(engine::Node* layer, int& lastPlace);
};
