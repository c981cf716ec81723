// The challenge map: the clubs opened and their stars, the chests and their
// claims, a match against one of the 300 computer clubs, and the diamond
// energy refill.
#include <algorithm>
#include <ctime>

#include "ChallengeChests.h"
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
// Results of a chest claim, as the map reads them.
constexpr int kChestClaimed = 1;
constexpr int kChestUnreached = 2;
constexpr int kChestMalformed = 3;  // shown as a validation error
// Results of a diamond refill.
constexpr int kDiamondsShort = 1;
constexpr int kEnergyFull = 2;
constexpr uint32_t kSecondsPerDay = 86400;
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

namespace {

int starsOf(const StandInServer::ClubState& club, const ChallengeChest& chest) {
    int stars = 0;
    for (int n = chest.firstClub(); n <= chest.lastClub() && size_t(n) <= club.stars.size(); ++n) {
        stars += club.stars[size_t(n - 1)];
    }
    return stars;
}

}  // namespace

StandInServer::Bytes StandInServer::challengeChests(FrameReader& payload, const Session* session) {
    // 0 the own club; another club's profile names it (a rival's stars).
    const uint32_t other = payload.u32();
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    if (other != 0) {
        const Rival* rival = rivalOf(other);
        if (!rival) {
            logLine("stand-in game: no club %d for its achievements", int(other));
            return {};
        }
        club = &rival->state;
    }
    // Each entry: the bits of the chests reachable, then of those claimed.
    uint32_t reachable[kActivityEntries] = {};
    uint32_t claimed[kActivityEntries] = {};
    for (int tier = 0; tier < ChallengeChest::kTiers; ++tier) {
        for (int segment : {0, 1, ChallengeChest::kFull}) {
            const ChallengeChest chest{tier, segment};
            const uint32_t bit = 1u << chest.bit();
            if (starsOf(*club, chest) >= chest.starsNeeded()) reachable[chest.entry()] |= bit;
            if (club->claimedChests.count(chest.id())) claimed[chest.entry()] |= bit;
        }
    }
    FrameBuilder reply(kChallengeChests);
    reply.u8(kActivityEntries);
    for (int i = 0; i < kActivityEntries; ++i) reply.u32(reachable[i]).u32(claimed[i]);
    return reply.text16("").text16("").text16("").frame();
}

StandInServer::Bytes StandInServer::chestClaim(FrameReader& payload, const Session* session) {
    const uint16_t id = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut()) return resultReply(kChestClaim, kChestMalformed);
    ChallengeChest chest;
    // An id that is no chest can never be reached.
    if (!ChallengeChest::byId(id, chest)) return resultReply(kChestClaim, kChestUnreached);
    if (club->claimedChests.count(id)) return resultReply(kChestClaim, kChestClaimed);
    if (starsOf(*club, chest) < chest.starsNeeded()) return resultReply(kChestClaim, kChestUnreached);
    club->claimedChests.insert(id);
    ++club->items[chest.reward()];
    changed();
    return resultReply(kChestClaim, 0);
}

void StandInServer::settleRefills(ClubState& club) {
    const uint32_t today = uint32_t(std::time(nullptr)) / kSecondsPerDay;
    if (club.energyBuyDay != today) {
        club.energyBuyDay = today;
        club.energyBuys = 0;
    }
}

StandInServer::Bytes StandInServer::energyRefill(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleEnergy(*club);
    settleRefills(*club);
    Scenario::Role& role = club->club.role;
    const int64_t price = int64_t(kRefillPrice) * club->energyBuys;
    if (role.diamonds < price) return resultReply(kEnergyRefill, kDiamondsShort);
    if (role.energy >= kEnergyMax) return resultReply(kEnergyRefill, kEnergyFull);
    role.diamonds = int32_t(role.diamonds - price);
    role.energy = uint8_t(kEnergyMax);
    club->energyTime = uint32_t(std::time(nullptr));
    ++club->energyBuys;
    changed();
    return resultReply(kEnergyRefill, 0);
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
    const std::vector<size_t> played = playedCards(*club);
    if (played.size() < size_t(kStarters)) return refuse(kLineupRefused);

    const MatchSimulation::Team own = clubTeam(*club);
    MatchSimulation::Team rival = computerTeam("挑战" + std::to_string(number) + "队", number, teamId * 10);  // as the sample club table names it
    // Stronger clubs further along the map.
    rival.shooting = std::min(70, 40 + int(number / 10));
    const MatchSimulation match(own, rival, m_seed ^ (number * 7919u) ^ (club->matches * 104729u));
    ++club->matches;
    changed();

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

MatchSimulation::Team StandInServer::clubTeam(const ClubState& club) {
    MatchSimulation::Team own;
    own.name = club.club.name;
    own.level = club.club.role.level;
    own.logo = club.logo;
    for (size_t i : playedCards(club)) {
        own.cards.push_back({club.cards[i].id, club.cards[i].model, club.cards[i].colour});
    }
    own.attackTactic = kClubAttackTactic;
    own.attackLevel = 1;
    own.defendTactic = kClubDefendTactic;
    own.defendLevel = 1;
    own.shooting = 55;
    return own;
}

MatchSimulation::Team StandInServer::computerTeam(const std::string& name, uint32_t number, uint32_t firstCard) {
    MatchSimulation::Team rival;
    rival.name = name;
    rival.level = uint8_t(std::min<uint32_t>(200, number));
    rival.logo = uint8_t(number % 10 + 1);
    rival.attackTactic = uint16_t(1 + number % kTactics);
    rival.attackLevel = 1;
    rival.defendTactic = uint16_t(1 + (number + 1) % kTactics);
    rival.defendLevel = 1;
    for (uint32_t p = 1; p <= 7; ++p) {
        // The first-team models of the sample data: 101-105 start, 151-152 on the bench.
        rival.cards.push_back({firstCard + p, uint16_t(p <= 5 ? 100 + p : 145 + p), 1});
    }
    return rival;
}
