#pragma once

#include "net/records/CardRecords.h"

struct MSG_GAMECARD_INFO;

// A card as a match report carries it, turned into the card record the card
// faces and detail screens are drawn from: what the match card holds, the
// record's defaults for the rest.
class MatchCard {
public:
    static MSG_CARDINFO_RESPONSE cardInfo(const MSG_GAMECARD_INFO& match);
};
