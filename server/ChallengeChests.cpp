/*
 * Converts a star chest between its id and its tier and segment, from which the reward, the club
 * range, the stars and the record's bit are worked out.
 */
#include "ChallengeChests.h"

bool ChallengeChest::byId(uint16_t id, ChallengeChest& out) {
    if (id >= kFirstFullId && id < kFirstFullId + kTiers) {
        out = {id - kFirstFullId, kFull};
        return true;
    }
    // Two ids a tier: 114 is 3 past the first, so tier 1, segment 1.
    if (id >= kFirstSegmentId && id < kFirstSegmentId + 2 * kTiers) {
        out = {(id - kFirstSegmentId) / 2, (id - kFirstSegmentId) % 2};
        return true;
    }
    return false;
}

uint16_t ChallengeChest::id() const {
    return uint16_t(segment == kFull ? kFirstFullId + tier : kFirstSegmentId + 2 * tier + segment);
}

uint32_t ChallengeChest::reward() const {
    return segment == kFull ? kFullReward : kSegmentReward;
}

int ChallengeChest::starsNeeded() const {
    return 3 * (lastClub() - firstClub() + 1);
}

int ChallengeChest::firstClub() const {
    // Tier 1, segment 1 starts at club 30 + 10 + 1 = 41 and ends at 50.
    return tier * kClubsPerTier + (segment == kFull ? 0 : segment * kClubsPerSegment) + 1;
}

int ChallengeChest::lastClub() const {
    return segment == kFull ? (tier + 1) * kClubsPerTier : firstClub() + kClubsPerSegment - 1;
}

int ChallengeChest::entry() const {
    return segment == kFull ? kFullEntry : kSegmentEntry;
}

int ChallengeChest::bit() const {
    return segment == kFull ? tier : 2 * tier + segment;
}
