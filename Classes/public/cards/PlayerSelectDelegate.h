#pragma once

struct MSG_CARDINFO_RESPONSE;

// What the single-card picker tells the screen that opened it.
class PlayerSelectDelegate {
public:
    virtual ~PlayerSelectDelegate() = default;
    // The user chose the card at that index of the list the picker was given.
    virtual void doChosePlay(int /*index*/) {}
    // A card preset from outside (the development hubs); the picker never calls it.
    virtual void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* /*card*/) {}
};
