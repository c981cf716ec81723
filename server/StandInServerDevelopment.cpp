// Player development: the level-up (20001, 12001 in the guide's lesson),
// evolution (20003, 12005 in the lesson), strengthening (20011) and
// dismantling (20006). The server decides by the same rules and tables the
// client previews with: the sample tables of scripts/make-sample-data.sh
// ("Exp.plist", "PlayerModel.plist", "PlayerColorProperty.plist") and the
// card formulas.
#include <algorithm>
#include <map>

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

// A request of [u32 target][u16 n][u32 x n materials] (level-up, strengthening).
struct TargetAndMaterials {
    uint32_t target = 0;
    std::vector<uint32_t> materials;
    bool cut = false;  // the count passed the frame
};

TargetAndMaterials readTargetAndMaterials(FrameReader& payload) {
    TargetAndMaterials out;
    out.target = payload.u32();
    const uint16_t count = payload.u16();
    for (uint16_t i = 0; i < count && !payload.cut(); ++i) out.materials.push_back(payload.u32());
    out.cut = payload.cut();
    return out;
}

}  // namespace

StandInServer::Bytes StandInServer::levelUp(FrameReader& payload, const Session* session) {
    const TargetAndMaterials request = readTargetAndMaterials(payload);
    const uint32_t targetId = request.target;
    const std::vector<uint32_t>& materials = request.materials;
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kLevelUp, code); };
    const int target = cardIndex(*club, targetId);
    if (request.cut || target < 0) return refuse(request.cut ? kLevelNoMaterial : kLevelNoTarget);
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

// ---- Evolution, strengthening and dismantling ----

namespace {

// Evolution refusals.
constexpr int kEvolveItemsShort = 1;
constexpr int kEvolveTopColour = 2;
constexpr int kEvolveGold = 3;
constexpr int kEvolveSalaryCap = 4;
constexpr int kEvolveNoTarget = 5;
constexpr int kEvolveNoMaterial = 6;
constexpr int kEvolveTargetAsMaterial = 7;
constexpr int kEvolveWildcardTarget = 8;
constexpr int kEvolveLineupMaterial = 9;
constexpr int kEvolveLockedMaterial = 10;
// Strengthening refusals.
constexpr int kStrengthUnfit = 1;
constexpr int kStrengthGold = 2;
constexpr int kStrengthCap = 3;
constexpr int kStrengthNotOwn = 4;
constexpr int kStrengthWildcard = 7;
constexpr int64_t kStrengthGoldCap = 21000000;
// Dismantling refusals.
constexpr int kResolveNoYield = 1;
constexpr int kResolveLineup = 2;
constexpr int kResolveBadData = 3;
constexpr int kResolveLocked = 5;
constexpr uint32_t kFirstFragment = 10123;  // + colour
constexpr int kPlayedSlots = 10;

// What the sample "PlayerModel.plist" says of a model: the tiers' models
// t01-t05 and t51-t55 are quality t and play position p (the last digit);
// the experience cards 333-335 are qualities 1-3, the wildcard quality 1,
// both at position 1; the S models 401-405 have resolve types 1, 2, 3, 1, 2.
struct SampleModel {
    int quality = 1;
    int position = 1;
    int resolveType = 1;
    int strengthenMax() const { return 2 + 2 * quality; }
};

SampleModel sampleModel(uint16_t model) {
    SampleModel m;
    if (model >= 333 && model <= 335) {
        m.quality = model - 332;
        return m;
    }
    const int tier = model / 100, rest = model % 100;
    if (tier >= 1 && tier <= 4 && ((rest >= 1 && rest <= 5) || (rest >= 51 && rest <= 55))) {
        m.quality = tier;
        m.position = rest % 10;
        if (tier == 4) m.resolveType = (rest % 10 - 1) % 3 + 1;
    }
    return m;
}

// The sample "PlayerColorProperty.plist": a colour's salary and what its
// evolution needs (one material, items of grade (c + 1) / 2, c + 1 of them).
int32_t salaryOf(int colour) { return colour * colour + 1; }
int evolutionGrade(int colour) { return (colour + 1) / 2; }
uint32_t evolutionItems(int colour) { return uint32_t(colour + 1); }
uint32_t evolutionItem(int grade, int position) { return uint32_t(10000 + (grade - 1) * 5 + position); }
int64_t evolutionGold(int colour) { return int64_t(colour) * colour * 3000; }
int64_t salaryCap(int level) { return int64_t(level) * 100 + 1900; }

// The strengthening points of a material, and the gold of a selection (the
// client's rule: a doubling surcharge past +20, the total capped).
int strengthPoints(const StandInServer::Card& card) {
    return card.colour == 7 && card.model != StandInServer::kWildcardModel ? 4 : card.colour - 4;
}
int64_t strengthGold(int strength, size_t cards, int points) {
    int64_t gold = (int64_t(strength) + 1) * 10000 * int64_t(cards);
    if (strength + points <= 20) return gold;
    for (int j = 1; j <= points && gold < kStrengthGoldCap; ++j) {
        if (strength + j > 20) gold += (int64_t(1) << std::min(strength + j - 20, 40)) * 10000;
    }
    return std::min(gold, kStrengthGoldCap);
}

// The fragments a dismantled card yields (count 0: none).
std::pair<uint32_t, uint32_t> resolveYield(const StandInServer::Card& card) {
    const SampleModel m = sampleModel(card.model);
    uint32_t count = 0;
    if (card.model == StandInServer::kWildcardModel) {
        count = 0;
    } else if (m.quality == 3) {
        count = card.colour == 2 ? 20 : 10;
    } else if (m.quality == 4) {
        const uint32_t byType[] = {0, 15, 20, 30};
        count = m.resolveType >= 1 && m.resolveType <= 3 ? byType[m.resolveType] : 0;
    }
    return {kFirstFragment + card.colour, count};
}

}  // namespace

