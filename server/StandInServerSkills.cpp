// Skills: a card's skills raised with skill cards (20005) and reset for
// diamonds (20017), a skill replaced (20012), and skill-card synthesis: the
// day's free refresh (20015), a refresh's preview (20013), its commit (20014)
// and a blueprint's synthesis (20016). The server decides by the rows the
// client previews with: "Skill.plist", "QualityProperty.plist" and the skill
// cards of "Tool.plist" in scripts/make-sample-data.sh.
#include <algorithm>
#include <ctime>
#include <iterator>
#include <map>

#include "FrameBuilder.h"
#include "SampleItems.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr int kSlots = int(StandInServer::Card::kSkillSlots);

// One row of the sample "Skill.plist"; keep in step with it.
struct SkillRow {
    uint16_t id;
    int quality;
    int category;
    int subCategory;
    uint32_t tools[4];  // one card, or one a grade from quality 4 on
};
const SkillRow kSkills[] = {
    {1, 2, 1, 1, {30001}},
    {2, 2, 1, 2, {30002}},
    {3, 2, 2, 1, {30003}},
    {4, 2, 2, 2, {30004}},
    {5, 3, 1, 3, {30005}},
    {6, 4, 3, 1, {30061, 30062, 30063, 30064}},
};

const SkillRow* skillRow(uint16_t id) {
    for (const SkillRow& row : kSkills) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Above quality 3 a skill climbs a grade past the levels 7, 10 and 13,
// from the threshold its quality starts at.
int gradeStep(int quality, int level) {
    static const int kThresholds[3] = {7, 10, 13};
    for (int i = 2; i >= 0 && i >= quality - 4; --i) {
        if (level > kThresholds[i]) return i + 1;
    }
    return 0;
}

int gradeOf(const SkillRow& row, int level) { return row.quality <= 3 ? row.quality : row.quality + gradeStep(row.quality, level); }

// The card that raises a skill from `level`: an advance (a grade's first
// level) takes the next grade's card.
uint32_t cardFor(const SkillRow& row, int level) {
    if (row.quality <= 3) return row.tools[0];
    static const int kAdvances[3] = {7, 10, 13};
    const bool advance = std::find(std::begin(kAdvances) + std::min(3, row.quality - 4), std::end(kAdvances), level) !=
                         std::end(kAdvances);
    return row.tools[size_t(gradeStep(row.quality, advance ? level + 1 : level))];
}

// The highest level of the skill in a slot of a card so strengthened.
int capOf(const SkillRow& row, int slot, int strength) { return (row.quality == 4 ? 19 : 7) + (slot < strength / 3 ? 1 : 0); }

// The sample player table's qualities: tiers 1-3 by the model's hundreds,
// the experience cards and the templates their own.
int modelQuality(uint16_t model) {
    if (model >= 333 && model <= 335) return model - 332;
    if (model >= 101 && model <= 399) return model / 100;
    return 1;
}

bool isCareerModel(uint16_t model) { return model >= 3001 && model <= 3005; }

// The card's skill potential with those levels: quality plus colour (the
// sample "QualityProperty.plist"), three a grade gained, and the strengthening's.
int potentialOf(const StandInServer::Card& card, const uint8_t levels[]) {
    int p = modelQuality(card.model) + card.colour;
    for (int i = 0; i < kSlots; ++i) {
        const SkillRow* row = skillRow(card.skills[i]);
        if (row && row->quality > 3) p += 3 * (gradeOf(*row, levels[i]) - row->quality);
    }
    const int s = card.strength;
    return p + (s <= 9 ? s : s <= 20 ? 10 : s - 10);
}

uint32_t today() { return uint32_t(std::time(nullptr)) / kSecondsPerDay; }

// The replacement's price by the old skill's grade: gold up to grade 4,
// diamonds above, nothing outside 2-7.
struct Price {
    int32_t coins = 0;
    int32_t diamonds = 0;
};
Price replacementPrice(int grade) {
    if (grade >= 2 && grade <= 4) return {10000 * (grade - 1), 0};
    if (grade >= 5 && grade <= 7) return {0, 100 * (grade - 3)};
    return {};
}

// The skill cards the sample item table lists of a quality, in id order.
std::vector<uint32_t> skillCardsOf(int quality) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 30001; id <= 30099; ++id) {
        const SampleItem* row = SampleItem::find(id);
        if (row && row->list == SampleItem::kSkillCards && row->quality == quality) ids.push_back(id);
    }
    return ids;
}

