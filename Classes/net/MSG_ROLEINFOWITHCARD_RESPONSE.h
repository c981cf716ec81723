#pragma once

#include <cstdint>
#include <memory>

#include "net/MSG_BASE.h"
#include "net/MSG_CARDINFO_LIST.h"
#include "net/MSG_CAREERPLAYER_INFO.h"
#include "net/MSG_ROLEINFO_RESPONSE.h"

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
