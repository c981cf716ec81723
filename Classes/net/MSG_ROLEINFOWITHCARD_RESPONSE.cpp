/*
 * Reads another club's view into nested records: part of a role, its cards and, for some 46007
 * replies, a few fields of the career player. The message id decides how the cards are laid out
 * and what follows them.
 */
#include "net/MSG_ROLEINFOWITHCARD_RESPONSE.h"

#include "net/FrameReader.h"

void MSG_ROLEINFOWITHCARD_RESPONSE::analyze(FrameReader& reader) {
    MSG_ROLEINFO_RESPONSE& role = *roleInfo;
    role.iNameLen = reader.u8();
    role.sName = reader.text(role.iNameLen);
    role.iRoleValue1 = reader.u32();
    role.iLevel = reader.u8();
    role.iEnergy = reader.u8();
    role.iDiamond = reader.i32();
    role.iMoney = reader.i32();
    role.iRoleValue2 = reader.u32();
    role.iRoleValue4 = reader.u8();
    iClubValue = reader.u32();
    role.iRoleValue13 = reader.u32();
    role.iRoleValue18 = reader.u8();
    role.iRoleValue20 = reader.u32();
    role.iRoleValue21 = reader.u8();
    role.iRoleValue22 = 0;
    cardList->readCards(reader, id);
    // 46007 does not send the career player's card id, so it is taken from the flagged card; with
    // none flagged it stays 0.
    for (const auto& card : cardList->arrCard) {
        if (card.bCareerCard != 0) role.iRoleValue22 = card.cardId;
    }
    if (id == 46007) {
        bHasCareer = reader.u8();
        if (bHasCareer != 0) {
            careerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
            careerInfo->readLookAndName(reader);
        }
    } else {
        // The sent id replaces whatever the card loop found.
        role.iRoleValue22 = reader.u32();
    }
}
