#pragma once

// What the card detail screen may ask of the career hub it was opened over.
// The hub implements it; the screen offers the actions only when its parent
// does, so no other screen is ever taken for the hub.
class CareerHubDelegate {
public:
    virtual ~CareerHubDelegate() = default;
    // Opens the hub's lineup slot picker for the career card.
    virtual void showChooseLine() = 0;
    // Redraws the hub's career figure (after a career move).
    virtual void showCareerPlayer() = 0;
};
