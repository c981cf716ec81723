// Trainer development: level-up (23002), evolution (23005), strengthening
// (23006), the sale of trainers (23004) and the locked set (21003). The
// server decides by the rules the trainer tabs preview with: the sample
// "Exp.plist" at twice a player's totals, the trainer formulas and the sample
// trainer table (server/SampleTrainers.cpp).
#include <algorithm>
#include <set>

#include "FrameBuilder.h"
#include "SampleTrainers.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

using Trainer = StandInServer::Trainer;

constexpr int kDone = 0;
constexpr int kHighestLevel = 200;
constexpr uint8_t kRed = 7;
// Strengthening refuses to pass this value, so a strength raised here fits its single byte.
constexpr int kStrengthenCap = 10;
constexpr int64_t kStrengthenStep = 10000;

// Level-up refusals, as the tab's table names them.
constexpr int kUpGold = 1, kUpCap = 2, kUpNoTarget = 3, kUpNoMaterial = 4, kUpCoach = 5, kUpWildcard = 6;
// Evolution refusals.
constexpr int kEtMaterial = 1, kEtTop = 2, kEtGold = 3, kEtTargetAsMaterial = 7, kEtWildcardTarget = 8,
              kEtCoachMaterial = 9, kEtLocked = 10, kEtNoTarget = 11, kEtNoMaterial = 12, kEtRed = 14;
// Strengthening refusals.
constexpr int kStMaterial = 1, kStGold = 2, kStCap = 3, kStCoach = 6;
// Sale refusals.
constexpr int kSellMissing = 1, kSellCoach = 2;
// Lock refusal.
constexpr int kLockNotOurs = 1;

// A trainer's total experience at level n: twice the sample table's.
uint64_t trainerTotal(int level) {
    // Works out to 100 x n x (n + 1): 200 at level 1, 600 at level 2, 1200 at level 3. A trainer
    // leaves level n on reaching the total for n, so total(n - 1) is the least experience that
    // puts him at level n.
    return level <= 0 ? 0 : 2 * 50ull * uint64_t(level) * uint64_t(level + 1);
}

int maxLevel(const Trainer& t) {
    // Colour 3 with strength 2 gives 30 + 6 + 20 = 56. A sum of 179 stays as it is, while 180
    // jumps straight to 200.
    const int sum = t.colour * 10 + t.strength * 3 + 20;
    return sum >= 180 ? kHighestLevel : sum;
}

int qualityOf(uint16_t model) {
    // A model the sample table lacks counts as quality 1, which feeds both the sale price and the
    // evolution ceiling.
    const SampleTrainer* row = SampleTrainer::find(model);
    return row ? row->quality : 1;
}

// What a material gives: colour x 200 + 800 + 4/5 of its experience, the
// experience trainers 20000-20002 more.
uint64_t eatenExp(const Trainer& t) {
    const uint64_t bonus = t.model == 20000 ? 5000 : t.model == 20001 ? 10000 : t.model == 20002 ? 20000 : 0;
    // Multiplying before dividing keeps the fraction until the end, and the 64-bit type leaves
    // room for it. Colour 3 with 1000 experience gives 600 + 800 + 800 = 2200, or 12200 for model
    // 20001.
    return uint64_t(t.colour) * 200 + 800 + uint64_t(t.experience) * 4 / 5 + bonus;
}

int64_t eatenGold(const Trainer& t) { return int64_t(t.level) * 200 + 600; }

// The strengthen points of a material: 4 a red one that is not a wildcard,
// else its colour - 4 (the shared rule of the strengthening screens).
int pointsOf(const Trainer& t) {
    // Colour 5 gives 1, colour 6 gives 2 and a red wildcard 3. Colour 4 and below give zero or
    // less, which trainerStrengthen refuses as material.
    return t.colour == kRed && t.model != StandInServer::kWildcardModel ? 4 : int(t.colour) - 4;
}

// What a trainer fetches: grade x 400 + (level - 1) x 20, and 4/5 of what
// raising each tactic to its level cost.
int64_t sellMoney(const Trainer& t) {
    int64_t raised = 0;
    for (const auto& [tactic, level] : StandInServer::tacticsOf(t)) {
        (void)tactic;
        // The sum runs over the steps already climbed, so a tactic at level 0 or 1 adds nothing.
        // Quality 2 at level 3 adds 920 + 980 = 1900, of which 1520 is paid back.
        for (int j = 1; j < level; ++j) raised += int64_t(qualityOf(t.model)) * 10 * j * j + 900;
    }
    return int64_t(qualityOf(t.model)) * 400 + (int64_t(t.level) - 1) * 20 + raised * 4 / 5;
}

