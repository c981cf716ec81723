// The cross-server gate: requests that come without a session key, for what
// lives on other servers. A club or player the scenario does not hold is
// closed without an answer, as an unreachable server would leave it.
#include <algorithm>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"


StandInServer::Bytes StandInServer::remoteClub(FrameReader& payload) {
    const uint32_t clubId = payload.u32();
    if (payload.cut()) return {};
    auto remote = std::find_if(m_remoteClubs.begin(), m_remoteClubs.end(),
                               [clubId](const Scenario::RemoteClub& r) { return r.club.id == clubId; });
    if (remote == m_remoteClubs.end()) {
        logLine("stand-in gate: no club %d on another server", int(clubId));
        return {};
    }
    FrameBuilder reply(kRemoteClub);
    writeClubView(reply, remote->club, remote->strength, false);
    reply.u8(0);  // no career player
    return reply.frame();
}

StandInServer::Bytes StandInServer::nationalStatistics(FrameReader& payload) {
    const uint32_t roleId = payload.u32();
    if (payload.cut()) return {};
    auto player = std::find_if(m_nationalPlayers.begin(), m_nationalPlayers.end(),
                               [roleId](const Scenario::NationalPlayer& p) { return p.roleId == roleId; });
    if (player == m_nationalPlayers.end()) {
        logLine("stand-in cross gate: no national statistics for %d", int(roleId));
        return {};
    }
    FrameBuilder reply(kNationalStatistics);
    reply.text8(player->name).u8(player->colour).u16(player->hitRate);
    for (uint16_t average : player->averages) reply.u16(average);
    for (uint8_t high : player->highs) reply.u8(high);
    for (uint32_t total : player->totals) reply.u32(total);
    return reply.frame();
}
