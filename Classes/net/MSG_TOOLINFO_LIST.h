#pragma once

#include <cstdint>
#include <vector>

#include "net/MSG_BASE.h"

class FrameReader;

// One item stack of a bag list.
struct MSG_TOOLINFO_RESPONSE {
    uint32_t bagId = 0;  // sent only in 55034
    uint32_t toolId = 0;
    uint16_t toolNum = 0;  // screens lower it in place after a local change
};

// An item, skill-card, fragment or career-item list (replies 22000, 55034).
struct MSG_TOOLINFO_LIST : MSG_BASE {
    static constexpr int kSortSlots = 500;

    void analyze(FrameReader& reader);

    MSG_TOOLINFO_RESPONSE* getTool(int index);

    uint16_t iNum = 0;  // always arrTool.size()
    std::vector<MSG_TOOLINFO_RESPONSE> arrTool;
    // Kept for the screens' sorting; the decoder leaves them 0.
    int32_t arrSortIndex[kSortSlots] = {};
    uint8_t bSorted = 0;
};
