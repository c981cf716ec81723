#pragma once

class PlayerCardDetailLayer;

// The screen that embeds a card detail panel: a swipe to another lineup
// card replaces the panel, and the screen must follow it.
class PlayerCardDetailOwner {
public:
    virtual ~PlayerCardDetailOwner() = default;
    virtual void setDetailPanel(PlayerCardDetailLayer* panel) = 0;
};
