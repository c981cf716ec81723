#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

// One card, a player's or a trainer's. Not a reply by itself: card lists and
// club views hold cards by value. The wire layout depends on the reply that
// carries the card, hence `decode` with the message id.
struct MSG_CARDINFO_RESPONSE {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;
    static constexpr int kTacticSlots = 3;
    // The least one card takes on the wire, for bounding list allocations.
    static constexpr size_t kMinWireBytes = 23;

    // A card made by a screen: the client defaults, everything else 0.
    MSG_CARDINFO_RESPONSE() = default;

    void decode(FrameReader& reader, uint16_t msgId);

    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    double exp = 0;
    uint8_t bUsed = 0;  // line-up position: 1-5 starters, 6+ bench, 0 none
    uint8_t bLock = 0;
    int32_t iSkNum = 0;  // non-zero entries of skId
    uint16_t skId[kSkillSlots] = {};
    uint8_t sk[kSkillSlots] = {};
    uint16_t arrTacticId[kTacticSlots] = {};  // trainer cards only
    uint8_t arrTacticLv[kTacticSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId (at most kTagSlots)
    uint8_t tagId[kTagSlots] = {};
    int32_t iModel = 0;  // 0 a player card, 1 a trainer card
    uint8_t iStrengthenNum = 0;
    uint8_t iDivisionUse = 0;
    uint16_t iBuffAdd = 10000;  // team-training percentage; 10000 until known
    uint16_t iBuffAdd2 = 0;     // team-training level
    int32_t iCareerUsed = 0;
    int32_t bCareerCard = 0;  // the career player's own card (models 3001-3005)
    int32_t bShowInList = 1;
    int32_t bHasAddList = 0;
    int32_t bSelect = 0;
};

// The career player's own card models.
inline bool isCareerCardModel(uint16_t modelId) {
    return modelId >= 3001 && modelId <= 3005;
}
// The team wildcards, which no line-up or development takes.
inline bool isTeamWildcardModel(int modelId) {
    return modelId >= 11000 && modelId <= 13999;
}

class FrameReader;

// A list of cards (replies 11001, 20000, 55036), also nested in club views.
// Screens refer to cards by their index; a pointer to a card stays valid as
// long as the list lives.
struct MSG_CARDINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    // The u16 count and the cards, each decoded with `msgId`.
    void readCards(FrameReader& reader, uint16_t msgId);

    MSG_CARDINFO_RESPONSE* getCard(int index);
    const MSG_CARDINFO_RESPONSE* getCard(int index) const;
    // The first card of the career player's own models, or none.
    MSG_CARDINFO_RESPONSE* getCareerCard();

    uint16_t iNum = 0;  // always arrCard.size()
    std::vector<MSG_CARDINFO_RESPONSE> arrCard;
};

// The trainer cards (reply 23000) with the two team tactics chosen.
struct MSG_TRAINER_LIST : MSG_CARDINFO_LIST {
    void analyze(FrameReader& reader) { analyzeTrainer(reader); }
    void analyzeTrainer(FrameReader& reader);

    uint16_t iAttackTacticId = 0;
    uint8_t iAttackTacticLv = 0;
    uint32_t iAttackTacticOwner = 0;  // card id of the trainer who owns it
    uint16_t iDefendTacticId = 0;
    uint8_t iDefendTacticLv = 0;
    uint32_t iDefendTacticOwner = 0;
};

class FrameReader;

// The club's career player (reply 20018), kept by GameApp; also nested in
// the club views. A card id of 0 means there is none: nothing else is sent.
struct MSG_CAREERPLAYER_INFO : MSG_BASE {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;

    void analyze(FrameReader& reader) { readPlayer(reader); }
    // The whole player, from cardId to sName.
    void readPlayer(FrameReader& reader);
    // Only the free points, the look and the name (another server's club).
    void readLookAndName(FrameReader& reader);

