// The career information screens: a career player's record with his
// lineup, league tier and VIP level (55039), and his statistics (55040).
// The stand-in knows the session's own career player only; any other role
// id gets what the client shows for nobody.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint16_t kBuffUnknown = 10000;
constexpr size_t kHeadBytes = 4;

}  // namespace

StandInServer::ClubState* StandInServer::careerClubOf(const Session& session, uint32_t roleId) {
    ClubState* club = teamOf(session);
    if (!club || !club->career.hasPlayer()) return nullptr;
    if (roleId == 0 || roleId == club->club.id || roleId == careerPlayerId(*club)) return club;
    return nullptr;
}

StandInServer::Bytes StandInServer::careerInfo(FrameReader& payload, const Session* session) {
    const uint32_t roleId = payload.u32();
    if (payload.cut()) return {};
    ClubState* club = careerClubOf(*session, roleId);
    // Nobody: an empty record, no cards, no league, no VIP; the client
    // reads nothing after an empty record, but the layout stays whole.
    if (!club) return FrameBuilder(kCareerInfo).u32(0).u8(0).u16(0).u32(0).u8(0).u8(0).frame();
    // The record as 20018 carries it.
    const unsigned char own[4] = {0, 0, 0, 0};
    FrameReader ownId = FrameReader::overBytes(own, sizeof own);
    const Bytes record = careerPlayer(ownId, session);
    FrameBuilder reply(kCareerInfo);
    reply.fixed(std::string(record.begin() + long(kHeadBytes), record.end())).u8(0);
    // The lineup beside him: the career cards in a slot.
    std::vector<const Scenario::CareerCard*> lineup;
    for (const Scenario::CareerCard& c : club->career.cards) {
        if (c.slot >= 1 && c.slot <= 5) lineup.push_back(&c);
    }
    reply.u16(uint32_t(lineup.size()));
    for (const Scenario::CareerCard* c : lineup) {
        Card card{c->model, c->colour};
        card.id = c->id;
        card.level = c->level;
        card.locked = c->locked;
        writeCard(reply, card, c->slot, true);
        reply.u16(kBuffUnknown).u16(0);
    }
    const auto stats = std::find_if(m_careerStats.begin(), m_careerStats.end(),
                                    [club](const Scenario::CareerStats& s) { return s.club == club->club.id; });
    const uint8_t tier = stats != m_careerStats.end() ? stats->leagueTier : 0;
    reply.u32(0).u8(tier).u8(uint32_t(vipLevel(club->store.recharged)));
    return reply.frame();
}

StandInServer::Bytes StandInServer::careerStatistics(FrameReader& payload, const Session* session) {
    const uint32_t roleId = payload.u32();
    if (payload.cut()) return {};
    const ClubState* club = careerClubOf(*session, roleId);
    Scenario::CareerStats shown;
    std::string name;
    uint8_t colour = 0;
    if (club) {
        name = club->career.name;
        colour = club->career.colour;
        const auto stats = std::find_if(m_careerStats.begin(), m_careerStats.end(),
                                        [club](const Scenario::CareerStats& s) { return s.club == club->club.id; });
        if (stats != m_careerStats.end()) shown = *stats;
        // His career goes on while the server runs.
        shown.careerSeconds += uint32_t(std::time(nullptr)) - m_startTime;
    }
    const Scenario::NationalPlayer& f = shown.figures;
    FrameBuilder reply(kCareerStatistics);
    reply.text8(name).u8(colour).u32(shown.careerSeconds).u16(f.hitRate);
    for (uint16_t average : f.averages) reply.u16(average);
    for (uint8_t high : f.highs) reply.u8(high);
    for (uint32_t total : f.totals) reply.u32(total);
    return reply.frame();
}