StandInServer::Bytes StandInServer::evolve(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const uint32_t materialId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kEvolve, code); };
    const int target = cardIndex(*club, targetId);
    if (payload.cut() || target < 0) return refuse(kEvolveNoTarget);
    Card& card = club->cards[size_t(target)];
    if (card.model == kWildcardModel) return refuse(kEvolveWildcardTarget);
    const SampleModel model = sampleModel(card.model);
    if (card.colour >= model.quality + 3) return refuse(kEvolveTopColour);
    if (materialId == targetId) return refuse(kEvolveTargetAsMaterial);
    const int material = cardIndex(*club, materialId);
    if (material < 0) return refuse(kEvolveNoMaterial);
    const Card& copy = club->cards[size_t(material)];
    if ((copy.model != card.model && copy.model != kWildcardModel) || copy.colour != card.colour)
        return refuse(kEvolveNoMaterial);
    if (positionOf(*club, size_t(material)) != 0) return refuse(kEvolveLineupMaterial);
    if (copy.locked) return refuse(kEvolveLockedMaterial);
    const uint32_t item = evolutionItem(evolutionGrade(card.colour), model.position);
    const uint32_t items = evolutionItems(card.colour);
    const auto held = club->items.find(item);
    if (held == club->items.end() || held->second < items) return refuse(kEvolveItemsShort);
    const uint8_t position = positionOf(*club, size_t(target));
    if (position >= 1 && position <= kPlayedSlots) {
        int64_t salary = salaryOf(card.colour + 1) - salaryOf(card.colour);
        for (size_t i = 0; i < club->cards.size(); ++i) {
            if (positionOf(*club, i) != 0) salary += salaryOf(club->cards[i].colour);
        }
        if (salary > salaryCap(club->club.role.level)) return refuse(kEvolveSalaryCap);
    }
    const int64_t gold = evolutionGold(card.colour);
    if (int64_t(club->club.role.coins) < gold) return refuse(kEvolveGold);

    ++card.colour;
    club->club.role.coins -= int32_t(gold);
    spendItem(*club, item, items);
    removeCards(*club, {materialId});
    changed();
    return FrameBuilder(kEvolve).u8(0).text16("").frame();
}

StandInServer::Bytes StandInServer::strengthen(FrameReader& payload, const Session* session) {
    const TargetAndMaterials request = readTargetAndMaterials(payload);
    const uint32_t targetId = request.target;
    const std::vector<uint32_t>& materials = request.materials;
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kStrengthen, code); };
    const int target = cardIndex(*club, targetId);
    if (request.cut || target < 0 || materials.empty()) return refuse(kStrengthNotOwn);
    if (club->cards[size_t(target)].model == kWildcardModel) return refuse(kStrengthWildcard);
    int points = 0;
    std::vector<uint32_t> seen;
    for (uint32_t id : materials) {
        const int m = cardIndex(*club, id);
        if (m < 0 || m == target || std::find(seen.begin(), seen.end(), id) != seen.end()) return refuse(kStrengthNotOwn);
        seen.push_back(id);
        const Card& material = club->cards[size_t(m)];
        // Orange or better, outside the line-up and unlocked.
        if (material.colour < 5 || positionOf(*club, size_t(m)) != 0 || material.locked) return refuse(kStrengthUnfit);
        points += strengthPoints(material);
    }
    Card& card = club->cards[size_t(target)];
    if (card.strength + points > sampleModel(card.model).strengthenMax()) return refuse(kStrengthCap);
    const int64_t gold = strengthGold(card.strength, materials.size(), points);
    if (int64_t(club->club.role.coins) < gold) return refuse(kStrengthGold);

    card.strength = uint8_t(card.strength + points);
    club->club.role.coins -= int32_t(gold);
    removeCards(*club, materials);
    changed();
    return FrameBuilder(kStrengthen).u8(0).u32(0).text16("").frame();
}

StandInServer::Bytes StandInServer::resolve(FrameReader& payload, const Session* session) {
    const uint8_t count = payload.u8();
    std::vector<uint32_t> ids;
    for (uint8_t i = 0; i < count && !payload.cut(); ++i) ids.push_back(payload.u32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kResolve, code); };
    if (payload.cut() || ids.empty()) return refuse(kResolveBadData);
    std::map<uint32_t, uint32_t> fragments;
    std::vector<uint32_t> seen;
    for (uint32_t id : ids) {
        const int i = cardIndex(*club, id);
        if (i < 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) return refuse(kResolveBadData);
        seen.push_back(id);
        const Card& card = club->cards[size_t(i)];
        const std::pair<uint32_t, uint32_t> yield = resolveYield(card);
        if (yield.second == 0) return refuse(kResolveNoYield);
        if (positionOf(*club, size_t(i)) != 0) return refuse(kResolveLineup);
        if (card.locked) return refuse(kResolveLocked);
        fragments[yield.first] += yield.second;
    }
    removeCards(*club, ids);
    for (const auto& [item, pieces] : fragments) club->items[item] += pieces;
    changed();
    return FrameBuilder(kResolve).u8(0).text16("").frame();
}
