// The store: the card draws with their free timers, the store list, the
// career market, and the partner platform's notice of a payment.
#include <algorithm>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr int kTabs = 2;
constexpr int kPools = 3;
enum DrawMode { kFreeDraw = 0, kSingleDraw = 1, kTenDraw = 2 };
// Refusals of a draw, as the draw screen reads them.
constexpr int kBankFull = 1;
constexpr int kFreeDrawsUsed = 2;
constexpr int kNotYetFree = 3;
constexpr int kDiamondsShort = 4;
constexpr int kDrawMalformed = 5;  // shown as a validation error
constexpr uint32_t kSecondsPerDay = 86400;
// Per pool: seconds until the next free draw after one, the prices of one
// and of ten draws ("Store.plist" entries 1-6 of the sample data say the
// same), the gold a skill draw gives.
constexpr uint32_t kFreePeriod[kPools] = {600, 86400, 259200};
constexpr int kPrice[kTabs][kPools] = {{30, 100, 300}, {20, 60, 200}};
constexpr int kPriceTen[kTabs][kPools] = {{270, 900, 2700}, {180, 540, 1800}};
constexpr int kSkillGold[kPools] = {1000, 2000, 3000};
constexpr int kDrawsPerTen = 10;
// The player models a pool draws from (tier pool + 1 of the sample models,
// t01-t05 and t51-t55); every skill draw gives the sample item table's skill card.
constexpr uint32_t kSkillCard = 30001;
// The recharge a VIP level starts at (level n + 1 from kVipBounds[n - 1]);
// the client's VIP table holds the same figures.
constexpr int kVipBounds[] = {1000,    5000,    20000,   30000,   40000,   100000,  200000,  500000,
                              1000000, 1500000, 2000000, 2600000, 3400000, 4000000, 4100000, 4200000,
                              4300000, 4400000, 4500000, 4600000, 4700000, 4800000, 4900000, 5000000};
// Price paid (yuan) -> diamonds credited, as the recharge screen credits them.
constexpr std::pair<int, uint32_t> kCredits[] = {{5, 50},    {10, 100},   {30, 300},   {50, 550},
                                                 {100, 1120}, {500, 5700}, {1000, 11600}};
constexpr uint32_t kMonthCardCredit = 300;
constexpr uint8_t kMonthCardDays = 30;
// The store list: the sample "Store.plist" articles the server offers, with
// their sale window, discount window, stock and discount.
struct Article {
    uint32_t id;
    uint32_t saleSeconds;      // after the server's start; 0 not time-limited
    uint32_t discountSeconds;  // after the server's start; 0 no discount
    uint16_t stock;
    uint8_t discount;
};
constexpr Article kArticles[] = {
    {1, 0, 0, 0, 100},  {2, 0, 0, 0, 100},    {3, 0, 0, 0, 100},   {4, 0, 0, 0, 100},   {5, 0, 0, 0, 100},
    {6, 0, 0, 0, 100},  {8, 0, 0, 0, 100},    {11, 0, 0, 0, 100},  {12, 0, 3600, 0, 80}, {13, 7200, 0, 0, 100},
    {14, 0, 0, 3, 100}, {15, 0, 0, 0, 100},   {31, 0, 0, 0, 100},  {32, 0, 0, 0, 100},
};
// The market: six slots, renewed every hour; a paid refresh costs 50
// diamonds times the refreshes of the day so far plus one, at most 500.
constexpr size_t kMarketSlots = 6;
constexpr uint32_t kMarketSeconds = 3600;
constexpr uint32_t kRefreshStep = 50;
constexpr uint32_t kRefreshCap = 500;
constexpr int kMarketRefreshShort = 1;
// Purchase results, as the market reads them.
constexpr int kBuyDiamondsShort = 1;
constexpr int kBuySold = 2;
constexpr int kBuyGoldShort = 3;
constexpr int kBuyBankFull = 4;
constexpr int kBuyNotForGold = 5;
constexpr int kBuyListChanged = 6;
constexpr uint8_t kBuyGold = 1;
constexpr uint8_t kBuyDiamonds = 2;

uint32_t now() { return uint32_t(std::time(nullptr)); }

int vipOf(uint32_t recharged) {
    if (recharged == 0) return 0;
    int level = 1;
    for (int bound : kVipBounds) level += recharged >= uint32_t(bound) ? 1 : 0;
    return level;
}

// Automatic matches a VIP level allows a day.
int autoCap(int vip, int clubLevel) {
    if (vip > 0) return vip * 10 + 10;
    return clubLevel < 30 ? 0 : 10;
}

// The draw price after the VIP reduction, rounded down as the client does.
int vipPrice(int price, uint32_t recharged) {
    const int vip = vipOf(recharged);
    const float factor = vip > 5 ? 0.9f : vip > 2 ? 0.95f : 1.0f;
    return int(float(price) * factor);
}

