// The shooting training: the tries of the day, a game's target table, the
// coins of its throws, and auto-training.
#include <algorithm>
#include <ctime>
#include <random>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr int kNoTries = 1;      // 40000's refusal
constexpr int kNoGame = 1;       // 40001: no game under way, or not its layout
constexpr int kTargetsPerRow = 40;
// The kinds a table holds: coins of 10, 20, 50 and 100 (kinds 1-4), five
// seconds more (20) and gifts (24 and above), the coins most often.
constexpr uint8_t kTimeKind = 20;
constexpr uint8_t kFirstGiftKind = 24;
constexpr int kGiftKinds = 3;
const int kCoinValues[] = {10, 20, 50, 100};
// The title list of a game that earned none.
constexpr const char* kNoTitles = "[]";

int coinValue(uint8_t kind) { return kind >= 1 && kind <= 4 ? kCoinValues[kind - 1] : 0; }

}  // namespace

int StandInServer::settleShots(ClubState& club) {
    const uint32_t today = uint32_t(std::time(nullptr)) / kSecondsPerDay;
    if (club.shotDay != today) {
        club.shotDay = today;
        club.shotTries = 0;
    }
    return std::max(0, kShootTries - int(club.shotTries));
}

StandInServer::Bytes StandInServer::shootInfo(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const int left = settleShots(*club);
    return FrameBuilder(kShootInfo).u8(uint32_t(left)).u16(club->shotBest).u32(0).frame();
}

StandInServer::Bytes StandInServer::shootTable(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (settleShots(*club) == 0) return resultReply(kShootTable, kNoTries);
    ++club->shotTries;
    // The same seed, club and try give the same baskets.
    std::mt19937 draw(m_seed ^ (club->club.id * 2654435761u) ^ (club->shotDay * 40503u) ^ club->shotTries);
    std::uniform_int_distribution<int> roll(0, 9);
    std::uniform_int_distribution<int> coin(1, 4);
    std::uniform_int_distribution<int> gift(0, kGiftKinds - 1);
    club->shotTable.assign(size_t(kShootTargets), 0);
    for (uint8_t& kind : club->shotTable) {
        const int r = roll(draw);
        kind = r < 8 ? uint8_t(coin(draw)) : r == 8 ? kTimeKind : uint8_t(kFirstGiftKind + gift(draw));
    }
    changed();
    FrameBuilder reply(kShootTable);
    for (uint8_t kind : club->shotTable) reply.u8(kind);
    return reply.frame();
}

StandInServer::Bytes StandInServer::shootResult(FrameReader& payload, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    payload.u8();  // the seconds granted: the coins do not depend on them
    const uint8_t balls = payload.u8();
    // The request is [head][key][u8 seconds][u8 N][N x 3 bytes]: 38 + 3N bytes.
    if (club->shotTable.empty() || payload.cut() || payload.remaining() != size_t(balls) * 3) {
        return resultReply(kShootResult, kNoGame);
    }
    int coins = 0;
    for (int i = 0; i < balls; ++i) {
        payload.u8();  // the second of the throw
        for (int row = 0; row < 2; ++row) {
            const int target = payload.u8();
            // A row's targets are 1-40 (row 0) and 41-80 (row 1); 0 is none.
            if (target <= kTargetsPerRow * row || target > kTargetsPerRow * (row + 1)) continue;
            coins += coinValue(club->shotTable[size_t(target - 1)]);
        }
    }
    coins = std::min(coins, 0xFFFF);
    club->shotTable.clear();
    club->club.role.coins += coins;
    club->shotBest = uint16_t(std::max<int>(club->shotBest, coins));
    changed();
    return FrameBuilder(kShootResult).u8(0).u16(uint32_t(coins)).text16(kNoTitles).frame();
}

StandInServer::Bytes StandInServer::shootAuto(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (settleShots(*club) == 0) return FrameBuilder(kShootAuto).u16(0).text16("").frame();
    ++club->shotTries;
    // A game under way is given up for the average.
    club->shotTable.clear();
    club->club.role.coins += kShootAutoCoins;
    changed();
    return FrameBuilder(kShootAuto).u16(kShootAutoCoins).text16(kNoTitles).frame();
}
