#pragma once

// Replies of the game modes besides the match report: the challenge map,
// league, ladder, dungeon, shooting mini-game, career statistics and the
// career store. Values named only by place (iValueN) belong to the screens
// that read them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

// 41001: the challenge map's club progress, kept by GameApp. Star byte n - 1
// belongs to club n; clubs beyond the count stay 255.
struct MSG_TEAMLIST_RESPONSE : MSG_BASE {
    static constexpr int kClubSlots = 300;
    static constexpr uint8_t kNotOpened = 255;

    MSG_TEAMLIST_RESPONSE();
    void analyze(FrameReader& reader);

    uint16_t iNum = 0;  // clubs opened; at most kClubSlots
    uint8_t arrStar[kClubSlots];
};

// The five awards of one automatic match.
struct MSG_ALLTEAMINFO_ITEM {
    uint32_t iAward1 = 0;  // club experience total after the match
    uint32_t iAward2 = 0;  // coin total after the match
    uint32_t iAward3 = 0;  // item
    uint32_t iAward4 = 0;  // card model or fragment
    uint32_t iAward5 = 0;  // skill card
};

// 41002 (a short reply carries only a failure result).
struct MSG_ALLTEAMINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // always arrTeam.size()
    std::vector<MSG_ALLTEAMINFO_ITEM> arrTeam;
    uint16_t iTextLen = 0;
    std::string sText;
};

// 11006.
struct MSG_ADDAUTOMATCH_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iDiamond = 0;    // diamonds now
    uint32_t iAutoCount = 0;  // automatic matches now left
    uint16_t iTextLen = 0;
    std::string sText;
};

// 44000: the league's state.
struct MSG_LEGGAME_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint16_t iSeason = 0;
    uint8_t bStage = 0;
    uint8_t bJoined = 0;
    uint8_t bSigned = 0;
    uint16_t iGroup = 0;
    uint8_t bLeague = 0;
    uint8_t bRound = 0;
    uint8_t bHasLast = 0;
    uint32_t iLastMatchId = 0;
    uint32_t iLastTeamId1 = 0;
    std::string sLastTeam1;
    uint16_t iLastScore1 = 0;
    uint32_t iLastTeamId2 = 0;
    std::string sLastTeam2;
    uint16_t iLastScore2 = 0;
    uint32_t iNextTime = 0;
    uint32_t iNextTeamId1 = 0;
    std::string sNextTeam1;
    uint8_t bNextLogo1 = 0;
    uint32_t iNextTeamId2 = 0;
    std::string sNextTeam2;
    uint8_t bNextLogo2 = 0;
    uint8_t bReward = 0;
    uint32_t iRewardId = 0;
    uint16_t iRewardSeason = 0;
    uint8_t bRewardLeague = 0;
    uint8_t bRewardRank = 0;
    uint16_t iRewardPrestige = 0;
    uint32_t iPrestige = 0;  // the league prestige balance
    uint32_t iSignTime = 0;
};

struct MSG_LEGRANK_ITEM {
    uint8_t bRank = 0;
    uint32_t iTeamId = 0;
    std::string sTeamName;
    uint8_t bWin = 0;
    uint8_t bLose = 0;
    uint8_t bStreak = 0;
    int32_t iNetScore = 0;  // sent as u16; above 60000 it stands for value - 65536
};

// 44003: exactly eight entries (a shorter frame leaves the rest zero).
struct MSG_LEGRANK_LIST : MSG_BASE {
    static constexpr int kEntries = 8;
    void analyze(FrameReader& reader);

    MSG_LEGRANK_ITEM arrRank[kEntries];
};

// One pairing of two sides.
struct MSG_LEGTEAM_ITEM {
    void decode(FrameReader& reader);

    uint32_t iTeamId1 = 0;
    std::string sTeamName1;
    uint8_t bLogo1 = 0;
    uint32_t iTeamId2 = 0;
    std::string sTeamName2;
    uint8_t bLogo2 = 0;
};

// One pairing with its score; the match id comes first on the wire.
struct MSG_LEGTEAMSCORE_ITEM {
    static constexpr size_t kMinWireBytes = 20;
    void decode(FrameReader& reader);

    uint32_t iMatchId = 0;
    uint32_t iTeamId1 = 0;
    std::string sTeamName1;
    uint16_t iScore1 = 0;
    uint32_t iTeamId2 = 0;
    std::string sTeamName2;
    uint16_t iScore2 = 0;
};

