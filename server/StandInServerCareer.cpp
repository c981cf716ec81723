// Career mode: the club's career player (20018, and his card in 20000), his
// career cards (55036), the experience refresh (55015) and the move between
// career mode and the club's team (55027), and the reports of ended
// cool-downs (55009 skill queues, 55012 special training).
#include <algorithm>
#include <ctime>
#include <string>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

constexpr uint16_t kBuffUnknown = 10000;
constexpr uint16_t kFirstCareerModel = 3001;
constexpr uint8_t kPositions = 5;
// Each club's career ids take this many numbers from kCareerIds on: more
// than the most career cards a club holds, so that no two clubs share one.
constexpr uint32_t kIdsPerClub = 0x200;
constexpr uint32_t kClubsInRange = 0x80000;
static_assert(kIdsPerClub > Scenario::Career::kMostCards, "a club's career cards keep to its own ids");

// 55027's results.
constexpr int kMoved = 0;
constexpr int kNoPlayer = 1;
constexpr int kSameState = 2;
constexpr int kCooldownRuns = 3;
// 55009 and 55012: the refusal when nothing has ended.
constexpr int kNothingEnded = 1;
constexpr size_t kSkillQueues = 3;
constexpr size_t kTrainingQueue = 3;

// A card as 55036 carries it: the card record, then its division use and
// team-training values.
void writeListed(FrameBuilder& out, uint32_t id, uint16_t model, uint8_t colour, uint16_t level, uint8_t slot,
                 bool locked = false) {
    StandInServer::Card card{model, colour};
    card.id = id;
    card.level = level;
    card.locked = locked;
    StandInServer::writeCard(out, card, slot, true);
    out.u8(0).u16(kBuffUnknown).u16(0);
}

}  // namespace

uint32_t StandInServer::careerPlayerId(const ClubState& club) {
    if (!club.career.hasPlayer()) return 0;
    return kCareerIds + (club.club.id % kClubsInRange) * kIdsPerClub;
}

void StandInServer::numberCareer(ClubState& club) {
    const uint32_t first = kCareerIds + (club.club.id % kClubsInRange) * kIdsPerClub;
    uint32_t next = first + 1;
    for (const Scenario::CareerCard& c : club.career.cards) next = std::max(next, c.id + 1);
    for (Scenario::CareerCard& c : club.career.cards) {
        if (c.id == 0) c.id = next++;
    }
}

uint8_t StandInServer::careerPosition(const Scenario::Career& career) {
    // The sample player table gives models 3001-3005 the positions 1-5.
    const int position = int(career.model) - kFirstCareerModel + 1;
    return uint8_t(std::clamp(position, 1, int(kPositions)));
}

void StandInServer::writeCareerCard(FrameBuilder& out, const ClubState& club) {
    const Scenario::Career& career = club.career;
    Card card{career.model, career.colour};
    card.id = careerPlayerId(club);
    card.level = career.level;
    card.experience = career.experience;
    std::copy(career.skillLevels, career.skillLevels + Card::kSkillSlots, card.skillLevels);
    card.strength = career.strength;
    // In career mode he stands at his position; back with the club, nowhere
    // (the club's line-up editor places him).
    writeCard(out, card, career.inCareer ? careerPosition(career) : 0, true);
    out.u8(0);  // not given away
}

StandInServer::Bytes StandInServer::careerPlayer(FrameReader& payload, const Session* session) {
    payload.u32();  // 0: the club's own career player
    const ClubState* club = teamOf(*session);
    if (!club || !club->career.hasPlayer()) return FrameBuilder(kCareerPlayer).u32(0).frame();
    const Scenario::Career& career = club->career;
    FrameBuilder reply(kCareerPlayer);
    reply.u32(careerPlayerId(*club)).u16(career.model).u8(career.colour).u16(career.level);
    reply.text8(std::to_string(career.experience));
    reply.u8(career.inCareer ? careerPosition(career) : 0).u8(0);
    for (size_t i = 0; i < Card::kSkillSlots; ++i) reply.u16(0);
    for (uint8_t level : career.skillLevels) reply.u8(level);
    reply.u8(0);                                   // no tags
    reply.u8(career.strength).u8(0);               // special trainings done, not given away
    reply.u16(0).u16(0).u16(0);                    // no free points
    reply.text16(career.look).text8(career.name);
    return reply.frame();
}

