// Player development: the level-up (20001, 12001 in the guide's lesson). The
// server decides by the same rules and tables the client previews with: the
// sample "Exp.plist" of scripts/make-sample-data.sh and the card formulas.
#include <algorithm>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// Level-up refusals, as the tab's table names them.
constexpr int kLevelled = 0;
constexpr int kLevelGold = 1;
constexpr int kLevelCap = 2;
constexpr int kLevelNoTarget = 3;
constexpr int kLevelNoMaterial = 4;
constexpr int kLevelLineup = 5;
constexpr int kLevelLocked = 6;
constexpr int kLevelWildcard = 9;

constexpr int kHighestLevel = 200;

// The experience at which level n + 1 starts (the sample "Exp.plist").
uint64_t totalExp(int level) {
    return level <= 0 ? 0 : 50ull * uint64_t(level) * uint64_t(level + 1);
}

// A card's level cap by its colour and strengthening.
int maxLevel(const StandInServer::Card& card) {
    const int sum = card.colour * 10 + card.strength * 3 + 20;
    return sum >= 180 ? kHighestLevel : sum;
}

// The experience a material gives, the experience cards 333-335 more.
uint64_t eatenExp(const StandInServer::Card& card) {
    const uint64_t bonus = card.model == 333 ? 5000 : card.model == 334 ? 10000 : card.model == 335 ? 20000 : 0;
    return uint64_t(card.colour) * 200 + 800 + card.experience * 4 / 5 + bonus;
}

// The gold a material of that level costs to eat.
int64_t eatenGold(const StandInServer::Card& card) {
    return int64_t(card.level) * 200 + 800;
}

}  // namespace

StandInServer::Bytes StandInServer::levelUp(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const uint16_t count = payload.u16();
    std::vector<uint32_t> materials;
    for (uint16_t i = 0; i < count && !payload.cut(); ++i) materials.push_back(payload.u32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kLevelUp, code); };
    const int target = cardIndex(*club, targetId);
    if (payload.cut() || target < 0) return refuse(payload.cut() ? kLevelNoMaterial : kLevelNoTarget);
    if (materials.empty()) return refuse(kLevelNoMaterial);
    uint64_t gain = 0;
    int64_t gold = 0;
    std::vector<uint32_t> seen;
    for (uint32_t id : materials) {
        const int m = cardIndex(*club, id);
        if (m < 0 || m == target || std::find(seen.begin(), seen.end(), id) != seen.end()) return refuse(kLevelNoMaterial);
        seen.push_back(id);
        const Card& material = club->cards[size_t(m)];
        if (positionOf(*club, size_t(m)) != 0) return refuse(kLevelLineup);
        if (material.locked) return refuse(kLevelLocked);
        if (material.model == kWildcardModel) return refuse(kLevelWildcard);
        gain += eatenExp(material);
        gold += eatenGold(material);
    }
    Card& card = club->cards[size_t(target)];
    const int cap = maxLevel(card);
    if (card.level >= cap) return refuse(kLevelCap);
    // The balance is the role record's signed number: a negative one buys nothing.
    if (int64_t(club->club.role.coins) < gold) return refuse(kLevelGold);

    // Experience past the cap's is lost; the level climbs while it reaches the next.
    const uint64_t experience = std::min(uint64_t(card.experience) + gain, totalExp(cap - 1));
    card.experience = uint32_t(experience);
    while (card.level < cap && experience >= totalExp(card.level)) ++card.level;
    club->club.role.coins -= int32_t(gold);
    removeCards(*club, materials);
    changed();
    return FrameBuilder(kLevelUp).u8(kLevelled).text16("").frame();
}