// The ids after the frame's fixed part, to its end (the requests send no count).
std::vector<uint32_t> idsToEnd(FrameReader& payload) {
    std::vector<uint32_t> ids;
    while (payload.remaining() >= 4) ids.push_back(payload.u32());
    return ids;
}

// Callers refuse repeats because a trainer listed twice would be counted twice but removed only
// once.
bool repeats(const std::vector<uint32_t>& ids) { return std::set<uint32_t>(ids.begin(), ids.end()).size() != ids.size(); }

void removeTrainers(StandInServer::ClubState& club, const std::vector<uint32_t>& ids) {
    // Erasing shifts the trainers behind a removed one, so indexes and references into the list
    // must not be used after this call. The survivors keep their order.
    club.trainers.erase(std::remove_if(club.trainers.begin(), club.trainers.end(),
                                       [&](const Trainer& t) { return std::find(ids.begin(), ids.end(), t.id) != ids.end(); }),
                        club.trainers.end());
}

}  // namespace

// Every check runs before the first write, so a refusal leaves the club as it was. The gain and
// the price are summed over all materials first, then applied to the target at once.
StandInServer::Bytes StandInServer::trainerLevelUp(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const std::vector<uint32_t> materials = idsToEnd(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kTrainerLevelUp).u8(uint32_t(code)).text16("").frame(); };
    const int target = trainerIndex(*club, targetId);
    if (payload.cut() || target < 0) return refuse(kUpNoTarget);
    if (materials.empty() || repeats(materials)) return refuse(kUpNoMaterial);
    uint64_t gain = 0;
    int64_t gold = 0;
    for (uint32_t id : materials) {
        const int m = trainerIndex(*club, id);
        // The target cannot be his own material, since he would be erased after being raised.
        if (m < 0 || m == target) return refuse(kUpNoMaterial);
        const Trainer& material = club->trainers[size_t(m)];
        // A trainer with a role may be the one a saved team tactic is played from, so only those
        // with role 0 can be used up.
        if (material.role != 0) return refuse(kUpCoach);
        if (material.model == kWildcardModel) return refuse(kUpWildcard);
        gain += eatenExp(material);
        gold += eatenGold(material);
    }
    Trainer& t = club->trainers[size_t(target)];
    const int cap = maxLevel(t);
    if (t.level >= cap) return refuse(kUpCap);
    // The balance is the role record's signed number: a negative one buys nothing.
    if (int64_t(club->club.role.coins) < gold) return refuse(kUpGold);
    // Experience stops at the least total that reaches the cap; the surplus is lost, though its
    // materials are still used and paid for. With colour 1 and strength 0 the cap is 30 and the
    // limit 100 x 29 x 30 = 87000.
    const uint64_t experience = std::min(uint64_t(t.experience) + gain, trainerTotal(cap - 1));
    t.experience = uint32_t(experience);
    while (t.level < cap && experience >= trainerTotal(t.level)) ++t.level;
    // The funds check above bounds the price by the balance, so the narrowing cast loses nothing.
    club->club.role.coins -= int32_t(gold);
    removeTrainers(*club, materials);
    changed();
    return FrameBuilder(kTrainerLevelUp).u8(kDone).text16("").frame();
}

StandInServer::Bytes StandInServer::trainerEvolve(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const uint32_t materialId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    // The number after the code is the new balance on success; a refusal sends 0 there.
    const auto refuse = [](int code) { return FrameBuilder(kTrainerEvolve).u8(uint32_t(code)).u32(0).text16("").frame(); };
    const int target = trainerIndex(*club, targetId);
    if (payload.cut() || target < 0) return refuse(kEtNoTarget);
    const Trainer& t = club->trainers[size_t(target)];
    if (t.model == kWildcardModel) return refuse(kEtWildcardTarget);
    if (t.colour >= kRed) return refuse(kEtRed);
    // Quality sets the highest colour: a quality 2 trainer stops at colour 5, and an unlisted
    // model, taken as quality 1, at colour 4.
    if (t.colour >= qualityOf(t.model) + 3) return refuse(kEtTop);
    // The sample colour table asks a material of every colour ("etneed").
    {
        if (materialId == 0) return refuse(kEtNoMaterial);
        if (materialId == targetId) return refuse(kEtTargetAsMaterial);
        const int m = trainerIndex(*club, materialId);
        if (m < 0) return refuse(kEtMaterial);
        const Trainer& material = club->trainers[size_t(m)];
        if (material.role != 0) return refuse(kEtCoachMaterial);
        if (material.locked) return refuse(kEtLocked);
        // The material must have the target's colour even when it is a wildcard; the wildcard only
        // replaces the matching model.
        if (material.colour != t.colour || (material.model != t.model && material.model != kWildcardModel))
            return refuse(kEtMaterial);
    }
    // The price follows the colour before the step: 7000 from colour 1, 27000 from colour 2,
    // 107000 from colour 6.
    const int64_t gold = int64_t(t.colour) * 20000 - 13000;
    if (int64_t(club->club.role.coins) < gold) return refuse(kEtGold);
    club->club.role.coins -= int32_t(gold);
    // Written before the material is erased, because a material standing ahead of the target would
    // move him down one place.
    club->trainers[size_t(target)].colour = uint8_t(t.colour + 1);
    removeTrainers(*club, {materialId});
    changed();
    return FrameBuilder(kTrainerEvolve).u8(kDone).u32(uint32_t(club->club.role.coins)).text16("").frame();
}

