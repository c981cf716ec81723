#pragma once

#include <memory>
#include <vector>

#include "../records/MatchFixtures.h"
#include "../records/RecordTestUtil.h"
#include "net/records/MatchRecords.h"

namespace replaytest {

// A report decoded from the wire: `cards` players a team, then the periods
// given (missing ones empty). 41003 is three-a-side, 43001 five-a-side.
inline std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report(
    uint16_t msgId, uint32_t cards, const std::vector<std::vector<WirePossession>>& periods) {
    FrameBuilder b(msgId);
    writeTeams(b, msgId, cards, cards);
    const size_t count = size_t(MSG_GAMEINFO_RESPONSE_LIST::periodCount(msgId));
    for (size_t q = 0; q < count; ++q) {
        const std::vector<WirePossession> none;
        const std::vector<WirePossession>& list = q < periods.size() ? periods[q] : none;
        b.u8(uint32_t(list.size()));
        for (const WirePossession& p : list) writePossession(b, p);
    }
    b.u32(1).u32(2).u32(3).u32(4).u32(5);
    return decodeAs<MSG_GAMEINFO_RESPONSE_LIST>(b.frame());
}

// The same report as the server's frame: one made basket a period.
inline std::vector<unsigned char> reportFrame(uint16_t msgId) {
    FrameBuilder b(msgId);
    writeTeams(b, msgId, 3, 3);
    writePeriods(b, MSG_GAMEINFO_RESPONSE_LIST::periodCount(msgId), 1, WirePossession{});
    b.u32(1).u32(2).u32(3).u32(4).u32(5);
    return b.frame();
}

// A possession: attacker, passer, defender, help (one-based; 0 nobody), the
// result, the rebounder (one-based), the attack mode and the side.
inline WirePossession possession(uint8_t attacker, uint8_t passer, uint8_t defender, uint8_t result,
                                 uint8_t rebounder = 0, uint8_t mode = 5, uint8_t side = 1, uint8_t kind = 0) {
    WirePossession p;
    p.players[0] = attacker;
    p.players[1] = passer;
    p.players[2] = defender;
    p.players[3] = 0;
    p.result = result;
    p.extra = rebounder;
    p.arg2 = mode;
    p.side = side;
    p.playType = kind;
    return p;
}

}  // namespace replaytest
