#pragma once

#include <string>

#include "base/Retained.h"
#include "sprite/Sprite.h"

namespace engine {
class Action;
}

// A two-sided card that shows its back until openCard turns it over: the
// back turns edge-on about the vertical axis in half the time and hides,
// then the front, shown edge-on, turns the rest of the way.
class CardSprite : public engine::Sprite {
public:
    static CardSprite* create(const std::string& front, const std::string& back, float duration);
    bool initWithSides(const std::string& front, const std::string& back, float duration);
    const char* describe() const override { return "CardSprite"; }

    void openCard();

    engine::Sprite* getFront() const { return front_; }
    engine::Sprite* getBack() const { return back_; }

private:
    engine::Sprite* front_ = nullptr;  // children: the node tree owns them
    engine::Sprite* back_ = nullptr;
    // Prepared at creation, run by openCard.
    engine::Retained<engine::Action> frontTurn_;
    engine::Retained<engine::Action> backTurn_;
};
