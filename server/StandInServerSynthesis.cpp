// Player synthesis: whether today's free refresh is unused (20010), a
// preview made from five cards (20008), the commit that turns the five into
// the kept preview (20009) and the day's recipes of the scenario (20007).
// The preview takes the best material's quality and colour, level 1, from
// the sample models of scripts/make-sample-data.sh; the four players of a
// recipe in its colour give the recipe's result instead.
#include <algorithm>
#include <ctime>
#include <tuple>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint8_t kGold = 1, kDiamonds = 2;
constexpr uint8_t kOrange = 5, kBlue = 3;
constexpr uint8_t kRecipeTag = 1;  // an orange recipe's result carries it

// Refresh refusals, in the tab's table.
constexpr int kRefreshFunds = 1;
constexpr int kRefreshLineup = 2;
constexpr int kRefreshData = 3;
constexpr int kRefreshLocked = 5;
constexpr int kRefreshWildcard = 7;
// Commit refusals.
constexpr int kCommitLineup = 1;
constexpr int kCommitMissing = 2;
constexpr int kCommitNoPreview = 4;
constexpr int kCommitLocked = 6;
constexpr int kCommitWildcard = 8;

// The sample models beyond the tiers' (scripts/make-sample-data.sh).
constexpr uint16_t kLegendModel = 2501;    // quality 4
constexpr uint16_t kAllRounderModel = 401;  // quality 4, type 8
constexpr uint16_t kRookieModel = 402;      // quality 2, type 10

uint32_t today() { return uint32_t(std::time(nullptr)) / kSecondsPerDay; }

// A sample model's quality: tier t's models t01-t05 and t51-t55 are of
// quality t, the experience cards of their own; anything else 1.
int qualityOf(uint16_t model) {
    if (model >= 333 && model <= 335) return model - 332;
    if (model == kLegendModel || model == kAllRounderModel) return 4;
    if (model == kRookieModel) return 2;
    const int tier = model / 100, place = model % 100;
    const bool tiered = tier >= 1 && tier <= 3 && ((place >= 1 && place <= 5) || (place >= 51 && place <= 55));
    return tiered ? tier : 1;
}

// A sample model of that quality, the n-th refresh's.
uint16_t modelOfQuality(int quality, uint32_t n) {
    if (quality >= 4) return n % 2 == 0 ? kLegendModel : kAllRounderModel;
    return uint16_t(quality * 100 + int(n % 2) * 50 + int(n % 5) + 1);
}

// The best of the materials: quality, tag count, colour; the first of equals.
const StandInServer::Card& bestOf(const std::vector<const StandInServer::Card*>& cards) {
    auto key = [](const StandInServer::Card& c) { return std::make_tuple(qualityOf(c.model), c.tags.size(), c.colour); };
    const StandInServer::Card* best = cards.front();
    for (const StandInServer::Card* c : cards) {
        if (key(*c) > key(*best)) best = c;
    }
    return *best;
}

// Whether the materials hold each of the recipe's four players in its colour.
bool matches(const Scenario::Recipe& recipe, uint8_t colour, std::vector<const StandInServer::Card*> cards) {
    if (recipe.models.size() != Scenario::Recipe::kMostPlayers) return false;
    for (uint16_t model : recipe.models) {
        auto it = std::find_if(cards.begin(), cards.end(),
                               [&](const StandInServer::Card* c) { return c->model == model && c->colour == colour; });
        if (it == cards.end()) return false;
        cards.erase(it);
    }
    return true;
}

// The ids of a request: u8 count, u32 each; empty when the frame is short.
std::vector<uint32_t> readIds(FrameReader& payload) {
    const uint8_t count = payload.u8();
    std::vector<uint32_t> ids;
    for (uint8_t i = 0; i < count && !payload.cut(); ++i) ids.push_back(payload.u32());
    if (payload.cut()) ids.clear();
    return ids;
}

}  // namespace

StandInServer::Bytes StandInServer::synthesisFree(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    return resultReply(kSynthesisFree, club->synthesisFreeDay == today() ? 1 : 0);
}

