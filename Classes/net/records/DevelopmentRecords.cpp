/*
 * Decodes the replies of the development actions from a FrameReader into record fields. Reads run
 * strictly in wire order, so each field's position depends on the width of those before it. Some
 * decoders stop at a non-zero result, others read the same layout whatever the result. Lists go
 * through readList, and the stored count is then taken from the vector, not from the wire.
 */
#include "net/records/DevelopmentRecords.h"

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

void MSG_VALIDATEWITHTITLE_RESPONSE::analyze(FrameReader& reader) {
    ival = reader.u8();
    // Only 44001 drops the text on failure; other ids carry it with any result.
    if (id == 44001 && ival != 0) return;
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_SYNT_FORMULA_RESPONSE::analyze(FrameReader& reader) {
    // No recipe count is sent: the array size fixes it at four. iNum is what readCapped returns
    // for the four slots of arrModel.
    for (auto& formula : arrFormula) {
        formula.iNum = readCapped<&FrameReader::u16>(reader, formula.arrModel);
        formula.iResultModel = reader.u16();
    }
}

void MSG_SYNT_REFRESH_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    modelId = reader.u16();
    color = reader.u8();
    iLevel = reader.u16();
    // Fills the skill and tag fields of this record, which lie between the level and the
    // strengthening byte.
    readSkillsAndTags(reader, *this);
    iStrengthenNum = reader.u8();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_STRENGTH_RESPONSE::analyze(FrameReader& reader) {
    // There is no early return here, so a failure still delivers its text.
    iResult = reader.u8();
    iValue = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_SKILL_REFRESH_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    iToolId = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_CARDSELL_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    // Read once before the branch, so the text starts at the same offset for both cases. For 23008
    // iValue1, and iMoney which shares its storage, stay 0.
    uint32_t value = reader.u32();
    if (id == 23008) {
        iValue2 = value;
    } else {
        iValue1 = value;
    }
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_USETOOLVALIDATE_RESPONSE::analyze(FrameReader& reader) {
    // This result is four bytes wide, unlike the one-byte results of the neighbouring replies;
    // reading a u8 would shift the text.
    iResult = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_USECAREERTOOLVALIDATE_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult == 0) iValue = reader.u32();
}

void MSG_USECAREERTOOL_RESPONSE::analyze(FrameReader& reader) {
    iRet = reader.u8();
    if (iRet == 0) iDoubleTime = reader.i32();
}

void MSG_BUFFTEAM_LIST::analyze(FrameReader& reader) {
    // The smallest team is 13 bytes: two u32s, a flag byte and a u32 player count of 0.
    readList(reader, reader.u32(), MSG_BUFFTEAM_ITEM::kMinWireBytes, arrTeam, [&](MSG_BUFFTEAM_ITEM& team) {
        team.iTeamId = reader.u32();
        team.iTeamLevel = reader.u32();
        team.bFinished = reader.u8();
        // A player is two u32s, hence 8 bytes.
        readList(reader, reader.u32(), 8, team.arrPlayer, [&](MSG_BUFFPLAYER_ITEM& player) {
            player.iModelId = reader.u32();
            player.iLevel = reader.u32();
        });
        // Set inside the callback, once the team's own players have been read.
        team.iNum = static_cast<uint32_t>(team.arrPlayer.size());
    });
    iNum = static_cast<uint32_t>(arrTeam.size());
}

const MSG_BUFFTEAM_ITEM* MSG_BUFFTEAM_LIST::getTeam(int index) const {
    return elementAt(arrTeam, index);
}

void MSG_BUFFTEAM_UP::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult == 0) iLevel = reader.u32();
}

void MSG_BUFFPLAYER_UP::analyze(FrameReader& reader) {
    iResult = reader.u8();
    // A failure ends here, leaving the flags 0 and the text empty.
    if (iResult != 0) return;
    iLevel = reader.u32();
    bTeamFinished = reader.u8();
    bAllFinished = reader.u8();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_CAREER_CREATE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    if (iResult == 0) iValue = reader.u32();
}

void MSG_PLAYEREVALUATION_LIST::analyze(FrameReader& reader) {
    iCoolTime = reader.u32();
    iReviewNum = reader.u16();
    iPraiseNum = reader.u16();
    const size_t count = reader.u16();
    // The 16 bytes are the fixed fields (4 + 2 + 4) plus the length prefixes of two empty texts (4
    // + 2).
    readList(reader, count, MSG_PLAYEREVALUATION_ITEM::kMinWireBytes, arrItem, [&](MSG_PLAYEREVALUATION_ITEM& item) {
        item.iReviewId = reader.u32();
        item.iPraise = reader.u16();
        item.sText = reader.text32();
        item.iTime = reader.u32();
        item.sAuthor = reader.text16();
    });
    iNum = static_cast<uint16_t>(arrItem.size());
}

void MSG_DOEVALUATION_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    iValue = reader.u16();
}

void MSG_PRAISEEVALUATION_RESPONSE::analyze(FrameReader& reader) {
    // The value is read even when the result is a failure.
    iResult = reader.u8();
    iValue = reader.u16();
}

void MSG_GETMYTITLE_LIST::analyze(FrameReader& reader) {
    iChangeNum = reader.u16();
    // The change count comes before the list's own u8 count. An entry takes at least 13 bytes: 4 +
    // 4 + 1 and a u32 text length.
    readList(reader, reader.u8(), MSG_MYTITLE_ITEM::kMinWireBytes, arrTitle, [&](MSG_MYTITLE_ITEM& title) {
        title.bagID = reader.u32();
        title.iTitleId = reader.u32();
        title.iStatus = reader.u8();
        title.requirementNow = reader.text32();
    });
    iNum = static_cast<uint8_t>(arrTitle.size());
}
