#pragma once

// Replies of the rankings and the store.

#include <cstdint>
#include <string>
#include <vector>

#include "net/records/MSG_BASE.h"

class FrameReader;

struct MSG_RANKING_ITEM {
    static constexpr int kSkillSlots = 3;
    static constexpr int kTagSlots = 4;
    static constexpr size_t kMinWireBytes = 57;

    uint16_t iRank = 0;
    std::string sName;
    uint8_t iLevel = 0;
    uint32_t iValue = 0;
    uint32_t iId = 0;  // a club id or a model id
    uint16_t iColor = 0;
    uint8_t skId[kSkillSlots] = {};  // the low byte of each u16 skill id
    int32_t iSkNum = 0;
    uint8_t sk[kSkillSlots] = {};
    uint8_t tag = 0;  // tag ids kept in tagId
    uint8_t tagId[kTagSlots] = {};
    uint8_t iStrengthenNum = 0;
    uint16_t iValue1 = 0;
    uint16_t iValue2 = 0;
    uint32_t iCareerValue1 = 0;
    uint32_t iCareerValue2 = 0;
    uint32_t iCareerValue3 = 0;
    std::string sLook;
    std::string sCareerName;
    uint32_t iCareerRoleId = 0;
    uint32_t iTrainerModelId = 0;
    uint8_t iTrainerLevel = 0;
    uint32_t iTitleId = 0;
    uint8_t bUsed = 0;  // line-up position
};

// 31000; GameApp keeps one per ranking type.
struct MSG_RANKING_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    const MSG_RANKING_ITEM* getItem(int index) const;

    uint16_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_RANKING_ITEM> arrItem;
};

struct MSG_STORE_ITEM {
    uint32_t articleId = 0;     // store-table id
    uint32_t saleTime = 0;      // seconds left of a limited sale
    uint32_t discountTime = 0;  // seconds of discount left
    uint16_t stockNum = 0;      // items left of a stock-limited article
    uint8_t discount = 0;       // percent paid during a discount
};

// 50002.
struct MSG_STORE_LIST : MSG_BASE {
    void analyze(FrameReader& reader);
    // The first item with this article id, or none.
    MSG_STORE_ITEM* getItemByID(uint32_t articleId);

    uint8_t iNum = 0;  // always arrItem.size()
    std::vector<MSG_STORE_ITEM> arrItem;
};

// 50000: the draw pool (a short reply carries only a failure result).
struct MSG_RANDOM_LIST : MSG_BASE {
    static constexpr int kIdSlots = 10;
    void analyze(FrameReader& reader);

    uint8_t iNum = 0;  // ids kept in arrId
    uint16_t arrId[kIdSlots] = {};
    uint8_t iValue1 = 0;
    uint8_t arrValue[4] = {};
    uint16_t iTextLen = 0;
    std::string sText;
};