    bool isEmpty() const { return cardId == 0; }

    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    double exp = 0;
    uint8_t bUsed = 0;
    uint8_t iPlayerValue1 = 0;
    int32_t iSkNum = 0;
    uint16_t skId[kSkillSlots] = {};
    uint8_t sk[kSkillSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint8_t iDivisionUse = 0;
    uint16_t iFreeatt = 0;
    uint16_t iFreedef = 0;
    uint16_t iFreeass = 0;
    uint16_t iLookLen = 0;
    std::string sLook;  // "{n,n,...}": 13 numbers
    uint8_t iNameLen = 0;
    std::string sName;
};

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
    // Not sent either: the automatic matches bought today, counted by the
    // client from 0 for each role record it receives.
    uint16_t iAutoBuyCount = 0;
    // Not sent in 11000 either: the career player's special training runs
    // (cleared when the server reports its end), and the byte and the word
    // the career experience refresh (55015) delivers.
    uint8_t iSpecialTraining = 0;
    uint8_t iCareerExpByte = 0;
    uint32_t iCareerExpWord = 0;
};

class FrameReader;

// A club's career view (reply 55039). The nested records belong to this one.
struct MSG_CAREER_ROLEINFO : MSG_BASE {
    void analyze(FrameReader& reader);

    std::unique_ptr<MSG_CAREERPLAYER_INFO> careerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
    uint8_t iCareerValue1 = 0;
    std::unique_ptr<MSG_CARDINFO_LIST> cardList = std::make_unique<MSG_CARDINFO_LIST>();
    uint32_t iCareerValue2 = 0;
    uint8_t iCareerValue3 = 0;  // league tier
    uint8_t iCareerValue4 = 0;  // VIP level
};

class FrameReader;

// Another club's view: 11002 a club of this server, 46007 one of another
// server. The nested records belong to this one.
struct MSG_ROLEINFOWITHCARD_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    std::unique_ptr<MSG_ROLEINFO_RESPONSE> roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    uint32_t iClubValue = 0;  // the club's strength
    std::unique_ptr<MSG_CARDINFO_LIST> cardList = std::make_unique<MSG_CARDINFO_LIST>();
    uint8_t bHasCareer = 0;  // 46007 only
    // 46007 with bHasCareer set: only the free points, look and name.
    std::unique_ptr<MSG_CAREERPLAYER_INFO> careerInfo;
};

class FrameReader;

// One three-a-side team with its cards, tasks and awards.
struct MSG_THREETEAMINFO_RESPONSE {
    static constexpr int kTaskSlots = 3;
    static constexpr size_t kMinWireBytes = 25;

    void decode(FrameReader& reader, uint16_t msgId);
    MSG_CARDINFO_RESPONSE* getCard(int index);

    uint32_t TeamId = 0;
    uint8_t Teamcolor = 0;
    uint8_t iCardNum = 0;  // always arrCard.size()
    std::vector<MSG_CARDINFO_RESPONSE> arrCard;
    uint8_t iTaskNum = 0;  // ids kept in TaskId
    uint16_t TaskId[kTaskSlots] = {};
    uint32_t MoneyNum = 0;
    uint32_t iAwardId1 = 0;
    uint16_t iAwardMinNum = 0;
    uint16_t iAwardMaxNum = 0;
    uint32_t iAwardId2 = 0;
    uint16_t iAwardNum = 0;
};

// The three-a-side team list (reply 41006), cached as arrThreeTeam.
struct MSG_THREETEAMINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    MSG_THREETEAMINFO_RESPONSE* getTeam(int index);

    uint8_t iNum = 0;  // always arrTeam.size()
    std::vector<MSG_THREETEAMINFO_RESPONSE> arrTeam;
};

class FrameReader;

// One item stack of a bag list.
struct MSG_TOOLINFO_RESPONSE {
    uint32_t bagId = 0;  // sent only in 55034
    uint32_t toolId = 0;
    uint16_t toolNum = 0;  // screens lower it in place after a local change
};

// An item, skill-card, fragment or career-item list (replies 22000, 55034).
struct MSG_TOOLINFO_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    MSG_TOOLINFO_RESPONSE* getTool(int index);

    uint16_t iNum = 0;  // always arrTool.size()
    std::vector<MSG_TOOLINFO_RESPONSE> arrTool;
    // The fragment tab's display order, one index per entry (the decoder
    // sizes it to the list, in list order).
    std::vector<int32_t> arrSortIndex;
    uint8_t bSorted = 0;
};
