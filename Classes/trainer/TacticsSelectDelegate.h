#pragma once

#include <vector>

#include "public/tables/TacticsInfo.h"

struct MSG_CARDINFO_RESPONSE;

// The owner's side of the tactic picker: the picker fills the buffer with
// every tactic it lists, of both kinds, and reports the chosen one by its
// index there.
class TacticsSelectDelegate {
public:
    virtual ~TacticsSelectDelegate() = default;
    virtual void doChoseTacticsBack(int /*index*/) {}
    // A card handed over from outside; the picker never calls it.
    virtual void doChoseTacticsByMsg(MSG_CARDINFO_RESPONSE* /*card*/) {}

    // The listed tactics in listing order, owners set. It holds as many as
    // the coaches bring (the head coach's six, one per assistant), so a long
    // trainer list never writes past it.
    std::vector<TrainerSkillDetail> arrTactics;
};
