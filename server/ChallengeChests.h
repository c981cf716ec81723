#pragma once

#include <cstdint>

// The challenge map's star chests as the stand-in hands them out: per tier d
// (0-9) a full chest for the stars of all 30 clubs and two segment chests
// (k 0 and 1) for the stars of clubs 1-10 and 11-20 of the tier. The sample
// achievement table (scripts/make-sample-data.sh) lists the same ids and
// rewards in the same order: ids 101-110 the full chests, then 111 + 2d + k.
//
// The activity record carries a chest as a bit: the full chest of tier d is
// bit d of entry 0, segment chest k is bit 2d + k of entry 7.
struct ChallengeChest {
    static constexpr int kTiers = 10;
    static constexpr int kClubsPerTier = 30;
    static constexpr int kClubsPerSegment = 10;
    static constexpr int kFull = 2;
    static constexpr uint16_t kFirstFullId = 101;
    static constexpr uint16_t kFirstSegmentId = 111;
    static constexpr int kFullEntry = 0;
    static constexpr int kSegmentEntry = 7;
    // Energy drinks from a segment chest, one reward item from a full chest.
    static constexpr uint32_t kSegmentReward = 10144;
    static constexpr uint32_t kFullReward = 10145;

    int tier = 0;
    int segment = kFull;  // 0 or 1, or kFull

    // False for an id that is no chest.
    static bool byId(uint16_t id, ChallengeChest& out);

    uint16_t id() const;
    uint32_t reward() const;
    // Three stars a club: 30 for a segment, 90 for the tier.
    int starsNeeded() const;
    // Club numbers (1-300) whose stars count, first and last.
    int firstClub() const;
    int lastClub() const;
    int entry() const;
    int bit() const;
};
