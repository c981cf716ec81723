/*
 * Turns a raw level into the level its grade is drawn from, that level into a grade, and total
 * experience into a percentage of the current level.
 */
#include "career/CareerLevels.h"

#include <algorithm>
#include <cmath>

#include "net/records/CardRecords.h"
#include "public/tables/PlayerAttributeUtils.h"

int CareerLevels::heldLevel(int level, bool past30, bool past60, bool past90) {
    // The gates are tested from the lowest up, so level 95 with past60 set but past30 clear is
    // held at 30.
    if (level > kGradeStep && !past30) return kGradeStep;
    if (level > 2 * kGradeStep && !past60) return 2 * kGradeStep;
    if (level > 3 * kGradeStep && !past90) return 3 * kGradeStep;
    return level;
}

int CareerLevels::heldLevel(int level, const MSG_ROLEINFO_RESPONSE* role) {
    if (!role) return heldLevel(level, false, false, false);
    return heldLevel(level, role->iChampionRingGet1 != 0, role->iChampionRingGet2 != 0, role->iChampionRingGet3 != 0);
}

int CareerLevels::grade(int heldLevel) {
    // Rounds up: 30 gives 59 / 30 = 1, 31 gives 60 / 30 = 2. The clamp keeps levels past 120 at 4.
    const int g = (heldLevel + kGradeStep - 1) / kGradeStep;
    return std::clamp(g, 1, kGrades);
}

int CareerLevels::expPercent(int level, double exp) {
    const double before = std::trunc(exp - PlayerAttributeUtils::getCareerNeedExp(level - 1));
    const double own = std::trunc(PlayerAttributeUtils::getCareerLevelExp(level));
    if (own <= 0) return 0;
    // The cast drops the fraction, so 50 of 120 shows 41.
    return std::clamp(int(before / own * 100), 0, 100);
}