// Whether the club holds every card of the list, a card listed twice twice.
bool holdsAll(const StandInServer::ClubState& club, const std::vector<uint32_t>& ids) {
    std::map<uint32_t, uint32_t> need;
    for (uint32_t id : ids) ++need[id];
    for (const auto& [id, count] : need) {
        auto held = club.items.find(id);
        if (held == club.items.end() || held->second < count) return false;
    }
    return true;
}

// The item ids that follow in a request, to its end.
std::vector<uint32_t> restOfIds(FrameReader& payload) {
    std::vector<uint32_t> ids;
    while (payload.remaining() >= 4) ids.push_back(payload.u32());
    return ids;
}

// The level-up's refusals, as the skills tab's table names them.
constexpr int kRaiseNoCard = 1, kRaisePotential = 2, kRaiseCap = 3, kRaiseBadRequest = 4, kRaiseCareer = 7;
constexpr int kResetDiamonds = 1, kResetBadRequest = 2;
constexpr int kReplaceFunds = 1, kReplaceCategory = 2, kReplaceSame = 3, kReplaceQuality = 4, kReplaceBadRequest = 6;
constexpr int kRefreshNotThree = 1, kRefreshBad = 2, kRefreshGold = 5, kRefreshDiamonds = 6, kRefreshShort = 7;
constexpr int kCommitNotThree = 1, kCommitBad = 2, kCommitShort = 5;

}  // namespace

StandInServer::Bytes StandInServer::skillLevelUp(FrameReader& payload, const Session* session) {
    const uint32_t cardId = payload.u32();
    uint8_t levels[kSlots] = {};
    for (uint8_t& level : levels) level = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kSkillLevelUp).u8(uint32_t(code)).text16("").frame(); };
    const int index = cardIndex(*club, cardId);
    if (payload.cut() || index < 0) return refuse(kRaiseBadRequest);
    Card& card = club->cards[size_t(index)];
    if (isCareerModel(card.model)) return refuse(kRaiseCareer);
    std::vector<uint32_t> spent;
    for (int i = 0; i < kSlots; ++i) {
        // An empty slot's byte is whatever the client's copy holds there
        // (a reset writes 1 into all three): it is not read.
        const SkillRow* row = skillRow(card.skills[i]);
        if (!row) {
            levels[i] = card.skillLevels[i];
            continue;
        }
        if (levels[i] < card.skillLevels[i]) return refuse(kRaiseBadRequest);
        for (int level = card.skillLevels[i]; level < levels[i]; ++level) {
            if (level >= capOf(*row, i, card.strength)) return refuse(kRaiseCap);
            spent.push_back(cardFor(*row, level));
        }
    }
    int used = 0;
    for (int i = 0; i < kSlots; ++i) used += card.skills[i] != 0 ? levels[i] : 0;
    if (used > potentialOf(card, levels)) return refuse(kRaisePotential);
    if (!holdsAll(*club, spent)) return refuse(kRaiseNoCard);
    for (uint32_t id : spent) spendItem(*club, id, 1);
    std::copy(std::begin(levels), std::end(levels), std::begin(card.skillLevels));
    changed();
    return FrameBuilder(kSkillLevelUp).u8(0).text16("").frame();
}

StandInServer::Bytes StandInServer::skillReset(FrameReader& payload, const Session* session) {
    const uint32_t cardId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto reply = [](int code) { return FrameBuilder(kSkillReset).u8(uint32_t(code)).text16("").frame(); };
    const int index = cardIndex(*club, cardId);
    if (payload.cut() || index < 0) return reply(kResetBadRequest);
    if (club->club.role.diamonds < kSkillResetPrice) return reply(kResetDiamonds);
    // Every skill back to level 1; the cards spent on it are not returned.
    Card& card = club->cards[size_t(index)];
    for (int i = 0; i < kSlots; ++i) {
        if (card.skills[i] != 0) card.skillLevels[i] = 1;
    }
    club->club.role.diamonds -= kSkillResetPrice;
    changed();
    return reply(0);
}

