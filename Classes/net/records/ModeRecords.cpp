/*
 * Decodes the game modes' replies by pulling fields off a FrameReader in the order they sit on the
 * wire. Every read moves the reader on, so the order of statements is the format, and moving or
 * dropping one shifts all that follow. Counted lists go through readList, which gets the count,
 * the bytes an entry needs at least and a lambda that fills one entry. The stored count is then
 * taken from the vector, not from the wire, so the two agree.
 */
#include "net/records/ModeRecords.h"

#include <algorithm>

#include "net/FrameReader.h"
#include "net/records/RecordRules.h"

// arrStar has no initializer of its own, so this fill is what marks clubs the reply leaves out as
// not opened.
MSG_TEAMLIST_RESPONSE::MSG_TEAMLIST_RESPONSE() {
    std::fill(std::begin(arrStar), std::end(arrStar), kNotOpened);
}

// Only as many bytes as arrStar holds are copied, and the surplus is skipped so the reader still
// ends behind the list: a count of 310 stores 300 and skips 10. Entries past the count aren't
// touched, so decoding again into the same record keeps their earlier values.
void MSG_TEAMLIST_RESPONSE::analyze(FrameReader& reader) {
    uint16_t count = reader.u16();
    iNum = std::min<uint16_t>(count, kClubSlots);
    reader.bytes(arrStar, iNum);
    reader.skip(count - iNum);
}

