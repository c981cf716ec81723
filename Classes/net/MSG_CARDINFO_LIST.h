#pragma once

#include <cstdint>
#include <vector>

#include "net/MSG_BASE.h"
#include "net/MSG_CARDINFO_RESPONSE.h"

class FrameReader;

// A list of cards (replies 11001, 20000, 55036), also nested in club views.
// Screens refer to cards by their index; a pointer to a card stays valid as
// long as the list lives.
struct MSG_CARDINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    // The u16 count and the cards, each decoded with `msgId`.
    void readCards(FrameReader& reader, uint16_t msgId);

    MSG_CARDINFO_RESPONSE* getCard(int index);
    const MSG_CARDINFO_RESPONSE* getCard(int index) const;
    // The first card of the career player's own models, or none.
    MSG_CARDINFO_RESPONSE* getCareerCard();

    uint16_t iNum = 0;  // always arrCard.size()
    std::vector<MSG_CARDINFO_RESPONSE> arrCard;
};

// The trainer cards (reply 23000) with the two team tactics chosen.
struct MSG_TRAINER_LIST : MSG_CARDINFO_LIST {
    void analyze(FrameReader& reader) { analyzeTrainer(reader); }
    void analyzeTrainer(FrameReader& reader);

    uint16_t iAttackTacticId = 0;
    uint8_t iAttackTacticLv = 0;
    uint32_t iAttackTacticOwner = 0;  // card id of the trainer who owns it
    uint16_t iDefendTacticId = 0;
    uint8_t iDefendTacticLv = 0;
    uint32_t iDefendTacticOwner = 0;
};
