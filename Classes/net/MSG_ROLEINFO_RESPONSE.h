#pragma once

#include <cstdint>
#include <string>

#include "net/MSG_BASE.h"

class FrameReader;

// The user's club (reply 11000), kept by GameApp; also the role part of
// another club's view, where only some fields are filled. Values that only
// their screens give a meaning are named by place, iRoleValue1 to 22; where
// a screen has its own name for one, both names reach the same field.
struct MSG_ROLEINFO_RESPONSE : MSG_BASE {
    static constexpr int kStrengthSlots = 4;
    static constexpr int kChallengeSlots = 3;
    static constexpr int kRedSlots = 11;

    void analyze(FrameReader& reader);

    uint8_t iNameLen = 0;
    std::string sName;
    uint32_t iRoleValue1 = 0;  // club experience total
    uint8_t iLevel = 0;
    // One byte on the wire, but energy above 255 (a high VIP maximum, items)
    // must be held: kept wider.
    int32_t iEnergy = 0;
    int32_t iDiamond = 0;
    int32_t iMoney = 0;
    uint32_t iRoleValue2 = 0;
    int32_t iChongzhi = 0;
    uint16_t iLoginDays = 0;
    uint8_t iRoleValue3 = 0;
    uint8_t iRoleValue4 = 0;
    uint16_t iRoleValue5 = 0;  // seconds until the next energy point
    union {
        uint16_t iRoleValue6 = 0;  // energy refills bought
        uint16_t iEnergyBuyCount;
    };
    uint16_t iRoleValue7 = 0;
    uint16_t iRoleValue8 = 0;
    uint8_t iRoleValue9 = 0;
    union {
        uint16_t iRoleValue10 = 0;
        uint16_t iDungeonDay;
    };
    uint8_t iRoleValue11 = 0;
    uint8_t iMonthCardDays = 0;
    uint8_t bMonthCard = 0;
    uint8_t iAutoCount = 0;
    uint32_t iRoleValue12 = 0;
    uint32_t iRoleValue13 = 0;  // equipped title id
    uint16_t iTextLen = 0;
    std::string sText;
    uint16_t iRoleValue14 = 0;
    uint16_t iRoleValue15 = 0;
    uint32_t iRoleValue16 = 0;
    uint16_t iRoleValue17 = 0;
    uint8_t iRoleValue18 = 0;
    uint8_t iThreeGameTimes = 0;
    uint8_t iHaveBuyTimes = 0;
    uint8_t iHaveBuyVip = 0;
    uint8_t iRoleValue19 = 0;
    uint32_t iRoleValue20 = 0;  // not sent for the user's own club
    uint8_t iRoleValue21 = 0;   // not sent for the user's own club
    uint32_t iRoleValue22 = 0;  // another club's view: its career player's card id
    uint32_t iCareerAddNum = 0;
    uint8_t iNowChallenge = 0;
    uint8_t iChampionRingGet1 = 0;
    uint8_t iChampionRingGet2 = 0;
    uint8_t iChampionRingGet3 = 0;
    uint8_t iChampionRingGet4 = 0;
    uint32_t iSkillUpTime1 = 0;
    uint32_t iSkillUpTime2 = 0;
    uint32_t iSkillUpTime3 = 0;
    uint32_t iStrengthTime = 0;
    uint32_t iCareerDoubleTime = 0;
    uint32_t iCareerTagRefreshNum = 0;
    uint8_t iCareerTagUp = 0;
    uint32_t iCareerTagMatchNum = 0;
    uint32_t iCareerTagNextTime = 0;
    uint8_t iCareerModel = 0;
    uint8_t iLen1 = 0;  // entries kept in arrStrengthaPlayer
    uint32_t arrStrengthaPlayer[kStrengthSlots] = {};
    uint8_t iLen2 = 0;  // entries kept in arrChallengeMap
    uint8_t arrChallengeMap[kChallengeSlots] = {};
    uint8_t iCareerHelpStep = 0;
    uint8_t iLen3 = 0;  // entries kept in arrRedList
    uint8_t arrRedList[kRedSlots] = {};
    int32_t iVip = 0;  // not sent: the home screen sets it from iChongzhi
};
