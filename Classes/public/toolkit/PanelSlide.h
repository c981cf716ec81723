#pragma once

#include <functional>

namespace engine {
class Node;
}

// Panels opened inside a screen slide in from the right: the panel sits one
// window width to the right of its owner, and the owner moves left by a
// window width in 0.3 s under an invisible touch blocker; closing moves it
// back, waits a moment and then runs what removes the panel.
class PanelSlide {
public:
    PanelSlide() = delete;

    static constexpr float kSeconds = 0.3f;
    static constexpr float kPause = 0.03f;

    // Moves the panel's parent into view; `arrived` (may be empty) runs once
    // the move ends and the blocker is gone.
    static void slideIn(engine::Node* panel, std::function<void()> arrived = {});
    // Moves it back under a blocker tagged `blockerTag` (one already there is
    // used), waits `pause`, then removes the blocker and runs `gone`.
    static void slideOut(engine::Node* panel, int blockerTag, std::function<void()> gone, float pause = kPause);
    // The same under a blocker of its own, the move after `wait`; `gone`
    // runs before the blocker goes.
    static void slideBack(engine::Node* panel, std::function<void()> gone, float wait = 0);
};
