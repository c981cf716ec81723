// The challenge map: the clubs opened and their stars, the chests, and a
// match against one of the 300 computer clubs.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "MatchSimulation.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// Refusals of a match request, as the map shows them.
constexpr int kClubLocked = 1;
constexpr int kEnergyShort = 2;
constexpr int kLineupRefused = 4;
constexpr int kActivityEntries = 8;
constexpr int kStarters = 5;
// What a match gives: experience and coins per club number (the sample club
// table lists the same).
constexpr uint32_t kExperiencePerClub = 10;
constexpr int32_t kCoinsPerClub = 50;

// Stars by the winning margin; a draw or a loss wins none.
uint8_t starsForMargin(int margin) {
    if (margin < 1) return 0;
    if (margin < 10) return 1;
    if (margin < 15) return 2;
    return 3;
}

}  // namespace

int StandInServer::settleEnergy(ClubState& club) {
    const uint32_t now = uint32_t(std::time(nullptr));
    if (club.energyTime == 0 || club.energyTime > now) club.energyTime = now;
    const uint32_t points = (now - club.energyTime) / kEnergySeconds;
    if (club.club.role.energy >= kEnergyMax) {
        club.energyTime = now;
    } else {
        club.club.role.energy = uint8_t(std::min<uint32_t>(kEnergyMax, club.club.role.energy + points));
        club.energyTime += points * kEnergySeconds;
    }
    return kEnergySeconds - int(now - club.energyTime);
}

StandInServer::Bytes StandInServer::challengeList(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kChallengeList);
    reply.u16(uint32_t(club->stars.size()));
    for (uint8_t s : club->stars) reply.u8(s);
    return reply.frame();
}

StandInServer::Bytes StandInServer::challengeChests(FrameReader& payload, const Session*) {
    payload.u32();
    // No chest reachable yet, none claimed.
    FrameBuilder reply(kChallengeChests);
    reply.u8(kActivityEntries);
    for (int i = 0; i < kActivityEntries; ++i) reply.u32(0).u32(0);
    return reply.text16("").text16("").text16("").frame();
}

StandInServer::Bytes StandInServer::challengeMatch(FrameReader& payload, const Session* session) {
    const uint32_t teamId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kChallengeMatch).u8(uint32_t(code)).frame(); };
    const uint32_t number = teamId - kFirstClubId;
    if (payload.cut() || teamId <= kFirstClubId || number > club->stars.size()) return refuse(kClubLocked);
    settleEnergy(*club);
    Scenario::Role& role = club->club.role;
    if (role.energy < kChallengeEnergy) return refuse(kEnergyShort);
    if (club->cards.size() < size_t(kStarters)) return refuse(kLineupRefused);

    MatchSimulation::Team own;
    own.name = club->club.name;
    own.level = role.level;
    own.logo = club->logo;
    for (size_t i = 0; i < club->cards.size() && i < 10; ++i) {
        own.cards.push_back({club->club.id * 100 + uint32_t(i + 1), club->cards[i].first, club->cards[i].second});
    }
    own.shooting = 55;
    MatchSimulation::Team rival;
    rival.name = "挑战" + std::to_string(number) + "队";  // as the sample club table names it
    rival.level = uint8_t(std::min<uint32_t>(200, number));
    rival.logo = uint8_t(number % 10 + 1);
    for (uint32_t p = 1; p <= 7; ++p) {
        // The first-team models of the sample data: 101-105 start, 151-152 on the bench.
        rival.cards.push_back({teamId * 10 + p, uint16_t(p <= 5 ? 100 + p : 145 + p), 1});
    }
    // Stronger clubs further along the map.
    rival.shooting = std::min(70, 40 + int(number / 10));
    const MatchSimulation match(own, rival, m_seed ^ (number * 7919u) ^ (club->matches * 104729u));
    ++club->matches;

    // The club's standing after the match: what the result screen shows.
    role.energy = uint8_t(role.energy - kChallengeEnergy);
    role.experience += kExperiencePerClub * number;
    role.coins += kCoinsPerClub * int32_t(number);
    const uint8_t stars = starsForMargin(match.firstScore() - match.secondScore());
    uint8_t& kept = club->stars[number - 1];
    kept = std::max(kept, stars);
    if (stars > 0 && number == club->stars.size() && club->stars.size() < size_t(kClubs)) club->stars.push_back(0);

    FrameBuilder reply(kChallengeMatch);
    match.write(reply);
    reply.u32(role.experience).u32(uint32_t(role.coins)).u32(0).u32(0).u32(0);
    reply.text16("");  // no titles earned
    return reply.frame();
}
