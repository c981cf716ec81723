// The career card library and the career lineup: a slot filled (55014),
// career cards sold (55037) and the locked set replaced (55038).
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// Answers three requests on a club's career cards: putting one in a lineup slot, selling some for
// gold, and setting which are locked. Before looking up an id, each turns the cards still waiting
// in the market's purchase list into career cards, so that ids the client was shown can be found.
// The checks run to their end before a slot, lock or coin changes, and a success calls changed()
// before it replies. A card outside the lineup has slot 0.
constexpr uint8_t kSlots = 5;
constexpr uint32_t kGoldPerLevel = 100;

// 55014's refusals.
constexpr int kSlotMismatch = 1;
constexpr int kNotACareerCard = 6;
constexpr int kOwnSlot = 8;
constexpr int kNoPlayer = 9;
constexpr int kInLineup = 10;
constexpr int kNotInCareer = 11;
constexpr int kAboveThePlayer = 12;
// 55037's refusals.
constexpr int kNoSuchCard = 1;
constexpr int kLocked = 3;
constexpr int kThePlayersCard = 6;
constexpr int kInCareerLineup = 7;
// 55038's refusal.
constexpr int kNotTheClubs = 1;

// The positions the sample player table gives a model: the last digit and
// the next one round (career templates 3001-3005 play their own only).
std::pair<int, int> samplePositions(uint16_t model) {
    // Model 3003 gives {3, 3}. Other models go by their last digit: 104 gives {4, 5}, and 105
    // wraps round to {5, 1}.
    if (model >= 3001 && model <= 3005) return {model - 3000, model - 3000};
    const int p = model % 10;
    // {0, 0} means no position, as for a model ending in 8.
    if (p < 1 || p > kSlots) return {0, 0};
    return {p, p % kSlots + 1};
}

// The ids a request lists, as many as its frame holds.
std::vector<uint32_t> listedIds(FrameReader& payload) {
    // A tail of one to three bytes is dropped, and an empty request gives an empty list.
    std::vector<uint32_t> ids;
    while (payload.remaining() >= 4) ids.push_back(payload.u32());
    return ids;
}

}  // namespace

// Must number the cards just as careerCards lists them, past the highest id in use and in the same
// order. If that highest id is 12, two bought cards become 13 and 14.
void StandInServer::adoptBoughtCareerCards(ClubState& club) {
    // The market's cards are listed after the others with the next ids in
    // turn; they keep those ids as cards of their own.
    uint32_t next = careerPlayerId(club) + 1;
    for (const Scenario::CareerCard& c : club.career.cards) next = std::max(next, c.id + 1);
    for (const auto& bought : club.store.careerCards) {
        Scenario::CareerCard card;
        card.id = next++;
        card.model = bought.first;
        card.colour = bought.second;
        club.career.cards.push_back(card);
    }
    // Without this the next call would add the same cards again under new ids.
    club.store.careerCards.clear();
}

StandInServer::Bytes StandInServer::careerSlot(FrameReader& payload, const Session* session) {
    const uint8_t slot = payload.u8();
    const uint32_t cardId = payload.u32();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    Scenario::Career& career = club->career;
    if (!career.hasPlayer()) return resultReply(kCareerSlot, kNoPlayer);
    if (!career.inCareer) return resultReply(kCareerSlot, kNotInCareer);
    // Adding cards can move the vector's storage, so this has to come before picked points into
    // it.
    adoptBoughtCareerCards(*club);
    auto picked = std::find_if(career.cards.begin(), career.cards.end(),
                               [cardId](const Scenario::CareerCard& c) { return c.id == cardId; });
    if (picked == career.cards.end()) return resultReply(kCareerSlot, kNotACareerCard);
    if (slot == careerPosition(career)) return resultReply(kCareerSlot, kOwnSlot);
    if (picked->slot != 0) return resultReply(kCareerSlot, kInLineup);
    const std::pair<int, int> positions = samplePositions(picked->model);
    auto fits = [slot](int p) { return p == slot || p == slot + kSlots; };
    // The range is tested as well as the fit, since slot 0 would match a model whose positions are
    // {0, 0}.
    if (slot < 1 || slot > kSlots || !(fits(positions.first) || fits(positions.second)))
        return resultReply(kCareerSlot, kSlotMismatch);
    if (picked->level > career.level) return resultReply(kCareerSlot, kAboveThePlayer);
    // Sends the slot's present card back to 0, so that two cards never share it. The picked card
    // is still at 0 here and is untouched.
    for (Scenario::CareerCard& c : career.cards) {
        if (c.slot == slot) c.slot = 0;
    }
    picked->slot = slot;
    changed();
    return resultReply(kCareerSlot, 0);
}

StandInServer::Bytes StandInServer::sellCareerCards(FrameReader& payload, const Session* session) {
    const std::vector<uint32_t> ids = listedIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    adoptBoughtCareerCards(*club);
    Scenario::Career& career = club->career;
    uint64_t gold = 0;
    std::set<uint32_t> selling;
    // Nothing is removed or paid inside this loop, so one refused id leaves the whole sale undone.
    for (uint32_t id : ids) {
        // careerPlayerId gives 0 when there is no player, so without the first test a listed 0
        // would be taken for his card.
        if (career.hasPlayer() && id == careerPlayerId(*club)) return resultReply(kSellCareerCards, kThePlayersCard);
        auto card = std::find_if(career.cards.begin(), career.cards.end(),
                                 [id](const Scenario::CareerCard& c) { return c.id == id; });
        // An id listed twice is refused, as it would be paid twice but removed once.
        if (card == career.cards.end() || selling.count(id)) return resultReply(kSellCareerCards, kNoSuchCard);
        if (card->locked) return resultReply(kSellCareerCards, kLocked);
        if (card->slot != 0) return resultReply(kSellCareerCards, kInCareerLineup);
        selling.insert(id);
        // Cards of levels 3 and 5 bring 300 + 500 = 800 gold.
        gold += uint64_t(kGoldPerLevel) * card->level;
    }
    career.cards.erase(std::remove_if(career.cards.begin(), career.cards.end(),
                                      [&selling](const Scenario::CareerCard& c) { return selling.count(c.id) != 0; }),
                       career.cards.end());
    int32_t& coins = club->club.role.coins;
    // Added in 64 bits and held at INT32_MAX, so a large sale cannot overflow the 32-bit coins.
    coins = int32_t(std::min<int64_t>(int64_t(coins) + int64_t(gold), INT32_MAX));
    changed();
    return FrameBuilder(kSellCareerCards).u8(0).u32(uint32_t(coins)).text16("").frame();
}

StandInServer::Bytes StandInServer::lockCareerCards(FrameReader& payload, const Session* session) {
    const std::vector<uint32_t> ids = listedIds(payload);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    adoptBoughtCareerCards(*club);
    Scenario::Career& career = club->career;
    // A set, so an id listed twice counts once.
    const std::set<uint32_t> locking(ids.begin(), ids.end());
    for (uint32_t id : locking) {
        const bool known = std::any_of(career.cards.begin(), career.cards.end(),
                                       [id](const Scenario::CareerCard& c) { return c.id == id; });
        if (!known) return resultReply(kLockCareerCards, kNotTheClubs);
    }
    // The list replaces the old locks: a card it leaves out is unlocked, and an empty list unlocks
    // them all.
    for (Scenario::CareerCard& c : career.cards) c.locked = locking.count(c.id) != 0;
    changed();
    return resultReply(kLockCareerCards, 0);
}
