#pragma once

#include <cstdint>
#include <vector>

#include "net/MSG_BASE.h"
#include "net/MSG_CARDINFO_RESPONSE.h"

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
