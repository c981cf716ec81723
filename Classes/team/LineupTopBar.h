#pragma once

namespace engine {
class Node;
}

// The black strip across the top of the line-up screens (tag 9001 on the
// editor's parent): the power, and on the five-a-side page the salary
// against the cap, red when it is above. Added once, refilled on each draw.
class LineupTopBar {
public:
    static constexpr int kTag = 9001;
    static constexpr int kZ = 50;

    LineupTopBar() = delete;
    static void draw(engine::Node* parent, int power, int salary, int salaryCap, bool withSalary);
};
