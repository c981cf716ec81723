#pragma once

#include <functional>

#include "sprite/Sprite.h"

struct MSG_CARDINFO_LIST;
struct MSG_CARDINFO_RESPONSE;

// The shooter of the shooting game: the club's best attacker as a middle
// card, mirrored, with a ball in hand. A throw runs a fixed sequence of
// moves; the ball leaves the hand part-way (onRelease), and the shooter is
// busy until a new ball is in hand.
class SignPlayerSprite : public engine::Sprite {
public:
    static constexpr int kTagBallInHand = 1000;
    static constexpr int kTagCard = 1001;

    // The line-up card with the highest attack, the first on ties; null for
    // a list without one above 0.
    static const MSG_CARDINFO_RESPONSE* featuredCard(const MSG_CARDINFO_LIST* lineup);

    // `card` may be null: the shooter then has no picture.
    static SignPlayerSprite* spriteWithMsg(const MSG_CARDINFO_RESPONSE* card);
    const char* describe() const override { return "SignPlayerSprite"; }

    void doShoot();
    // A new ball in hand; no longer busy.
    void addBk();
    // The ball in hand goes.
    void delBasket();

    bool isBusy() const { return bBusy; }
    // Called when the ball leaves the hand (the game throws its ball then).
    std::function<void()> onRelease;

private:
    bool initWithMsg(const MSG_CARDINFO_RESPONSE* card);

    bool bBusy = false;
};