StandInServer::Bytes StandInServer::synthesisRefresh(FrameReader& payload, const Session* session) {
    const uint8_t currency = payload.u8();
    const std::vector<uint32_t> ids = readIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kSynthesisRefresh, code); };
    std::vector<uint32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    const bool twice = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    if (ids.size() != size_t(kSynthesisMaterials) || twice || (currency != kGold && currency != kDiamonds))
        return refuse(kRefreshData);
    std::vector<const Card*> materials;
    for (uint32_t id : ids) {
        const int at = cardIndex(*club, id);
        if (at < 0) return refuse(kRefreshData);
        const Card& card = club->cards[size_t(at)];
        if (positionOf(*club, size_t(at)) != 0) return refuse(kRefreshLineup);
        if (card.locked) return refuse(kRefreshLocked);
        if (card.model == kWildcardModel) return refuse(kRefreshWildcard);
        materials.push_back(&card);
    }
    const bool free = club->synthesisFreeDay != today();
    Scenario::Role& role = club->club.role;
    if (!free) {
        // The balances are signed: a negative one pays for nothing.
        if (currency == kGold && role.coins < kSynthesisGold) return refuse(kRefreshFunds);
        if (currency == kDiamonds && role.diamonds < kSynthesisDiamonds) return refuse(kRefreshFunds);
    }

    const Card& best = bestOf(materials);
    Card preview{modelOfQuality(qualityOf(best.model), club->synthesisRefreshes), best.colour};
    for (size_t r = 0; r < m_recipes.size(); ++r) {
        const uint8_t colour = r < 2 ? kOrange : kBlue;
        if (!matches(m_recipes[r], colour, materials)) continue;
        preview = Card{m_recipes[r].result, colour};
        if (colour == kOrange) preview.tags = {kRecipeTag};
        break;
    }
    if (free) {
        club->synthesisFreeDay = today();
    } else if (currency == kGold) {
        role.coins -= kSynthesisGold;
    } else {
        role.diamonds -= kSynthesisDiamonds;
    }
    ++club->synthesisRefreshes;
    club->hasSynthesisPreview = true;
    club->synthesisPreview = preview;
    club->synthesisMaterials = sorted;
    changed();

    FrameBuilder reply(kSynthesisRefresh);
    reply.u8(0).u16(preview.model).u8(preview.colour).u16(preview.level);
    for (uint16_t skill : preview.skills) reply.u16(skill);
    for (uint8_t level : preview.skillLevels) reply.u8(level);
    reply.u8(uint32_t(preview.tags.size()));
    for (uint8_t tag : preview.tags) reply.u8(tag);
    return reply.u8(preview.strength).text16("").frame();
}

StandInServer::Bytes StandInServer::synthesisCommit(FrameReader& payload, const Session* session) {
    std::vector<uint32_t> ids = readIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const auto refuse = [](int code) { return resultReply(kSynthesisCommit, code); };
    std::sort(ids.begin(), ids.end());
    if (ids.size() != size_t(kSynthesisMaterials) || std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        return refuse(kCommitMissing);
    for (uint32_t id : ids) {
        const int at = cardIndex(*club, id);
        if (at < 0) return refuse(kCommitMissing);
        const Card& card = club->cards[size_t(at)];
        if (positionOf(*club, size_t(at)) != 0) return refuse(kCommitLineup);
        if (card.locked) return refuse(kCommitLocked);
        if (card.model == kWildcardModel) return refuse(kCommitWildcard);
    }
    // Only the five the preview was made from make it.
    if (!club->hasSynthesisPreview || ids != club->synthesisMaterials) return refuse(kCommitNoPreview);
    removeCards(*club, ids);
    Card& made = addCard(*club, club->synthesisPreview.model, club->synthesisPreview.colour);
    const uint32_t id = made.id;
    made = club->synthesisPreview;
    made.id = id;
    club->hasSynthesisPreview = false;
    club->synthesisMaterials.clear();
    changed();
    return FrameBuilder(kSynthesisCommit).u8(0).text16("").frame();
}

StandInServer::Bytes StandInServer::synthesisRecipes(FrameReader&, const Session* session) {
    if (!teamOf(*session)) return {};
    FrameBuilder reply(kSynthesisRecipes);
    for (size_t n = 0; n < Scenario::Recipe::kMostRecipes; ++n) {
        const Scenario::Recipe recipe = n < m_recipes.size() ? m_recipes[n] : Scenario::Recipe{};
        reply.u8(uint32_t(recipe.models.size()));
        for (uint16_t model : recipe.models) reply.u16(model);
        reply.u16(recipe.result);
    }
    return reply.frame();
}
