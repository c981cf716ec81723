// The career training room: today's points and share, and the treadmill
// runs that win them. The client only counts taps; the server turns them
// into points, a point a tap, and holds the day's total at its limit.
#include <algorithm>
#include <ctime>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr int kCannotStart = 1;  // 55048: no career player, or the day's points are all won
constexpr int kNoRun = 2;        // 55049: no run is open (or the request is not its layout)

}  // namespace

void StandInServer::settleTraining(ClubState& club) {
    const uint32_t today = uint32_t(std::time(nullptr)) / kSecondsPerDay;
    if (club.trainingDay != today) {
        club.trainingDay = today;
        club.trainingPoints = 0;
    }
}

StandInServer::Bytes StandInServer::trainingDay(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleTraining(*club);
    const uint32_t percent = uint32_t(club->trainingPoints) * 100 / kTrainingPoints;
    return FrameBuilder(kTrainingDay).u8(club->trainingPoints).u8(percent).frame();
}

StandInServer::Bytes StandInServer::trainingStart(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    settleTraining(*club);
    if (!club->career.hasPlayer() || club->trainingPoints >= kTrainingPoints) {
        return resultReply(kTrainingStart, kCannotStart);
    }
    club->trainingRun = true;
    return resultReply(kTrainingStart, 0);
}

StandInServer::Bytes StandInServer::trainingEnd(FrameReader& payload, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    const uint16_t taps = payload.u16();
    if (!club->trainingRun || payload.cut() || payload.remaining() != 0) return resultReply(kTrainingEnd, kNoRun);
    club->trainingRun = false;
    settleTraining(*club);
    const int won = std::min<int>(taps, kTrainingPoints - club->trainingPoints);
    club->trainingPoints = uint8_t(club->trainingPoints + won);
    changed();
    return FrameBuilder(kTrainingEnd).u8(0).u32(uint32_t(won)).frame();
}
