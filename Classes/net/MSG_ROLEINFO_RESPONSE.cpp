/*
 * Decodes the user's own club into one flat record. The reply carries no field markers, so the
 * position of each value follows from the widths and lengths read before it; adding, dropping or
 * resizing one read shifts everything after it. Texts follow their own length, and the three lists
 * at the end follow their own count.
 */
#include "net/MSG_ROLEINFO_RESPONSE.h"

#include "net/FrameReader.h"
#include "net/RecordRules.h"

void MSG_ROLEINFO_RESPONSE::analyze(FrameReader& reader) {
    iNameLen = reader.u8();
    sName = reader.text(iNameLen);
    iRoleValue1 = reader.u32();
    iLevel = reader.u8();
    iEnergy = reader.u8();
    iDiamond = reader.i32();
    iMoney = reader.i32();
    iRoleValue2 = reader.u32();
    iChongzhi = reader.i32();
    iLoginDays = reader.u16();
    iRoleValue3 = reader.u8();
    iRoleValue4 = reader.u8();
    iRoleValue5 = reader.u16();
    iRoleValue6 = reader.u16();
    iRoleValue7 = reader.u16();
    iRoleValue8 = reader.u16();
    iRoleValue9 = reader.u8();
    iRoleValue10 = reader.u16();
    iRoleValue11 = reader.u8();
    iMonthCardDays = reader.u8();
    bMonthCard = reader.u8();
    iAutoCount = reader.u8();
    iRoleValue12 = reader.u32();
    iRoleValue13 = reader.u32();
    iTextLen = reader.u16();
    sText = reader.text(iTextLen);
    iRoleValue14 = reader.u16();
    iRoleValue15 = reader.u16();
    iRoleValue16 = reader.u32();
    iRoleValue17 = reader.u16();
    iRoleValue18 = reader.u8();
    iThreeGameTimes = reader.u8();
    iHaveBuyTimes = reader.u8();
    iHaveBuyVip = reader.u8();
    iRoleValue19 = reader.u8();
    // These two have no bytes in this reply, so they are cleared without touching the reader; a
    // read here would eat into iRoleValue22.
    iRoleValue20 = 0;
    iRoleValue21 = 0;
    iRoleValue22 = reader.u32();
    iCareerAddNum = reader.u32();
    iNowChallenge = reader.u8();
    iChampionRingGet1 = reader.u8();
    iChampionRingGet2 = reader.u8();
    iChampionRingGet3 = reader.u8();
    iChampionRingGet4 = reader.u8();
    iSkillUpTime1 = reader.u32();
    iSkillUpTime2 = reader.u32();
    iSkillUpTime3 = reader.u32();
    iStrengthTime = reader.u32();
    iCareerDoubleTime = reader.u32();
    iCareerTagRefreshNum = reader.u32();
    iCareerTagUp = reader.u8();
    iCareerTagMatchNum = reader.u32();
    iCareerTagNextTime = reader.u32();
    iCareerModel = reader.u8();
    // The list may be longer than the slots: with a count of 6, all 24 bytes are read, the first 4
    // values are stored and iLen1 becomes 4, so iLen2 still starts at the right byte. The reader
    // method passed in must return exactly the slot type.
    iLen1 = readCapped(reader, arrStrengthaPlayer, &FrameReader::u32);
    iLen2 = readCapped(reader, arrChallengeMap, &FrameReader::u8);
    iCareerHelpStep = reader.u8();
    iLen3 = readCapped(reader, arrRedList, &FrameReader::u8);
    iVip = 0;
}
