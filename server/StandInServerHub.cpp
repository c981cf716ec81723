// The home hub's records: what the hub asks for right after login, written
// in the client's record layouts from the club the server keeps.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// A card's team-training percentage the client has not computed yet.
constexpr uint16_t kBuffUnknown = 10000;
constexpr int kUnreadCounts = 6;

}  // namespace

StandInServer::ClubState* StandInServer::teamOf(const Session& session) {
    Account* account = accountById(session.accountId);
    if (!account) return nullptr;
    for (ClubState& c : account->clubs) {
        if (c.club.id == session.clubId && c.club.hasTeam) return &c;
    }
    return nullptr;
}

StandInServer::Bytes StandInServer::careerCooldown(FrameReader&, const Session*) {
    return FrameBuilder(kCareerCooldown).u8(0).frame();
}

StandInServer::Bytes StandInServer::roleInfo(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const int nextPoint = settleEnergy(*club);
    // The client prices the next refill from this count.
    settleRefills(*club);
    const Scenario::Role& role = club->club.role;
    FrameBuilder reply(kRoleInfo);
    reply.text8(club->club.name).u32(role.experience).u8(role.level).u8(role.energy);
    reply.u32(uint32_t(role.diamonds)).u32(uint32_t(role.coins)).u32(0).u32(club->store.recharged);
    reply.u16(1);                                   // consecutive login days
    reply.u8(role.guide).u8(0);
    // The ladder's challenges today, cooldown and box claims left, and the dungeon's day.
    settleModes(*club);
    const uint32_t now = uint32_t(std::time(nullptr));
    const uint32_t cooldown = club->ladderCooldownEnd > now ? club->ladderCooldownEnd - now : 0;
    reply.u16(uint32_t(nextPoint)).u16(club->energyBuys).u16(club->ladderChallenges).u16(std::min<uint32_t>(cooldown, 0xFFFF));
    reply.u8(uint32_t(kLadderClaimsPerDay - std::min<int>(kLadderClaimsPerDay, club->ladderClaims)))
        .u16(club->modesDay & 0xFFFF)
        .u8(0);
    reply.u8(club->store.monthCardDays).u8(0).u8(club->store.autoCount);  // month card days, month card, automatic players
    reply.u32(club->club.id).u32(club->club.wornTitle);  // the settings suffix, the title worn
    reply.text16("");
    reply.u16(0).u16(0).u32(0).u16(0).u8(allTrained(*club) ? 1 : 0);  // ..., every team trained
    reply.u8(0).u8(0).u8(0).u8(0);                  // three-a-side games, bought, bought VIP, ...
    // The career player (his card id, 0 none), his cool-downs, mode and tutorial step.
    const Scenario::Career& career = club->career;
    reply.u32(careerPlayerId(*club)).u32(0).u8(0);  // career player, career additions, challenge
    reply.u8(0).u8(0).u8(0).u8(0);                  // championship rings
    for (uint32_t end : career.cooldownEnds) reply.u32(end);  // skill queues 0-2, special training
    reply.u32(0);                                   // career double
    reply.u32(0).u8(0).u32(0).u32(0).u8(career.hasPlayer() && career.inCareer ? 1 : 0);  // career tags, mode
    reply.u8(0).u8(0).u8(career.guideStep).u8(0);   // no strengthened players, no map, help step, no badges
    return reply.frame();
}

StandInServer::Bytes StandInServer::cardList(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    // The cards placed in either line-up.
    std::vector<size_t> placed;
    for (size_t i = 0; i < club->cards.size(); ++i) {
        if (positionOf(*club, i) != 0) placed.push_back(i);
    }
    FrameBuilder reply(kCardList);
    reply.u16(uint32_t(placed.size()));
    for (size_t i : placed) {
        writeCard(reply, club->cards[i], positionOf(*club, i), true);
        reply.u16(kBuffUnknown).u16(0);
    }
    return reply.frame();
}

StandInServer::Bytes StandInServer::unreadMail(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    FrameBuilder reply(kUnreadMail);
    for (int i = 0; i < kUnreadCounts; ++i) reply.u8(club ? club->unread[i] : 0);
    return reply.frame();
}

StandInServer::Bytes StandInServer::serverTime(FrameReader&, const Session*) {
    const uint32_t now = uint32_t(std::time(nullptr));
    return FrameBuilder(kServerTime).u32(now).u32(now - m_startTime).u8(0).frame();
}

StandInServer::Bytes StandInServer::news(FrameReader&, const Session*) {
    return FrameBuilder(kNews).u16(0).frame();
}