void MSG_ALLTEAMINFO_LIST::analyze(FrameReader& reader) {
    // 20 is the size of the five u32 below; a field added to the lambda must raise it.
    readList(reader, reader.u8(), 20, arrTeam, [&](MSG_ALLTEAMINFO_ITEM& team) {
        team.iAward1 = reader.u32();
        team.iAward2 = reader.u32();
        team.iAward3 = reader.u32();
        team.iAward4 = reader.u32();
        team.iAward5 = reader.u32();
    });
    iNum = static_cast<uint8_t>(arrTeam.size());
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_ADDAUTOMATCH_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    iDiamond = reader.u32();
    iAutoCount = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_LEGGAME_RESPONSE::analyze(FrameReader& reader) {
    iSeason = reader.u16();
    bStage = reader.u8();
    bJoined = reader.u8();
    bSigned = reader.u8();
    iGroup = reader.u16();
    bLeague = reader.u8();
    bRound = reader.u8();
    // This flag gates nothing here: the last match, next match and reward fields are read whatever
    // the flags say.
    bHasLast = reader.u8();
    iLastMatchId = reader.u32();
    iLastTeamId1 = reader.u32();
    sLastTeam1 = reader.text16();
    iLastScore1 = reader.u16();
    iLastTeamId2 = reader.u32();
    sLastTeam2 = reader.text16();
    iLastScore2 = reader.u16();
    iNextTime = reader.u32();
    iNextTeamId1 = reader.u32();
    sNextTeam1 = reader.text16();
    bNextLogo1 = reader.u8();
    iNextTeamId2 = reader.u32();
    sNextTeam2 = reader.text16();
    bNextLogo2 = reader.u8();
    bReward = reader.u8();
    iRewardId = reader.u32();
    iRewardSeason = reader.u16();
    bRewardLeague = reader.u8();
    bRewardRank = reader.u8();
    iRewardPrestige = reader.u16();
    iPrestige = reader.u32();
    iSignTime = reader.u32();
}

void MSG_LEGRANK_LIST::analyze(FrameReader& reader) {
    for (auto& rank : arrRank) {
        rank.bRank = reader.u8();
        rank.iTeamId = reader.u32();
        rank.sTeamName = reader.text16();
        rank.bWin = reader.u8();
        rank.bLose = reader.u8();
        rank.bStreak = reader.u8();
        uint16_t score = reader.u16();
        // Restores negative scores: 65535 becomes -1 and 60001 becomes -5535, while 60000 stays
        // positive.
        rank.iNetScore = score > 60000 ? static_cast<int32_t>(score) - 65536 : score;
    }
}

void MSG_LEGTEAM_ITEM::decode(FrameReader& reader) {
    iTeamId1 = reader.u32();
    sTeamName1 = reader.text16();
    bLogo1 = reader.u8();
    iTeamId2 = reader.u32();
    sTeamName2 = reader.text16();
    bLogo2 = reader.u8();
}

void MSG_LEGTEAMSCORE_ITEM::decode(FrameReader& reader) {
    iMatchId = reader.u32();
    iTeamId1 = reader.u32();
    sTeamName1 = reader.text16();
    iScore1 = reader.u16();
    iTeamId2 = reader.u32();
    sTeamName2 = reader.text16();
    iScore2 = reader.u16();
}

// No counts are sent, so the array sizes alone decide how much is read, and changing kEntries
// changes the expected layout.
void MSG_LEGRESULT_INFO::analyze(FrameReader& reader) {
    for (auto& score : arrScore) score.decode(reader);
    for (auto& team : arrTeam) team.decode(reader);
}

void MSG_LEGHIS_LIST::analyze(FrameReader& reader) {
    readList(reader, reader.u8(), MSG_LEGTEAMSCORE_ITEM::kMinWireBytes, arrScore,
             [&](MSG_LEGTEAMSCORE_ITEM& score) { score.decode(reader); });
    iNum = static_cast<uint8_t>(arrScore.size());
}

void MSG_PVP_LIST::analyze(FrameReader& reader) {
    // 23 is the entry with an empty name: 21 bytes of numbers plus the two-byte length of sName.
    readList(reader, reader.u8(), 23, arrItem, [&](MSG_PVP_ITEM& item) {
        item.iRank = reader.u32();
        item.iClubId = reader.u32();
        item.iPower = reader.u32();
        item.iLogo = reader.u8();
        item.sName = reader.text16();
        item.iBoxId = reader.u32();
        item.iValue1 = reader.u8();
        item.iBoxTime = reader.u16();
        item.bDouble = reader.u8();
    });
    iNum = static_cast<uint8_t>(arrItem.size());
}

void MSG_PVP_HISTORY_LIST::analyze(FrameReader& reader) {
    // 17 counts 13 bytes of numbers and two empty names of two bytes each.
    readList(reader, reader.u8(), 17, arrItem, [&](MSG_PVP_HISTORY_ITEM& item) {
        item.iRecordId = reader.u32();
        item.sName1 = reader.text16();
        item.iScore1 = reader.u16();
        item.sName2 = reader.text16();
        item.iScore2 = reader.u16();
        item.iTime = reader.u32();
        item.iMoved = reader.u8();
    });
    iNum = static_cast<uint8_t>(arrItem.size());
}

void MSG_DUNGEON_RESPONSE::analyze(FrameReader& reader) {
    // The outer minimum of 2 is the remaining-challenges byte and the card count, for a level
    // without cards; the inner 2 is one u16 card. A level with two cards takes 6 bytes.
    readList(reader, reader.u8(), 2, arrItem, [&](MSG_DUNGEON_ITEM& item) {
        item.bRemain = reader.u8();
        readList(reader, reader.u8(), 2, item.arrCardId, [&](uint16_t& card) { card = reader.u16(); });
        item.bCardNum = static_cast<uint8_t>(item.arrCardId.size());
    });
    iNum = static_cast<uint8_t>(arrItem.size());
}

void MSG_RECVSINGLE_RESPONSE::analyze(FrameReader& reader) {
    iResult = reader.u8();
    iMoney = reader.u16();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_INT16_RESPONSE::analyze(FrameReader& reader) {
    iMoney = reader.u16();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
}

void MSG_CAREER_MATCHCOUNT::analyze(FrameReader& reader) {
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
    iColor = reader.u8();
    // Needs id set before the call. The other reply lacks this field, and reading it there would
    // shift everything from iHitRate on by four bytes.
    iCareerTime = id == 55040 ? reader.u32() : 0;
    iHitRate = reader.u16();
    for (auto& average : arrAverage) average = reader.u16();
    for (auto& high : arrHigh) high = reader.u8();
    for (auto& total : arrTotal) total = reader.u32();
}

// Shared by the plain market reply and the paid refresh. This name hides the free readList inside
// the class, hence the :: on the call below.
void MSG_STORECAREER_LIST::readList(FrameReader& reader) {
    iRefreshNum = reader.u16();
    iRenewTime = reader.u32();
    ::readList(reader, reader.u8(), MSG_STORECAREER_ITEM::kMinWireBytes, arrItem, [&](MSG_STORECAREER_ITEM& item) {
        item.iSlotId = reader.u8();
        item.bOnSale = reader.u8();
        item.iValue1 = reader.u8();
        item.iModelId = reader.u32();
        item.iColor = reader.u8();
        item.iLevel = reader.u16();
        item.tag = readCapped<&FrameReader::u8>(reader, item.tagId);
        item.iStrengthenNum = reader.u8();
        for (auto& level : item.sk) level = reader.u8();
        item.iGoldPrice = reader.u32();
        item.iDiamondPrice = reader.u32();
        item.iDiscount = reader.u8();
    });
    iNum = static_cast<uint8_t>(arrItem.size());
}

void MSG_STORECAREER_REFRASH::analyze(FrameReader& reader) {
    iResult = reader.u8();
    iDiamond = reader.u32();
    // The market follows in the same frame, so the list goes on with this reader where iDiamond
    // ended. Only its body is read; its own head fields aren't filled here.
    storeList->readList(reader);
}

void MSG_STORECAREER_BUY::analyze(FrameReader& reader) {
    iResult = reader.u8();
    // A refused purchase stops here and leaves both charges as they were, 0 in a new record.
    if (iResult != 0) return;
    iGold = reader.u32();
    iDiamond = reader.u32();
}
