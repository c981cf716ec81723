#pragma once

#include <cstdint>

struct MSG_CARDINFO_RESPONSE;

// What the career lineup slot picker tells the screen it was opened over:
// the career hub hears of a saved slot (or a close without one), the career
// player wizard takes the card that is to fill the slot its player leaves.
// The picker finds it on its overlay's parent by a checked cast, so no other
// screen is ever taken for one of them.
class CareerLinePickOwner {
public:
    virtual ~CareerLinePickOwner() = default;
    // Hub mode: `card` now fills `slot` (a record of the cached career card
    // list), or null when the picker was closed without saving.
    virtual void changeLineBack(MSG_CARDINFO_RESPONSE* /*card*/, int /*slot*/) {}
    // Wizard mode: the id of the card picked for the slot.
    virtual void setValue(uint32_t /*cardId*/) {}
};