StandInServer::Bytes StandInServer::trainerStrengthen(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const uint16_t count = payload.u16();
    std::vector<uint32_t> materials;
    // Stopping at the cut keeps a short frame with a large count from filling the list with ids
    // that were never sent.
    for (uint16_t i = 0; i < count && !payload.cut(); ++i) materials.push_back(payload.u32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kTrainerStrengthen).u8(uint32_t(code)).u32(0).text16("").frame(); };
    const int target = trainerIndex(*club, targetId);
    if (payload.cut() || target < 0 || materials.empty() || repeats(materials)) return refuse(kStMaterial);
    int points = 0;
    for (uint32_t id : materials) {
        const int m = trainerIndex(*club, id);
        if (m < 0 || m == target) return refuse(kStMaterial);
        const Trainer& material = club->trainers[size_t(m)];
        if (material.role != 0) return refuse(kStCoach);
        if (material.locked || pointsOf(material) < 1) return refuse(kStMaterial);
        points += pointsOf(material);
    }
    Trainer& t = club->trainers[size_t(target)];
    // Points beyond the cap are refused, not trimmed: strength 8 with one 4-point material would
    // make 12.
    if (t.strength + points > kStrengthenCap) return refuse(kStCap);
    // The price depends on the strength before the rise and on the number of materials, not on
    // their points. Strength 2 with three materials costs 3 x 10000 x 3 = 90000.
    const int64_t gold = (int64_t(t.strength) + 1) * kStrengthenStep * int64_t(materials.size());
    if (int64_t(club->club.role.coins) < gold) return refuse(kStGold);
    club->club.role.coins -= int32_t(gold);
    t.strength = uint8_t(t.strength + points);
    removeTrainers(*club, materials);
    changed();
    return FrameBuilder(kTrainerStrengthen).u8(kDone).u32(uint32_t(club->club.role.coins)).text16("").frame();
}

// The whole list is priced before anything changes, so one unknown id or one coach refuses the
// entire sale.
StandInServer::Bytes StandInServer::sellTrainers(FrameReader& payload, const Session* session) {
    const std::vector<uint32_t> ids = idsToEnd(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kSellTrainers).u8(uint32_t(code)).u32(0).text16("").frame(); };
    if (ids.empty() || repeats(ids)) return refuse(kSellMissing);
    int64_t gold = 0;
    for (uint32_t id : ids) {
        const int place = trainerIndex(*club, id);
        if (place < 0) return refuse(kSellMissing);
        const Trainer& t = club->trainers[size_t(place)];
        if (t.role != 0) return refuse(kSellCoach);
        gold += sellMoney(t);
    }
    // Added in 64 bits and held at INT32_MAX, so a large sale cannot wrap the signed balance;
    // proceeds above that limit are dropped.
    club->club.role.coins = int32_t(std::min<int64_t>(int64_t(club->club.role.coins) + gold, INT32_MAX));
    removeTrainers(*club, ids);
    changed();
    return FrameBuilder(kSellTrainers).u8(kDone).u32(uint32_t(club->club.role.coins)).text16("").frame();
}

StandInServer::Bytes StandInServer::lockTrainers(FrameReader& payload, const Session* session) {
    const uint16_t count = payload.u16();
    std::vector<uint32_t> ids;
    for (uint16_t i = 0; i < count && !payload.cut(); ++i) ids.push_back(payload.u32());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut()) return resultReply(kLockTrainers, kLockNotOurs);
    // All ids are checked before any lock changes, so one unknown id leaves the old set in place.
    for (uint32_t id : ids) {
        if (trainerIndex(*club, id) < 0) return resultReply(kLockTrainers, kLockNotOurs);
    }
    // The request replaces the whole set: trainers not listed are unlocked, and a count of 0
    // unlocks everyone. A repeated id does no harm here. The flag is what evolution and
    // strengthening test before using up a material.
    for (Trainer& t : club->trainers) t.locked = std::find(ids.begin(), ids.end(), t.id) != ids.end();
    changed();
    return resultReply(kLockTrainers, kDone);
}