uint8_t colourOfTier(int tier) { return tier == 1 ? 1 : 2; }

}  // namespace

int StandInServer::vipLevel(uint32_t recharged) { return vipOf(recharged); }

void StandInServer::settleStore(ClubState& club) {
    ClubState::Store& s = club.store;
    const uint32_t today = now() / kSecondsPerDay;
    if (s.freeDay != today) {
        s.freeDay = today;
        s.freeUsed[0] = s.freeUsed[1] = 0;
    }
    if (s.marketDay != today) {
        s.marketDay = today;
        s.marketRefreshes = 0;
    }
    if (s.market.empty() || now() >= s.marketRenewAt) renewMarket(club);
}

void StandInServer::renewMarket(ClubState& club) {
    ClubState::Store& s = club.store;
    std::mt19937 random(m_seed ^ (club.club.id * 2654435761u) ^ (++s.marketLists * 40503u));
    s.market.clear();
    for (size_t i = 0; i < kMarketSlots; ++i) {
        ClubState::MarketSlot slot;
        slot.slot = uint8_t(s.marketLists * kMarketSlots + i) ;
        const int tier = int(random() % 3) + 1;
        slot.model = uint16_t(tier * 100 + (random() % 2) * 50 + random() % 5 + 1);
        slot.colour = uint8_t(colourOfTier(tier) + random() % 2);
        slot.level = uint16_t(1 + random() % 10);
        slot.gold = i % 2 == 0 ? uint32_t(tier) * 12500 : 0;
        slot.diamonds = uint32_t(tier) * 30;
        slot.discount = i == 1 ? 80 : 100;
        s.market.push_back(slot);
    }
    s.marketRenewAt = now() + kMarketSeconds;
}

