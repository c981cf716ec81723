/*
 * Decodes one card whose layout depends on the message id. The reads must keep the wire order: one
 * field too many or too few shifts everything after it, including the next cards of a list.
 */
#include "net/MSG_CARDINFO_RESPONSE.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

namespace {

bool expIsNumber(uint16_t msgId) {
    return msgId == 23000 || msgId == 41006 || msgId == 46007;
}

bool hasDivisionUse(uint16_t msgId) {
    return msgId == 20000 || msgId == 41006 || msgId == 55036;
}

bool hasBuffAdd(uint16_t msgId) {
    return msgId == 11001 || msgId == 11002 || msgId == 46007 || msgId == 55036 || msgId == 55039;
}

bool isCareerList(uint16_t msgId) {
    return msgId == 55036 || msgId == 55039;
}

}  // namespace

void MSG_CARDINFO_RESPONSE::decode(FrameReader& reader, uint16_t msgId) {
    const bool trainer = msgId == 23000;
    cardId = reader.u32();
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u16();
    // Three replies send the experience as a u32; the others send it as decimal text behind a
    // one-byte length.
    exp = expIsNumber(msgId) ? static_cast<double>(reader.u32()) : parseDecimal(reader.text8());
    bUsed = reader.u8();
    bLock = reader.u8();
    if (trainer) {
        for (auto& level : sk) level = reader.u8();
        for (auto& tactic : arrTacticId) tactic = reader.u16();
        for (auto& level : arrTacticLv) level = reader.u8();
        iStrengthenNum = reader.u8();
    } else {
        readSkillsAndTags(reader, *this);
        iStrengthenNum = reader.u8();
        // After the strengthen count, 55036 carries both extras (5 bytes), 11001 only the buffs
        // (4) and 20000 only the division use (1).
        if (hasDivisionUse(msgId)) iDivisionUse = reader.u8();
        if (hasBuffAdd(msgId)) {
            iBuffAdd = reader.u16();
            iBuffAdd2 = reader.u16();
        }
    }
    iSkNum = countNonZero(skId, kSkillSlots);  // 0 for a trainer
    // From here on nothing is read; these fields are derived or start at fixed values.
    iModel = 0;
    iCareerUsed = isCareerList(msgId) ? bUsed : 0;
    bCareerCard = (!trainer && isCareerCardModel(modelId)) ? 1 : 0;
    bShowInList = 1;
    bHasAddList = 0;
    bSelect = 0;
}
