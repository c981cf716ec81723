#pragma once

namespace engine {
class Node;
}

// What the screens the skills tab opens over itself (skill-card synthesis,
// skill replacement) ask of it. The tab outlives them: they are its children.
class SkillTabOwner {
public:
    virtual ~SkillTabOwner() = default;
    // The hub's top bar: 0 coins, diamonds and lineup power; 1 coins and diamonds.
    virtual void changeTopShow(int kind) = 0;
    // Refreshes the top bar after gold or diamonds changed.
    virtual void refreshTopInfo() = 0;
    // The skill-card list was dropped: the tab starts empty and reloads it.
    virtual void resetShow() = 0;
    // Where pop-ups over the whole hub go.
    virtual engine::Node* hubNode() = 0;
};