StandInServer::Bytes StandInServer::skillReplace(FrameReader& payload, const Session* session) {
    const uint32_t cardId = payload.u32();
    const int slot = int(payload.u8()) - 1;
    const uint16_t skill = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto reply = [](int code) { return FrameBuilder(kSkillReplace).u8(uint32_t(code)).frame(); };
    const int index = cardIndex(*club, cardId);
    if (payload.cut() || index < 0 || slot < 0 || slot >= kSlots) return reply(kReplaceBadRequest);
    Card& card = club->cards[size_t(index)];
    const SkillRow* old = skillRow(card.skills[slot]);
    const SkillRow* chosen = skillRow(skill);
    if (!old || !chosen) return reply(kReplaceBadRequest);
    if (chosen->category != old->category) return reply(kReplaceCategory);
    if (chosen->subCategory == old->subCategory || std::find(std::begin(card.skills), std::end(card.skills), skill) != std::end(card.skills))
        return reply(kReplaceSame);
    if (chosen->quality != old->quality) return reply(kReplaceQuality);
    const Price price = replacementPrice(gradeOf(*old, card.skillLevels[slot]));
    Scenario::Role& role = club->club.role;
    if (role.coins < price.coins || role.diamonds < price.diamonds) return reply(kReplaceFunds);
    role.coins -= price.coins;
    role.diamonds -= price.diamonds;
    card.skills[slot] = skill;
    card.skillLevels[slot] = 1;
    changed();
    return reply(0);
}

StandInServer::Bytes StandInServer::skillFreeRefresh(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    return FrameBuilder(kSkillFreeRefresh).u8(club->skillRefreshDay == today() ? 1 : 0).frame();
}

StandInServer::Bytes StandInServer::skillRefresh(FrameReader& payload, const Session* session) {
    const uint8_t currency = payload.u8();
    const std::vector<uint32_t> ids = restOfIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return FrameBuilder(kSkillRefresh).u8(uint32_t(code)).u32(0).text16("").frame(); };
    if (payload.cut() || ids.size() != 3) return refuse(kRefreshNotThree);
    const SampleItem* first = SampleItem::find(ids[0]);
    if (!first || first->list != SampleItem::kSkillCards) return refuse(kRefreshBad);
    for (uint32_t id : ids) {
        const SampleItem* row = SampleItem::find(id);
        if (!row || row->list != SampleItem::kSkillCards || row->quality != first->quality) return refuse(kRefreshBad);
    }
    if (currency != 1 && currency != 2) return refuse(kRefreshBad);
    if (!holdsAll(*club, ids)) return refuse(kRefreshShort);
    Scenario::Role& role = club->club.role;
    const bool free = club->skillRefreshDay != today();
    if (!free && currency == 1 && role.coins < kSkillRefreshGold) return refuse(kRefreshGold);
    if (!free && currency == 2 && role.diamonds < kSkillRefreshDiamonds) return refuse(kRefreshDiamonds);
    if (free) {
        club->skillRefreshDay = today();
    } else if (currency == 1) {
        role.coins -= kSkillRefreshGold;
    } else {
        role.diamonds -= kSkillRefreshDiamonds;
    }
    // A card of the three's quality, walked in turn by what was put in.
    const std::vector<uint32_t> offered = skillCardsOf(first->quality);
    uint64_t turn = club->skillPreview;
    for (uint32_t id : ids) turn += id;
    club->skillPreview = offered.empty() ? ids[0] : offered[size_t(turn % offered.size())];
    changed();
    return FrameBuilder(kSkillRefresh).u8(0).u32(club->skillPreview).text16("").frame();
}

StandInServer::Bytes StandInServer::skillCommit(FrameReader& payload, const Session* session) {
    const uint32_t preview = payload.u32();
    const std::vector<uint32_t> ids = restOfIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto reply = [](int code) { return FrameBuilder(kSkillCommit).u8(uint32_t(code)).u32(0).text16("").frame(); };
    if (payload.cut() || ids.size() != 3) return reply(kCommitNotThree);
    if (preview == 0 || preview != club->skillPreview) return reply(kCommitBad);
    if (!holdsAll(*club, ids)) return reply(kCommitShort);
    for (uint32_t id : ids) spendItem(*club, id, 1);
    ++club->items[preview];
    club->skillPreview = 0;
    changed();
    return reply(0);
}

StandInServer::Bytes StandInServer::skillBlueprint(FrameReader& payload, const Session* session) {
    const uint32_t blueprint = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto reply = [](int code) { return FrameBuilder(kSkillBlueprint).u8(uint32_t(code)).u32(0).text16("").frame(); };
    const SampleItem* row = SampleItem::find(blueprint);
    if (payload.cut() || !row || row->type != 12 || !holdsAll(*club, {blueprint})) return reply(kCommitNotThree);
    const std::vector<uint32_t> materials(row->equips.begin() + 1, row->equips.end());
    if (!holdsAll(*club, materials)) return reply(kCommitShort);
    spendItem(*club, blueprint, 1);
    for (uint32_t id : materials) spendItem(*club, id, 1);
    ++club->items[row->equips[0]];
    changed();
    return reply(0);
}
