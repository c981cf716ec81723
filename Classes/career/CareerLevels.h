#pragma once

struct MSG_ROLEINFO_RESPONSE;

// The career player's level shown as a grade and as experience: the grade
// bar of the hub and the experience bars of the career screens.
class CareerLevels {
public:
    static constexpr int kGradeStep = 30;  // levels a grade spans
    static constexpr int kGrades = 4;

    // The level the grade is drawn from: a level past 30, 60 or 90 is held
    // there until the evolution that opens it (the three flags).
    static int heldLevel(int level, bool past30, bool past60, bool past90);
    // The role record's three evolution flags.
    static int heldLevel(int level, const MSG_ROLEINFO_RESPONSE* role);
    // 1-4: "预备役" up to 30, "替补" to 60, "首发" to 90, "MVP" above. Level 0
    // (never sent) counts as the first grade, so the name table is never
    // read before its start.
    static int grade(int heldLevel);

    // The share of the current level's experience reached, 0-100: the
    // experience past the levels before, over the level's own, both whole
    // numbers. A level that needs no experience (or a table without it)
    // shows 0.
    static int expPercent(int level, double exp);
};
