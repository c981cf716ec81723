/*
 * Copies a match card field by field into a default-built card record, so fields not assigned here
 * keep that record's defaults.
 */
#include "game/replay/MatchCard.h"

#include "net/records/MatchRecords.h"

MSG_CARDINFO_RESPONSE MatchCard::cardInfo(const MSG_GAMECARD_INFO& match) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = match.modelId;
    card.color = match.color;
    card.iLevel = match.iLevel;
    card.iSkNum = 0;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = match.skId[i];
        card.sk[i] = match.sk[i];
        // Counts filled slots without closing gaps: ids 0 and 9 in the first two slots add 1, and
        // the skill stays at index 1.
        if (match.skId[i] != 0) ++card.iSkNum;
    }
    card.tag = match.tag;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kTagSlots; ++i) card.tagId[i] = match.tagId[i];
    card.iStrengthenNum = match.iStrengthenNum;
    card.iBuffAdd = match.iGameValue1;
    card.iBuffAdd2 = match.iGameValue2;
    return card;
}
