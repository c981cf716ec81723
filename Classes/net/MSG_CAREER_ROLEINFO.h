#pragma once

#include <cstdint>
#include <memory>

#include "net/MSG_BASE.h"
#include "net/MSG_CARDINFO_LIST.h"
#include "net/MSG_CAREERPLAYER_INFO.h"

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
