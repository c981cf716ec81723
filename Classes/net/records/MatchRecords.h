#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

// One substitution, stored as sent: the court position that leaves (1-5;
// 1-3 three-a-side), the bench position that comes on (6-10; 4-10
// three-a-side), and 0 (swap) or the court position of a rotation (ignored
// three-a-side). The replay indexes its position maps with these, so a value
// outside those ranges leaves bValid false and the replay refuses it.
struct MSG_TURNINFO {
    uint8_t offPos = 0;
    uint8_t onPos = 0;
    uint8_t onPosTo = 0;
    bool bValid = false;
};

// One possession. Player numbers come one-based on the wire and are stored
// zero-based (a 0 becomes 255: nobody). bValid is false when a number, the
// attacking side or a substitution lies outside what the replay can index.
// With C players a side on court (5, or 3 in the two-period three-a-side
// reports): attacker 0..C-1, passer the same or 255, defender C..2C-1, help
// defender the same or 255, rebounder 0..2C-1 or 255, side 0 or 1.
struct MSG_GAMEINFO_RESPONSE {
    static constexpr int kTurnSlots = 3;
    static constexpr uint8_t kNobody = 255;
    // How the possession ended (iResult).
    static constexpr uint8_t kResultMade = 0;
    static constexpr uint8_t kResultMissed = 1;
    static constexpr uint8_t kResultBlocked = 2;
    static constexpr uint8_t kResultPasserStolen = 3;    // the pass to the passer
    static constexpr uint8_t kResultAttackerStolen = 4;  // the pass to the attacker
    // Its kind (iPlayType): a set play, a quick attack, a second attack
    // after an offensive rebound.
    static constexpr uint8_t kKindNormal = 0;
    static constexpr uint8_t kKindQuick = 1;
    static constexpr uint8_t kKindSecond = 2;
    // The attack mode (iPlayArg2) of a three-point shot.
    static constexpr uint8_t kModeThreePointer = 29;
    static constexpr size_t kMinWireBytes = 14;

    // `courtSize`: players a side on court, 5 or 3.
    void decode(FrameReader& reader, int courtSize);

    uint16_t iTime = 0;
    uint8_t iAttackSide = 0;
    uint8_t iPlayType = 0;
    uint8_t iPlayArg1 = 0;
    uint8_t iPlayArg2 = 0;
    uint8_t arrPlayer[4] = {};  // attacker, passer, defender, help defender
    uint8_t iResult = 0;
    uint8_t iExtraPlayer = 0;
    uint8_t iAwayTurnNum = 0;  // entries kept in arrAwayTurn
    MSG_TURNINFO arrAwayTurn[kTurnSlots];
    uint8_t iHomeTurnNum = 0;  // entries kept in arrHomeTurn
    MSG_TURNINFO arrHomeTurn[kTurnSlots];
    // The counts as the server sent them (the kept ones stop at kTurnSlots):
    // the box score reports a list that was longer than the replay can show.
    uint8_t iAwayTurnSent = 0;
    uint8_t iHomeTurnSent = 0;
    uint8_t iClientFlag = 0;  // set by the match scene
    bool bValid = false;
};

// One period: its possessions in order.
struct MSG_GAMEINFO_RESPONSE_MATTER {
    uint8_t iNum = 0;  // always arrGameInfo.size()
    std::vector<MSG_GAMEINFO_RESPONSE> arrGameInfo;
};

// One player of a match.
struct MSG_GAMECARD_INFO {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;
    static constexpr size_t kMinWireBytes = 32;

    void decode(FrameReader& reader);

    uint32_t cardId = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint8_t iLevel = 0;
    int32_t iSkNum = 0;
    uint16_t skId[kSkillSlots] = {};
    uint8_t sk[kSkillSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint16_t iGameValue1 = 0;  // team-training percentage
    uint16_t iGameValue2 = 0;  // team-training level
    uint8_t iNameLen = 0;
    std::string sName;
    uint16_t iLookLen = 0;
    std::string sLook;
    uint16_t iGameValue3 = 0;  // a career player's free attribute values
    uint16_t iGameValue4 = 0;
    uint16_t iGameValue5 = 0;
};

// A match report: both teams (away first, drawn on the left; home second)
// and the play-by-play of every period, then the awards by reply id.
struct MSG_GAMEINFO_RESPONSE_LIST : MSG_BASE {
    // A team's box score has ten rows: positions 1-5 on court, 6-10 bench.
    static constexpr int kTeamCardSlots = 10;
    static constexpr int kTaskSlots = 3;
    static constexpr int kAwardEntrySlots = 3;

