#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The event badge of the hubs: a red dot that pops up with its word ("奖",
// "限", "新") in the button's top right corner, stays two seconds and goes
// again. One run is one cycle; its owner starts the next from `done`.
class BadgeCycle {
public:
    // Replaces the button's dot and word (tags dotTag, wordTag) and runs one
    // cycle; the word fades in over `wordFade` seconds (the hubs differ).
    // `done` (may be empty) runs when the dot's steps end.
    static void run(engine::Node* button, const std::string& word, int dotTag, int wordTag, float wordFade,
                    std::function<void()> done);
};
