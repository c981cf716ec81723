// The card warehouse and the club profile: selling cards (21001) and setting
// the locked set (21002), another club of this server (11002, the scenario's
// rival clubs) and the honour counters (11003). An unknown club is closed
// without an answer, as for a club of another server.
#include <algorithm>
#include <limits>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint16_t kBuffUnknown = 10000;
constexpr uint8_t kViewLogo = 1;
constexpr int kOwnClubWord = -1;
// Sale results: the client shows each its own text.
constexpr int kSold = 0;
constexpr int kNoSuchCard = 1;
constexpr int kInLineup = 2;
constexpr int kLocked = 3;
constexpr int kInCamp = 5;
constexpr int kLocksSet = 0;
constexpr int kNotOwnCard = 1;
constexpr uint8_t kLastPlayed = 10;
constexpr uint8_t kLastCamp = 14;

// The card ids of a sale or lock request; false when the frame holds fewer
// than its count says.
bool readIds(FrameReader& payload, std::vector<uint32_t>& ids) {
    const uint16_t count = payload.u16();
    for (uint16_t k = 0; k < count && !payload.cut(); ++k) ids.push_back(uint32_t(payload.i32()));
    return !payload.cut();
}

// The sample data's model qualities: the hundreds of a player model (its
// tier), the experience cards 333-335 their own, anything else 1.
int qualityOf(uint16_t model) {
    if (model >= 333 && model <= 335) return model - 332;
    if (model >= 100 && model < 1000) return model / 100;
    return 1;
}

}  // namespace

int32_t StandInServer::salePrice(const Card& card) {
    return qualityOf(card.model) * 400 + int32_t(card.level) * 20 - 20;
}

const StandInServer::Rival* StandInServer::rivalOf(uint32_t clubId) const {
    for (const Rival& rival : m_rivals) {
        if (rival.state.club.id == clubId) return &rival;
    }
    return nullptr;
}

void StandInServer::writeClubView(FrameBuilder& out, const Scenario::Club& club, uint32_t strength, bool textExperience) {
    const Scenario::Role& role = club.role;
    out.text8(club.name).u32(role.experience).u8(role.level).u8(role.energy);
    out.u32(uint32_t(role.diamonds)).u32(uint32_t(role.coins)).u32(0).u8(kViewLogo);
    out.u32(strength);
    out.u32(0).u8(0).u32(0).u8(0);  // no title, no head coach
    // After the cards 11002 writes the career player's id, 46007 a byte.
    ListInFrame list(out, 2, textExperience ? 4 : 1);
    for (size_t i = 0; i < club.cards.size(); ++i) {
        // Its list place is its line-up position (1-5 the starters).
        const uint8_t position = uint8_t(std::min<size_t>(i + 1, 0xFF));
        Card shown = club.cards[i];
        shown.id = club.id * 100 + position;
        FrameBuilder record(0);
        writeCard(record, shown, i < kLastPlayed ? position : 0, textExperience);
        if (!list.add(record.u16(kBuffUnknown).u16(0))) break;
    }
    list.writeTo(out);
}

StandInServer::Bytes StandInServer::sellCards(FrameReader& payload, const Session* session) {
    std::vector<uint32_t> ids;
    const bool whole = readIds(payload, ids);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (!whole || ids.empty()) return resultReply(kSellCards, kNoSuchCard);
    int64_t gold = club->club.role.coins;
    for (size_t k = 0; k < ids.size(); ++k) {
        const int at = cardIndex(*club, ids[k]);
        // A card named twice is not there the second time.
        if (at < 0 || std::find(ids.begin(), ids.begin() + long(k), ids[k]) != ids.begin() + long(k))
            return resultReply(kSellCards, kNoSuchCard);
        const uint8_t position = positionOf(*club, size_t(at));
        if (position >= 1 && position <= kLastPlayed) return resultReply(kSellCards, kInLineup);
        if (club->cards[size_t(at)].locked) return resultReply(kSellCards, kLocked);
        if (position > kLastPlayed && position <= kLastCamp) return resultReply(kSellCards, kInCamp);
        gold += salePrice(club->cards[size_t(at)]);
    }
    removeCards(*club, ids);
    club->club.role.coins = int32_t(std::min<int64_t>(gold, std::numeric_limits<int32_t>::max()));
    changed();
    return FrameBuilder(kSellCards).u8(kSold).u32(uint32_t(club->club.role.coins)).text16("").frame();
}

StandInServer::Bytes StandInServer::lockCards(FrameReader& payload, const Session* session) {
    std::vector<uint32_t> ids;
    const bool whole = readIds(payload, ids);
    ClubState* club = teamOf(*session);
    if (!club) return {};
    if (!whole) return resultReply(kLockCards, kNotOwnCard);
    for (uint32_t id : ids) {
        if (cardIndex(*club, id) < 0) return resultReply(kLockCards, kNotOwnCard);
    }
    // The request is the whole new set: every other card is unlocked.
    for (Card& card : club->cards) card.locked = std::find(ids.begin(), ids.end(), card.id) != ids.end();
    changed();
    return resultReply(kLockCards, kLocksSet);
}

StandInServer::Bytes StandInServer::clubView(FrameReader& payload, const Session* session) {
    const uint32_t clubId = payload.u32();
    if (payload.cut() || !teamOf(*session)) return {};
    const Rival* rival = rivalOf(clubId);
    if (!rival) {
        logLine("stand-in game: no club %d to show", int(clubId));
        return {};
    }
    FrameBuilder reply(kClubView);
    writeClubView(reply, rival->state.club, rival->strength, true);
    reply.u32(0);  // no career player
    return reply.frame();
}

StandInServer::Bytes StandInServer::honours(FrameReader& payload, const Session* session) {
    const int32_t clubId = payload.i32();
    const uint8_t other = payload.u8();
    const ClubState* own = teamOf(*session);
    if (payload.cut() || !own) return {};
    const uint16_t* counters = own->club.honours;
    if (other != 0 || clubId != kOwnClubWord) {
        const Rival* rival = rivalOf(uint32_t(clubId));
        if (!rival) {
            logLine("stand-in game: no club %d for its honours", int(clubId));
            return {};
        }
        counters = rival->state.club.honours;
    }
    FrameBuilder reply(kHonours);
    for (int k = 0; k < 4; ++k) reply.u16(counters[k]);
    return reply.frame();
}
