/*
 * Turns a model id and a colour into a level 1 card record, taking the innate skills from the
 * tables.
 */
#include "public/cards/ModelCard.h"

#include <algorithm>

#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttributeUtils.h"

MSG_CARDINFO_RESPONSE ModelCard::create(int modelId, int colour) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<uint16_t>(modelId);
    card.color = static_cast<uint8_t>(colour);
    card.iLevel = 1;
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(modelId);
    card.iSkNum = std::clamp(skills.iNum, 0, MSG_CARDINFO_RESPONSE::kSkillSlots);
    // All slots are filled whatever iSkNum says, so a slot beyond the count still gets its table
    // id and level 1.
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = static_cast<uint16_t>(skills.skillId[i]);
        card.sk[i] = 1;
    }
    // The record's own start value marks a percentage still to be computed;
    // a model's card has none.
    card.iBuffAdd = 0;
    return card;
}

MSG_CARDINFO_RESPONSE ModelCard::preview(int modelId) {
    return create(modelId, previewColour(modelId));
}

// Any quality other than 1 and 4, an unknown one included, gives colour 2.
int ModelCard::previewColour(int modelId) {
    const int quality = PlayerAttributeUtils::getQualityByModleId(modelId);
    return quality == 1 ? 1 : (quality == 4 ? 3 : 2);
}