    void analyze(FrameReader& reader);

    // True when every possession is one the replay can index.
    bool isValid() const;
    // The periods the reply carries: 2 for 41003 and 41008, else 4.
    static int periodCount(uint16_t msgId);
    // Players a side on court: the two-period reports are three-a-side.
    static int courtSize(uint16_t msgId);

    uint8_t iAwayNameLen = 0;
    std::string sAwayName;
    uint8_t iAwayLevel = 0;
    uint32_t iAwayPower = 0;
    uint8_t iAwayLogo = 0;
    uint16_t iAwayAttackTactic = 0;
    uint8_t iAwayAttackArg = 0;
    uint16_t iAwayDefendTactic = 0;
    uint8_t iAwayDefendArg = 0;
    uint8_t iAwayNum = 0;  // always arrAwayCard.size(), at most kTeamCardSlots
    uint32_t iAwayValue1 = 0;
    uint32_t iAwayValue2 = 0;
    uint32_t iAwayValue3 = 0;
    std::vector<MSG_GAMECARD_INFO> arrAwayCard;

    uint8_t iHomeNameLen = 0;
    std::string sHomeName;
    uint8_t iHomeLevel = 0;
    uint32_t iHomePower = 0;
    uint8_t iHomeLogo = 0;
    uint16_t iHomeAttackTactic = 0;
    uint8_t iHomeAttackArg = 0;
    uint16_t iHomeDefendTactic = 0;
    uint8_t iHomeDefendArg = 0;
    uint8_t iHomeNum = 0;
    uint32_t iHomeValue1 = 0;
    uint32_t iHomeValue2 = 0;
    uint32_t iHomeValue3 = 0;
    std::vector<MSG_GAMECARD_INFO> arrHomeCard;

    std::vector<MSG_GAMEINFO_RESPONSE_MATTER> arrMatter;

    uint32_t iAward1 = 0;
    uint32_t iAward2 = 0;
    uint32_t iAward3 = 0;
    uint32_t iAward4 = 0;
    uint32_t iAward5 = 0;
    uint8_t iExtraFlag = 0;
    uint8_t iExtraKind = 0;
    uint32_t iAward6 = 0;
    uint8_t arrExtra[4] = {};
    uint8_t iNewTaskNum = 0;  // at most 3
    uint16_t NewTaskId[kTaskSlots] = {};
    uint32_t arrAwardNum[kAwardEntrySlots] = {};
    uint16_t iTextLen = 0;
    std::string sText;
    int32_t bPvp = 0;  // the match kind, written by the requesting screen

private:
    void readAwards(FrameReader& reader);
    void readAwardEntries(FrameReader& reader);
};

// One dropped thing of a dungeon match.
struct MSG_DUNGEON_DROP {
    uint16_t iModelId = 0;  // an item id (kinds 1, 4) or a model id (kinds 2, 3)
    uint16_t iDropValue = 0;
};

// A dungeon match (reply 45001): the report, then the dungeon and its drops.
struct MSG_DUNGEON_GAME_RESPONSE : MSG_GAMEINFO_RESPONSE_LIST {
    void analyze(FrameReader& reader) { analyzeDung(reader); }
    void analyzeDung(FrameReader& reader);

    uint8_t iDungeonValue1 = 0;  // the dungeon id
    uint8_t iDungeonValue2 = 0;  // drop kind: 1 items, 2 player cards, 3 trainer cards, 4 fragments
    uint8_t iDropNum = 0;        // always arrDrop.size()
    std::vector<MSG_DUNGEON_DROP> arrDrop;
    uint16_t iDungeonTextLen = 0;
    std::string sDungeonText;
};