StandInServer::Bytes StandInServer::marketFrame(int id, const ClubState& club) const {
    const ClubState::Store& s = club.store;
    FrameBuilder reply{uint16_t(id)};
    if (id == kMarketRefresh) reply.u8(0).u32(std::min(kRefreshStep * s.marketRefreshes, kRefreshCap));
    reply.u16(s.marketRefreshes).u32(s.marketRenewAt > now() ? s.marketRenewAt - now() : 0).u8(uint32_t(s.market.size()));
    for (const ClubState::MarketSlot& m : s.market) {
        reply.u8(m.slot).u8(m.onSale ? 1 : 0).u8(0).u32(m.model).u8(m.colour).u16(m.level);
        reply.u8(0).u8(0).u8(1).u8(1).u8(1);  // no tags, not strengthened, skills at 1
        reply.u32(m.gold).u32(m.diamonds).u8(m.discount);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::draw(FrameReader& payload, const Session* session) {
    const int tab = payload.u8(), pool = payload.u8(), mode = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (payload.cut() || tab >= kTabs || pool >= kPools || mode > kTenDraw) return resultReply(kDraw, kDrawMalformed);
    settleStore(*club);
    ClubState::Store& s = club->store;
    Scenario::Role& role = club->club.role;
    const int count = mode == kTenDraw ? kDrawsPerTen : 1;
    if (tab == 0 && club->cards.size() + size_t(count) > kCardBank) {
        return resultReply(kDraw, kBankFull);
    }
    const size_t timer = size_t(tab * kPools + pool);
    if (mode == kFreeDraw) {
        if (s.freeAt[timer] > now()) return resultReply(kDraw, kNotYetFree);
        if (pool == 0 && s.freeUsed[tab] >= kFreeDraws) return resultReply(kDraw, kFreeDrawsUsed);
        s.freeAt[timer] = now() + kFreePeriod[pool];
        if (pool == 0) ++s.freeUsed[tab];
    } else {
        const int cost = vipPrice(mode == kTenDraw ? kPriceTen[tab][pool] : kPrice[tab][pool], s.recharged);
        if (role.diamonds < cost) return resultReply(kDraw, kDiamondsShort);
        role.diamonds -= cost;
    }
    std::mt19937 random(m_seed ^ (club->club.id * 2654435761u) ^ (++s.draws * 2246822519u));
    FrameBuilder reply(kDraw);
    reply.u8(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        if (tab == 0) {
            const int tier = pool + 1;
            const uint16_t model = uint16_t(tier * 100 + (random() % 2) * 50 + random() % 5 + 1);
            // A drawn card stands in no line-up: the places of the cards before
            // it are written out first, as the line-up editor's first save would.
            if (club->positions.empty()) {
                std::vector<uint8_t> places;
                for (size_t k = 0; k < club->cards.size(); ++k) places.push_back(positionOf(*club, k));
                club->positions = std::move(places);
            }
            addCard(*club, model, colourOfTier(tier));
            club->positions.push_back(0);
            reply.u16(model);
        } else {
            ++club->items[kSkillCard];
            reply.u16(kSkillCard);
        }
    }
    if (tab == 1) role.coins += kSkillGold[pool] * count;
    changed();
    return reply.u8(0).u8(0).u8(0).u8(0).u8(0).text16("").frame();
}

StandInServer::Bytes StandInServer::drawTimers(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleStore(*club);
    const ClubState::Store& s = club->store;
    FrameBuilder reply(kDrawTimers);
    for (int tab = 0; tab < kTabs; ++tab) {
        for (int pool = 0; pool < kPools; ++pool) {
            const uint32_t at = s.freeAt[tab * kPools + pool];
            reply.u32(at > now() ? at - now() : 0);
            reply.u32(pool == 0 ? kFreeDraws - std::min(kFreeDraws, s.freeUsed[tab]) : 1);
        }
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::storeList(FrameReader&, const Session* session) {
    if (!teamOf(*session)) return {};
    const uint32_t running = now() - m_startTime;
    const auto left = [running](uint32_t window) { return window > running ? window - running : 0; };
    FrameBuilder reply(kStoreList);
    reply.u8(uint32_t(std::size(kArticles)));
    for (const Article& a : kArticles) {
        reply.u32(a.id).u32(left(a.saleSeconds)).u32(left(a.discountSeconds)).u16(a.stock).u8(a.discount);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::market(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleStore(*club);
    return marketFrame(kMarket, *club);
}

StandInServer::Bytes StandInServer::marketRefresh(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleStore(*club);
    ClubState::Store& s = club->store;
    const uint32_t cost = std::min(kRefreshStep * (s.marketRefreshes + 1u), kRefreshCap);
    if (club->club.role.diamonds < int64_t(cost)) return resultReply(kMarketRefresh, kMarketRefreshShort);
    club->club.role.diamonds -= int32_t(cost);
    ++s.marketRefreshes;
    renewMarket(*club);
    changed();
    return marketFrame(kMarketRefresh, *club);
}

StandInServer::Bytes StandInServer::marketBuy(FrameReader& payload, const Session* session) {
    const uint8_t slotId = uint8_t(payload.u8());
    const uint8_t currency = uint8_t(payload.u8());
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleStore(*club);
    ClubState::Store& s = club->store;
    auto slot = std::find_if(s.market.begin(), s.market.end(),
                             [slotId](const ClubState::MarketSlot& m) { return m.slot == slotId; });
    if (payload.cut() || slot == s.market.end() || (currency != kBuyGold && currency != kBuyDiamonds)) {
        return resultReply(kMarketBuy, kBuyListChanged);
    }
    if (!slot->onSale) return resultReply(kMarketBuy, kBuySold);
    if (currency == kBuyGold && slot->gold == 0) return resultReply(kMarketBuy, kBuyNotForGold);
    // Bought cards join the career card library, which keeps to what one
    // 55036 frame holds.
    if (s.careerCards.size() >= kCardBank ||
        club->career.cards.size() + s.careerCards.size() >= Scenario::Career::kMostCards)
        return resultReply(kMarketBuy, kBuyBankFull);
    Scenario::Role& role = club->club.role;
    uint32_t gold = 0, diamonds = 0;
    if (currency == kBuyGold) {
        gold = uint32_t(uint64_t(slot->discount) * slot->gold / 100);
        if (role.coins < int64_t(gold)) return resultReply(kMarketBuy, kBuyGoldShort);
        role.coins -= int32_t(gold);
    } else {
        const uint64_t d = uint64_t(slot->discount) * slot->diamonds;
        diamonds = uint32_t(d > 99 ? d / 100 : 1);
        if (role.diamonds < int64_t(diamonds)) return resultReply(kMarketBuy, kBuyDiamondsShort);
        role.diamonds -= int32_t(diamonds);
    }
    slot->onSale = false;
    s.careerCards.push_back({slot->model, slot->colour});
    changed();
    return FrameBuilder(kMarketBuy).u8(0).u32(gold).u32(diamonds).frame();
}

bool StandInServer::creditPayment(uint32_t clubId, int price) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Account& account : m_accounts) {
        for (ClubState& club : account.clubs) {
            if (club.club.id != clubId) continue;
            uint32_t credit = 0;
            for (const auto& [paid, diamonds] : kCredits) credit = paid == price ? diamonds : credit;
            ClubState::Store& s = club.store;
            const int oldVip = vipOf(s.recharged);
            club.club.role.diamonds = int32_t(std::min<int64_t>(int64_t(club.club.role.diamonds) + credit, INT32_MAX));
            s.recharged += credit;
            if (credit == kMonthCardCredit) s.monthCardDays = kMonthCardDays;
            const int level = club.club.role.level;
            const int autos = int(s.autoCount) + autoCap(vipOf(s.recharged), level) - autoCap(oldVip, level);
            s.autoCount = uint8_t(std::clamp(autos, 0, 255));
            m_changed = false;
            saveSnapshot();
            return true;
        }
    }
    return false;
}
