#pragma once

// Replies of the development actions: validated actions with titles,
// synthesis, strengthening, skill refresh, selling, item use, team training,
// career creation and items, player reviews and titles. A result byte of 0
// is success; fields sent only on success stay 0 otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

// A result and the titles just earned ("[id,id]"), for the title pop-up.
struct MSG_VALIDATEWITHTITLE_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t ival = 0;
    uint16_t iTextLen = 0;
    std::string sText;  // empty for a failed 44001
};

struct MSG_SYNT_FORMULA {
    static constexpr int kMaterialSlots = 4;

    uint8_t iNum = 0;  // materials kept in arrModel
    uint16_t arrModel[kMaterialSlots] = {};
    uint16_t iResultModel = 0;
};

// 20007 (a short reply carries only a failure result): exactly four recipes.
struct MSG_SYNT_FORMULA_RESPONSE : MSG_BASE {
    static constexpr int kFormulas = 4;
    void analyze(FrameReader& reader);

    MSG_SYNT_FORMULA arrFormula[kFormulas];
};

// 20008 (a short reply carries only a failure result).
struct MSG_SYNT_REFRESH_RESPONSE : MSG_BASE {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint16_t modelId = 0;
    uint8_t color = 0;
    uint16_t iLevel = 0;
    uint8_t skId[kSkillSlots] = {};  // the low byte of each u16 skill id
    int32_t iSkNum = 0;
    uint8_t sk[kSkillSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint16_t iTextLen = 0;
    std::string sText;
};

// 20011, 20014, 20016.
struct MSG_STRENGTH_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iValue = 0;
    uint16_t iTextLen = 0;
    std::string sText;
};

// 20013.
struct MSG_SKILL_REFRESH_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iToolId = 0;  // the previewed skill-card item
    uint16_t iTextLen = 0;
    std::string sText;
};

// 21001, 23004-23008, 55037. The u32 goes to iValue2 for 23008 and to
// iValue1 (the club's gold after a sale) for the others.
struct MSG_CARDSELL_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    union {
        uint32_t iValue1 = 0;
        uint32_t iMoney;
    };
    uint32_t iValue2 = 0;
    uint16_t iTextLen = 0;
    std::string sText;
};

// 22001, 22002, 22003.
struct MSG_USETOOLVALIDATE_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint32_t iResult = 0;
    uint16_t iTextLen = 0;
    std::string sText;
};

// 55035.
struct MSG_USECAREERTOOLVALIDATE_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iValue = 0;
};

// 55021.
struct MSG_USECAREERTOOL_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iRet = 0;
    int32_t iDoubleTime = 0;
};

struct MSG_BUFFPLAYER_ITEM {
    uint32_t iModelId = 0;
    uint32_t iLevel = 0;  // training level
};

struct MSG_BUFFTEAM_ITEM {
    static constexpr size_t kMinWireBytes = 13;

    uint32_t iTeamId = 0;
    uint32_t iTeamLevel = 0;
    uint8_t bFinished = 0;
    uint32_t iNum = 0;  // always arrPlayer.size()
    std::vector<MSG_BUFFPLAYER_ITEM> arrPlayer;
};

// 54000; GameApp keeps the own club's.
struct MSG_BUFFTEAM_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    const MSG_BUFFTEAM_ITEM* getTeam(int index) const;

    uint32_t iNum = 0;  // always arrTeam.size()
    std::vector<MSG_BUFFTEAM_ITEM> arrTeam;
};

// 54001.
struct MSG_BUFFTEAM_UP : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iLevel = 0;  // the team's new level
};

// 54002.
struct MSG_BUFFPLAYER_UP : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iLevel = 0;        // the player's new level
    uint8_t bTeamFinished = 0;
    uint8_t bAllFinished = 0;   // every team of the club trained
    uint16_t iTextLen = 0;
    std::string sText;
};

// 55000.
struct MSG_CAREER_CREATE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint32_t iValue = 0;
};

struct MSG_PLAYEREVALUATION_ITEM {
    static constexpr size_t kMinWireBytes = 16;

    uint32_t iReviewId = 0;
    uint16_t iPraise = 0;
    std::string sText;
    uint32_t iTime = 0;  // seconds since 1970
    std::string sAuthor;
};

// 59000.
struct MSG_PLAYEREVALUATION_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint32_t iCoolTime = 0;
    uint16_t iReviewNum = 0;
    uint16_t iPraiseNum = 0;
    uint16_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_PLAYEREVALUATION_ITEM> arrItem;
};

// 59001.
struct MSG_DOEVALUATION_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint16_t iValue = 0;
};

// 59002.
struct MSG_PRAISEEVALUATION_RESPONSE : MSG_BASE {
    void analyze(FrameReader& reader);

    uint8_t iResult = 0;
    uint16_t iValue = 0;
};

struct MSG_MYTITLE_ITEM {
    static constexpr size_t kMinWireBytes = 13;

    uint32_t bagID = 0;
    uint32_t iTitleId = 0;
    uint8_t iStatus = 0;  // 1 won
    std::string requirementNow;
};

// 63000.
struct MSG_GETMYTITLE_LIST : MSG_BASE {
    void analyze(FrameReader& reader);

    uint16_t iChangeNum = 0;  // 0: the next change is free
    uint8_t iNum = 0;         // always arrTitle.size()
    std::vector<MSG_MYTITLE_ITEM> arrTitle;
};
