#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameBuilder.h"

// A match report as the server sends it, with every part a test may vary.
struct WireTurn {
    uint8_t offPos, onPos, onPosTo;
};

struct WirePossession {
    uint16_t time = 24;
    uint8_t side = 1;
    uint8_t playType = 0;
    uint8_t arg1 = 7;
    uint8_t arg2 = 29;
    uint8_t players[4] = {1, 2, 6, 0};  // one-based; 0 nobody
    uint8_t result = 0;
    uint8_t extra = 7;
    std::vector<WireTurn> away;
    std::vector<WireTurn> home;
};

// Player n of a report (n below 90): every field of one player has its own
// value, so a field read out of place shows.
inline void writeGameCard(FrameBuilder& b, uint32_t n) {
    b.u32(100000 + n).u16(1000 + n).u8(1 + n % 7).u8(10 + n);
    b.u16(200 + n).u16(0).u16(300 + n).u8(80 + n).u8(90 + n).u8(100 + n);
    b.u8(5).u8(110 + n).u8(120 + n).u8(130 + n).u8(140 + n).u8(150 + n);  // five tags, four kept
    b.u8(160 + n).u16(10100 + n).u16(500 + n).text8("P" + std::to_string(n));
    b.text16("{look" + std::to_string(n) + "}").u16(40 + n).u16(50 + n).u16(60 + n);
}

inline void writePossession(FrameBuilder& b, const WirePossession& p) {
    b.u16(p.time).u8(p.side).u8(p.playType).u8(p.arg1).u8(p.arg2);
    for (uint8_t player : p.players) b.u8(player);
    b.u8(p.result).u8(p.extra);
    b.u8(static_cast<uint32_t>(p.away.size()));
    for (const auto& t : p.away) b.u8(t.offPos).u8(t.onPos).u8(t.onPosTo);
    b.u8(static_cast<uint32_t>(p.home.size()));
    for (const auto& t : p.home) b.u8(t.offPos).u8(t.onPos).u8(t.onPosTo);
}

// The two team blocks; the short variant (41003, 41008) has no tactics and
// no team values.
inline void writeTeams(FrameBuilder& b, uint16_t msgId, uint32_t awayCards, uint32_t homeCards) {
    const bool shortVariant = msgId == 41003 || msgId == 41008;
    if (msgId == 48004) b.u16(0xEEEE).u32(0xEEEEEEEE);
    b.text8("Away").u8(21).u32(123456).u8(6);
    if (!shortVariant) b.u16(11).u8(2).u16(12).u8(3);
    b.u8(awayCards);
    if (!shortVariant) b.u32(901).u32(902).u32(903);
    for (uint32_t i = 0; i < awayCards; ++i) writeGameCard(b, i);
    b.text8("Home").u8(22).u32(654321).u8(8);
    if (!shortVariant) b.u16(13).u8(4).u16(14).u8(5);
    b.u8(homeCards);
    if (!shortVariant) b.u32(904).u32(905).u32(906);
    for (uint32_t i = 0; i < homeCards; ++i) writeGameCard(b, 50 + i);
}

inline void writePeriods(FrameBuilder& b, int periods, uint32_t perPeriod, const WirePossession& p) {
    for (int q = 0; q < periods; ++q) {
        b.u8(perPeriod);
        for (uint32_t i = 0; i < perPeriod; ++i) writePossession(b, p);
    }
}

// An ordinary report (41000 and the like) with the five awards.
inline FrameBuilder ordinaryReport(uint16_t msgId, uint32_t cards, uint32_t perPeriod, const WirePossession& p = {}) {
    FrameBuilder b(msgId);
    writeTeams(b, msgId, cards, cards);
    writePeriods(b, 4, perPeriod, p);
    b.u32(7001).u32(7002).u32(7003).u32(7004).u32(7005);
    if (msgId == 41000 || msgId == 43001) b.text16("[5,6]");
    return b;
}
