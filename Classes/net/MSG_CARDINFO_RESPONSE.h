#pragma once

#include <cstddef>
#include <cstdint>

class FrameReader;

// One card, a player's or a trainer's. Not a reply by itself: card lists and
// club views hold cards by value. The wire layout depends on the reply that
// carries the card, hence `decode` with the message id.
struct MSG_CARDINFO_RESPONSE {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;
    static constexpr int kTacticSlots = 3;
    // The least one card takes on the wire, for bounding list allocations.
    static constexpr size_t kMinWireBytes = 23;

    // A card made by a screen: the client defaults, everything else 0.
    MSG_CARDINFO_RESPONSE() = default;

    void decode(FrameReader& reader, uint16_t msgId);

    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    double exp = 0;
    uint8_t bUsed = 0;  // line-up position: 1-5 starters, 6+ bench, 0 none
    uint8_t bLock = 0;
    int32_t iSkNum = 0;  // non-zero entries of skId
    uint16_t skId[kSkillSlots] = {};
    uint8_t sk[kSkillSlots] = {};
    uint16_t arrTacticId[kTacticSlots] = {};  // trainer cards only
    uint8_t arrTacticLv[kTacticSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId (at most kTagSlots)
    uint8_t tagId[kTagSlots] = {};
    int32_t iModel = 0;  // 0 a player card, 1 a trainer card
    uint8_t iStrengthenNum = 0;
    uint8_t iDivisionUse = 0;
    uint16_t iBuffAdd = 10000;  // team-training percentage; 10000 until known
    uint16_t iBuffAdd2 = 0;     // team-training level
    int32_t iCareerUsed = 0;
    int32_t bCareerCard = 0;  // the career player's own card (models 3001-3005)
    int32_t bShowInList = 1;
    int32_t bHasAddList = 0;
    int32_t bSelect = 0;
};

// The career player's own card models.
inline bool isCareerCardModel(uint16_t modelId) {
    return modelId >= 3001 && modelId <= 3005;
}
