#pragma once

#include <functional>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The result panels' row of three star slots: each star earned drops into
// its slot half a second after the one before, shows itself, rings and
// sparkles; `shake` is the result layer's own panel shake, run as it lands.
class ResultStars {
public:
    static void add(engine::Sprite* board, int stars, float particleDelay, const std::function<void()>& shake);
    static void show(engine::Node* star);
    static void shake(engine::Node* board);
    static void ring();
    static void sparkle(engine::Node* star);
};