// 44004: exactly four results, then exactly four pairings.
struct MSG_LEGRESULT_INFO : MSG_BASE {
    static constexpr int kEntries = 4;
    void analyze(FrameReader& reader);

    MSG_LEGTEAMSCORE_ITEM arrScore[kEntries];
    MSG_LEGTEAM_ITEM arrTeam[kEntries];
};

// 44005.
struct MSG_LEGHIS_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // always arrScore.size()
    std::vector<MSG_LEGTEAMSCORE_ITEM> arrScore;
};

struct MSG_PVP_ITEM {
    uint32_t iRank = 0;
    uint32_t iClubId = 0;
    uint32_t iPower = 0;
    uint8_t iLogo = 0;
    std::string sName;
    uint32_t iBoxId = 0;
    uint8_t iValue1 = 0;
    uint16_t iBoxTime = 0;  // seconds
    uint8_t bDouble = 0;
};

// 43000.
struct MSG_PVP_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_PVP_ITEM> arrItem;
};

struct MSG_PVP_HISTORY_ITEM {
    uint32_t iRecordId = 0;
    std::string sName1;
    uint16_t iScore1 = 0;
    std::string sName2;
    uint16_t iScore2 = 0;
    uint32_t iTime = 0;  // seconds since 1970
    uint8_t iMoved = 0;  // places moved
};

// 43003.
struct MSG_PVP_HISTORY_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_PVP_HISTORY_ITEM> arrItem;
};

struct MSG_DUNGEON_ITEM {
    uint8_t bRemain = 0;   // challenges left today
    uint8_t bCardNum = 0;  // always arrCardId.size()
    std::vector<uint16_t> arrCardId;
};

// 45000: the dungeon levels.
struct MSG_DUNGEON_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_DUNGEON_ITEM> arrItem;
};

// 40001.
struct MSG_RECVSINGLE_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint16_t iMoney = 0;  // coins won
    uint16_t iTextLen = 0;
    std::string sText;
};

// 40002.
struct MSG_INT16_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint16_t iMoney = 0;  // coins won
    uint16_t iTextLen = 0;
    std::string sText;
};

// 46023 (national) and 55040 (own server): the career statistics.
struct MSG_CAREER_MATCHCOUNT : MSG_BASE {
    static constexpr int kStats = 5;
    void analyze(FrameReader& reader);

    uint8_t iNameLen = 0;
    std::string sName;
    uint8_t iColor = 0;
    uint32_t iCareerTime = 0;  // 55040 only
    uint16_t iHitRate = 0;     // tenths of a percent
    uint16_t arrAverage[kStats] = {};  // per game, in tenths
    uint8_t arrHigh[kStats] = {};
    uint32_t arrTotal[kStats] = {};
};

struct MSG_STORECAREER_ITEM {
    static constexpr int kTagSlots = 4;
    static constexpr size_t kMinWireBytes = 24;

    uint8_t iSlotId = 0;
    uint8_t bOnSale = 0;
    uint8_t iValue1 = 0;
    uint32_t iModelId = 0;
    uint8_t iColor = 0;
    uint16_t iLevel = 0;
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint8_t sk[3] = {};
    uint32_t iGoldPrice = 0;  // 0: not for gold
    uint32_t iDiamondPrice = 0;
    uint8_t iDiscount = 0;
};

// 55045: the career market.
struct MSG_STORECAREER_LIST : MSG_BASE {
    void analyze(FrameReader& reader) { readList(reader); }
    void readList(FrameReader& reader);

    uint16_t iRefreshNum = 0;  // refreshes made today
    uint32_t iRenewTime = 0;   // seconds until the market renews itself
    uint8_t iNum = 0;          // always arrItem.size()
    std::vector<MSG_STORECAREER_ITEM> arrItem;
};

// 55046 (a short reply carries only a failure result): a paid refresh and
// the new market, which belongs to this record.
struct MSG_STORECAREER_REFRASH : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iDiamond = 0;  // diamonds charged
    std::unique_ptr<MSG_STORECAREER_LIST> storeList = std::make_unique<MSG_STORECAREER_LIST>();
};

// 55047.
struct MSG_STORECAREER_BUY : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iGold = 0;     // charged
    uint32_t iDiamond = 0;  // charged
};
