// Trainer tactics: levels raised for gold (23003), a learned tactic
// forgotten for diamonds (23008) and a tactic learned from another trainer
// card, which the learning consumes (23007).
#include <algorithm>

#include "FrameBuilder.h"
#include "SampleTrainers.h"
#include "StandInServer.h"
#include "net/FrameReader.h"

namespace {

// Refusals of 23003.
constexpr int kRaiseGold = 1, kRaiseAboveLevel = 2, kRaiseNoTrainer = 3;
// Refusals of 23008.
constexpr int kForgetNoTrainer = 1, kForgetShort = 3, kForgetBadSlot = 5, kForgetEmpty = 6;
// Refusals of 23007.
constexpr int kStudyNoTarget = 1, kStudyNoMaterial = 3, kStudyNoSlot = 5, kStudyKnown = 6, kStudyGold = 7,
              kStudyLocked = 8, kStudyCoach = 9, kStudyWildcard = 10, kStudyExperienceCard = 11;
constexpr uint16_t kTrainerWildcard = 10001;
// Both ends belong to the range, so studyTactic refuses models 20000, 20001 and 20002 as material.
constexpr uint16_t kFirstExperienceTrainer = 20000, kLastExperienceTrainer = 20002;

// The qualities of the sample tactic table ("Trainer_Tactic.plist" of
// scripts/make-sample-data.sh; keep in step): tactics 1-8.
int tacticQuality(uint16_t tactic) {
    // Entry 0 is a filler that lets a tactic's number serve as its index: tactic 5 reads quality
    // 3.
    static const int kQualities[] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    // A tactic past the end of the table counts as quality 1, so its costs can still be worked
    // out.
    return tactic < std::size(kQualities) ? kQualities[tactic] : 1;
}

// The client's formulas: one raise from `level`, and learning a tactic.
int64_t raiseCost(int level, int quality) { return int64_t(quality) * 10 * level * level + 900; }
// Quality 2 at level 5 costs 16000 + 2000 + 11600 = 29600. The sum stays in 64 bits until it has
// been compared with the coins held.
int64_t studyCost(int quality, int level) { return int64_t(quality) * 8000 + int64_t(level) * 400 + 11600; }

// Forgetting and studying answer in one layout: 0 in the first byte means done, and the two fields
// after it are empty either way.
StandInServer::Bytes cardSellReply(int id, int result) {
    return FrameBuilder(uint16_t(id)).u8(uint32_t(result)).u32(0).text16("").frame();
}

}  // namespace

// Six levels by position: the model's keys "tactic1".."tactic3", then the
// learned slots. A position without a tactic is passed over; a level below
// the one held keeps it. Every level passed costs its raise.
StandInServer::Bytes StandInServer::raiseTactics(FrameReader& payload, const Session* session) {
    const uint32_t trainerId = payload.u32();
    uint8_t levels[6] = {};
    // Three innate levels come first, then three learned ones; the loop below relies on this order
    // when it reads k and 3 + k.
    for (uint8_t& level : levels) level = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    const auto refuse = [](int code) { return FrameBuilder(kRaiseTactics).u8(uint32_t(code)).text16("").frame(); };
    const int place = trainerIndex(*club, trainerId);
    if (place < 0) return refuse(kRaiseNoTrainer);
    // The raises are tried on a copy, so a refusal halfway through the six positions leaves the
    // stored trainer and the coins as they were.
    Trainer after = club->trainers[size_t(place)];
    const SampleTrainer* model = SampleTrainer::find(after.model);
    int64_t gold = 0;
    // Returns false just for a wish above the trainer's own level. A position that is passed over
    // counts as success and adds no gold.
    auto raise = [&](uint8_t& held, uint16_t tactic, uint8_t wanted) {
        if (tactic == 0 || wanted <= held) return true;
        if (wanted > after.level) return false;
        // From level 1 to 3 at quality 2 this adds 920 for leaving level 1 and 980 for leaving
        // level 2, 1900 in all.
        for (int l = held; l < wanted; ++l) gold += raiseCost(l, tacticQuality(tactic));
        held = wanted;
        return true;
    };
    for (size_t k = 0; k < Trainer::kSlots; ++k) {
        // With no sample model found, the innate positions read as tactic 0 and are passed over,
        // whatever levels were asked for.
        const uint16_t innate = model ? model->tactics[k] : 0;
        if (!raise(after.innateLevels[k], innate, levels[k])) return refuse(kRaiseAboveLevel);
        if (!raise(after.learnedLevels[k], after.learned[k], levels[3 + k])) return refuse(kRaiseAboveLevel);
    }
    Scenario::Role& role = club->club.role;
    // Gold is compared once, on the total of all six positions, so the raises are paid for
    // together or not at all.
    if (gold > role.coins) return refuse(kRaiseGold);
    role.coins -= int32_t(gold);
    club->trainers[size_t(place)] = after;
    changed();
    return FrameBuilder(kRaiseTactics).u8(0).text16("").frame();
}

