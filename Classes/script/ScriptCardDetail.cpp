/*
 * Packs a card's separate integers into one array of 22 and passes it to the panel's creators.
 * Nothing is checked or changed on the way, so the order of the array is the whole contract
 * between the script call and the panel. The career form sends three more numbers and two texts
 * beside the array.
 */
#include "script/ScriptCardDetail.h"

#include <string>

#include "public/cards/PlayerCardDetailLayer.h"

PlayerCardDetailLayer* ScriptCardDetail::createWithParaByLua(int cardId, int modelId, int color, int level, int exp,
                                                             int used, int lock, int skillCount, int skill1,
                                                             int skill2, int skill3, int skillLevel1,
                                                             int skillLevel2, int skillLevel3, int tagCount, int tag1,
                                                             int tag2, int tag3, int tag4, int trainer,
                                                             int strengthen, int division) {
    // Position gives each value its meaning: cardId is 0, skillCount 7, tagCount 14 and division
    // 21. If an entry were dropped, the code would still compile, with later values one place
    // early and a zero in the last slot.
    const int values[22] = {cardId,      modelId,     color,       level,    exp,    used,       lock,    skillCount,
                            skill1,      skill2,      skill3,      skillLevel1, skillLevel2, skillLevel3, tagCount,
                            tag1,        tag2,        tag3,        tag4,     trainer, strengthen, division};
    return PlayerCardDetailLayer::createWithParaByLua(values);
}

PlayerCardDetailLayer* ScriptCardDetail::createCareerWithParaByLua(
    int cardId, int modelId, int color, int level, int exp, int used, int lock, int skillCount, int skill1, int skill2,
    int skill3, int skillLevel1, int skillLevel2, int skillLevel3, int tagCount, int tag1, int tag2, int tag3, int tag4,
    int trainer, int strengthen, int division, int freeAttack, int freeDefence, int freeAssist, const char* name,
    const char* number) {
    // Must keep the same order as the array in createWithParaByLua.
    const int values[22] = {cardId,      modelId,     color,       level,    exp,    used,       lock,    skillCount,
                            skill1,      skill2,      skill3,      skillLevel1, skillLevel2, skillLevel3, tagCount,
                            tag1,        tag2,        tag3,        tag4,     trainer, strengthen, division};
    // A null name or number becomes an empty text here, so the creator gets a real string for
    // both.
    return PlayerCardDetailLayer::createCareerWithParaByLua(values, freeAttack, freeDefence, freeAssist,
                                                            name ? name : "", number ? number : "");
}
