// The trainers: the trainer list with the club's tactic choice (23000) and
// the head coach and the two team tactics saved (23001).
#include <algorithm>

#include "FrameBuilder.h"
#include "ListInFrame.h"
#include "SampleTrainers.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// The level the header shows for a tactic no coach of the club knows.
constexpr uint8_t kUnknownTacticLevel = 1;
// Refusals of a save.
constexpr int kNoSuchTrainer = 1;
constexpr int kTacticUnknown = 2;
constexpr uint8_t kHeadCoach = 1;
// A team tactic after the list: its id, level and the trainer it is played from.
constexpr size_t kTacticBytes = 2 + 1 + 4;

// The level of `tactic` on a trainer that may offer it as a coach: every
// tactic of the head coach, the first of an assistant; 0 when it does not.
int coachLevel(const StandInServer::Trainer& trainer, uint16_t tactic) {
    if (trainer.role == 0) return 0;
    const std::vector<std::pair<uint16_t, uint8_t>> known = StandInServer::tacticsOf(trainer);
    const size_t offered = trainer.role == kHeadCoach ? known.size() : std::min<size_t>(known.size(), 1);
    for (size_t i = 0; i < offered; ++i) {
        if (known[i].first == tactic) return std::max<int>(known[i].second, 1);
    }
    return 0;
}

// The coach a tactic is played from: the one it was saved with while he
// still offers it, else the head coach, else the first assistant who does;
// null when none does.
const StandInServer::Trainer* coachOf(const StandInServer::ClubState& club, uint16_t tactic, uint32_t saved) {
    if (tactic == 0) return nullptr;
    const int place = StandInServer::trainerIndex(club, saved);
    if (saved != 0 && place >= 0 && coachLevel(club.trainers[size_t(place)], tactic) > 0) return &club.trainers[size_t(place)];
    for (uint8_t role : {uint8_t(1), uint8_t(0)}) {
        for (const StandInServer::Trainer& t : club.trainers) {
            if ((role == kHeadCoach) == (t.role == kHeadCoach) && coachLevel(t, tactic) > 0) return &t;
        }
    }
    return nullptr;
}

void writeTactic(FrameBuilder& out, const StandInServer::ClubState& club, uint16_t tactic, uint32_t saved) {
    const StandInServer::Trainer* coach = coachOf(club, tactic, saved);
    out.u16(tactic).u8(coach ? uint32_t(coachLevel(*coach, tactic)) : kUnknownTacticLevel).u32(coach ? coach->id : 0);
}

}  // namespace

void StandInServer::numberTrainers(ClubState& club) {
    for (size_t i = 0; i < club.trainers.size(); ++i) {
        if (club.trainers[i].id == 0) club.trainers[i].id = kTrainerIds + club.club.id * 100 + uint32_t(i + 1);
    }
}

int StandInServer::trainerIndex(const ClubState& club, uint32_t id) {
    for (size_t i = 0; i < club.trainers.size(); ++i) {
        if (club.trainers[i].id == id) return int(i);
    }
    return -1;
}

std::vector<std::pair<uint16_t, uint8_t>> StandInServer::tacticsOf(const Trainer& trainer) {
    std::vector<std::pair<uint16_t, uint8_t>> known;
    if (const SampleTrainer* model = SampleTrainer::find(trainer.model)) {
        for (size_t k = 0; k < model->tactics.size(); ++k) {
            if (model->tactics[k] != 0) known.push_back({model->tactics[k], trainer.innateLevels[k]});
        }
    }
    for (size_t s = 0; s < Trainer::kSlots; ++s) {
        if (trainer.learned[s] != 0) known.push_back({trainer.learned[s], trainer.learnedLevels[s]});
    }
    return known;
}

StandInServer::Bytes StandInServer::trainerList(FrameReader&, const Session* session) {
    const ClubState* club = teamOf(*session);
    if (!club) return {};
    FrameBuilder reply(kTrainerList);
    ListInFrame list(reply, 2, 2 * kTacticBytes);
    for (const Trainer& t : club->trainers) {
        FrameBuilder record(kTrainerList);
        record.u32(t.id).u16(t.model).u8(t.colour).u16(t.level).u32(t.experience).u8(t.role).u8(t.locked ? 1 : 0);
        for (uint8_t level : t.innateLevels) record.u8(level);
        for (uint16_t tactic : t.learned) record.u16(tactic);
        for (uint8_t level : t.learnedLevels) record.u8(level);
        record.u8(t.strength);
        if (!list.add(record)) break;
    }
    list.writeTo(reply);
    writeTactic(reply, *club, club->attackTactic, club->attackOwner);
    writeTactic(reply, *club, club->defendTactic, club->defendOwner);
    return reply.frame();
}

// The head coach moves first (the former one loses the role), then both
// tactics are checked against the coaches as they stand; a refusal changes
// nothing.
StandInServer::Bytes StandInServer::saveTactics(FrameReader& payload, const Session* session) {
    const uint32_t trainerId = payload.u32();
    const uint16_t attack = payload.u16();
    const uint16_t defend = payload.u16();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    ClubState after = *club;
    if (trainerId != 0) {
        const int place = trainerIndex(after, trainerId);
        if (place < 0) return resultReply(kSaveTactics, kNoSuchTrainer);
        for (Trainer& t : after.trainers) {
            if (t.role == kHeadCoach) t.role = 0;
        }
        after.trainers[size_t(place)].role = kHeadCoach;
    }
    const Trainer* attackCoach = coachOf(after, attack, 0);
    const Trainer* defendCoach = coachOf(after, defend, 0);
    if ((attack != 0 && !attackCoach) || (defend != 0 && !defendCoach)) return resultReply(kSaveTactics, kTacticUnknown);
    after.attackTactic = attack;
    after.attackOwner = attackCoach ? attackCoach->id : 0;
    after.defendTactic = defend;
    after.defendOwner = defendCoach ? defendCoach->id : 0;
    *club = std::move(after);
    changed();
    return resultReply(kSaveTactics, 0);
}