StandInServer::Bytes StandInServer::careerCards(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    const Scenario::Career& career = club->career;
    const std::vector<std::pair<uint16_t, uint8_t>>& bought = club->store.careerCards;
    const bool player = career.hasPlayer();
    FrameBuilder reply(kCareerCards);
    ListInFrame list(reply, 2, 0);
    // His own card first, at his position while he is in career mode.
    if (player) {
        FrameBuilder record(kCareerCards);
        writeListed(record, careerPlayerId(*club), career.model, career.colour, career.level,
                    career.inCareer ? careerPosition(career) : 0);
        list.add(record);
    }
    uint32_t next = careerPlayerId(*club) + 1;
    for (const Scenario::CareerCard& c : career.cards) next = std::max(next, c.id + 1);
    for (const Scenario::CareerCard& c : career.cards) {
        FrameBuilder record(kCareerCards);
        writeListed(record, c.id, c.model, c.colour, c.level, c.slot, c.locked);
        list.add(record);
    }
    // The cards bought in the market, in no slot.
    for (const auto& card : bought) {
        FrameBuilder record(kCareerCards);
        writeListed(record, next++, card.first, card.second, 1, 0);
        list.add(record);
    }
    list.writeTo(reply);
    return reply.frame();
}

StandInServer::Bytes StandInServer::careerExp(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    const Scenario::Career& career = club->career;
    // What the server keeps, without level-up notices.
    return FrameBuilder(kCareerExp)
        .u8(0)
        .u8(0)
        .text8(std::to_string(career.experience))
        .u8(0)
        .u8(std::min<uint32_t>(career.level, 0xFF))
        .u32(0)
        .frame();
}

StandInServer::Bytes StandInServer::careerMove(FrameReader& payload, const Session* session) {
    const uint8_t toCareer = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    Scenario::Career& career = club->career;
    if (!career.hasPlayer()) return resultReply(kCareerMove, kNoPlayer);
    if ((toCareer != 0) == career.inCareer) return resultReply(kCareerMove, kSameState);
    const uint32_t now = uint32_t(std::time(nullptr));
    if (!toCareer && std::any_of(std::begin(career.cooldownEnds), std::end(career.cooldownEnds),
                                 [now](uint32_t end) { return end > now; })) {
        return resultReply(kCareerMove, kCooldownRuns);
    }
    career.inCareer = toCareer != 0;
    changed();
    return resultReply(kCareerMove, kMoved);
}

void StandInServer::startCooldowns(Scenario::Career& career, uint32_t start) {
    for (size_t q = 0; q < Scenario::Career::kCooldowns; ++q) {
        if (!career.cooldownGiven[q]) continue;
        // An end of 0 would mean none: one that ended at the start is a second past.
        const int64_t end = int64_t(start) + career.cooldownFromStart[q];
        career.cooldownEnds[q] = uint32_t(std::max<int64_t>(1, end));
        career.cooldownGiven[q] = false;
    }
}

StandInServer::Bytes StandInServer::careerSkillEnd(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    Scenario::Career& career = club->career;
    const uint32_t now = uint32_t(std::time(nullptr));
    uint8_t ended[kSkillQueues] = {};
    bool any = false;
    for (size_t q = 0; q < kSkillQueues; ++q) {
        const uint32_t end = career.cooldownEnds[q];
        if (!career.hasPlayer() || end == 0 || end > now) continue;
        ended[q] = 1;
        any = true;
        career.skillLevels[q] = uint8_t(std::min(0xFF, career.skillLevels[q] + 1));
        career.cooldownEnds[q] = 0;
    }
    if (!any) return resultReply(kCareerSkillEnd, kNothingEnded);
    changed();
    return FrameBuilder(kCareerSkillEnd).u8(0).u8(ended[0]).u8(ended[1]).u8(ended[2]).frame();
}

StandInServer::Bytes StandInServer::careerTrainingEnd(FrameReader&, const Session* session) {
    ClubState* club = teamOf(*session);
    if (!club) return {};
    Scenario::Career& career = club->career;
    const uint32_t end = career.cooldownEnds[kTrainingQueue];
    if (!career.hasPlayer() || end == 0 || end > uint32_t(std::time(nullptr))) {
        return resultReply(kCareerTrainingEnd, kNothingEnded);
    }
    career.cooldownEnds[kTrainingQueue] = 0;
    career.strength = uint8_t(std::min(0xFF, career.strength + 1));
    changed();
    return resultReply(kCareerTrainingEnd, 0);
}