StandInServer::Bytes StandInServer::forgetTactic(FrameReader& payload, const Session* session) {
    const uint32_t trainerId = payload.u32();
    const uint8_t slot = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    const int place = trainerIndex(*club, trainerId);
    if (place < 0) return cardSellReply(kForgetTactic, kForgetNoTrainer);
    // Slots count from 1 on the wire, and this test has to come before slot - 1 is used as an
    // index.
    if (slot < 1 || slot > Trainer::kSlots) return cardSellReply(kForgetTactic, kForgetBadSlot);
    Trainer& trainer = club->trainers[size_t(place)];
    if (trainer.learned[slot - 1] == 0) return cardSellReply(kForgetTactic, kForgetEmpty);
    Scenario::Role& role = club->club.role;
    if (role.diamonds < kForgetPrice) return cardSellReply(kForgetTactic, kForgetShort);
    role.diamonds -= kForgetPrice;
    trainer.learned[slot - 1] = 0;
    trainer.learnedLevels[slot - 1] = 0;
    changed();
    return cardSellReply(kForgetTactic, 0);
}

// The tactic byte counts the material's tactics as the client lists them;
// for a model of quality 2 or 3 the client sends 3 and up one higher.
StandInServer::Bytes StandInServer::studyTactic(FrameReader& payload, const Session* session) {
    const uint32_t targetId = payload.u32();
    const uint32_t materialId = payload.u32();
    const uint8_t byte = payload.u8();
    ClubState* club = teamOf(*session);
    if (!club || payload.cut()) return {};
    const auto refuse = [](int code) { return cardSellReply(kStudyTactic, code); };
    const int targetPlace = trainerIndex(*club, targetId);
    if (targetPlace < 0) return refuse(kStudyNoTarget);
    const int materialPlace = trainerIndex(*club, materialId);
    // The material is erased at the end, so the target itself is refused as its own material.
    if (materialPlace < 0 || materialPlace == targetPlace) return refuse(kStudyNoMaterial);
    const Trainer& material = club->trainers[size_t(materialPlace)];
    if (material.model == kTrainerWildcard) return refuse(kStudyWildcard);
    if (material.model >= kFirstExperienceTrainer && material.model <= kLastExperienceTrainer)
        return refuse(kStudyExperienceCard);
    if (material.locked) return refuse(kStudyLocked);
    if (material.role != 0) return refuse(kStudyCoach);
    const SampleTrainer* model = SampleTrainer::find(material.model);
    const int quality = model ? model->quality : 1;
    int index = byte;
    // For these qualities byte 4 means the third tactic and byte 5 the fourth; bytes 1 and 2 need
    // no shift.
    if ((quality == 2 || quality == 3) && index >= 4) --index;
    const std::vector<std::pair<uint16_t, uint8_t>> offered = tacticsOf(material);
    if (index < 1 || size_t(index) > offered.size()) return refuse(kStudyNoMaterial);
    const auto [tactic, tacticLevel] = offered[size_t(index - 1)];
    // Both target and material refer into club->trainers, so the target has to be written before
    // the erase below shifts the elements.
    Trainer& target = club->trainers[size_t(targetPlace)];
    for (const auto& known : tacticsOf(target))
        if (known.first == tactic) return refuse(kStudyKnown);
    // A learned slot holding 0 is free, which is how forgetTactic leaves it; the first such slot
    // is taken.
    const auto free = std::find(std::begin(target.learned), std::end(target.learned), uint16_t(0));
    if (free == std::end(target.learned)) return refuse(kStudyNoSlot);
    const int64_t gold = studyCost(tacticQuality(tactic), tacticLevel);
    Scenario::Role& role = club->club.role;
    if (gold > role.coins) return refuse(kStudyGold);
    role.coins -= int32_t(gold);
    const size_t slot = size_t(free - std::begin(target.learned));
    target.learned[slot] = tactic;
    // The level is capped by the learner: a level 8 tactic taken by a level 5 trainer starts at 5,
    // though the price was worked out from 8.
    target.learnedLevels[slot] = uint8_t(std::min<int>(tacticLevel, target.level));
    club->trainers.erase(club->trainers.begin() + materialPlace);
    changed();
    return cardSellReply(kStudyTactic, 0);
}
