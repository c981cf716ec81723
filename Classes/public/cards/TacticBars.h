#pragma once

#include <vector>

#include "base/Types.h"
#include "public/tables/TacticsInfo.h"

namespace engine {
class Node;
}

// The value bars of a tactic, drawn alike wherever a tactic is shown (the
// card back, the card detail, the home hub's coach page, the trainer
// screens); each screen gives only where its rows start.
//
// A row is "全队" for a whole-team tactic (its first values), else one row
// per position; a row whose three values are all 0 is left out and takes no
// place. In a row the attack, defence and assist bars follow each other,
// a picture every kStep points; the row's caption comes with its first bar.
class TacticBars {
public:
    static constexpr int kValuePerPicture = 56;
    static constexpr int kBonusPerPicture = 28;
    static constexpr int kFullPicture = 28;
    static constexpr float kStep = 18;
    // A bar shows the level's value at this scale.
    static constexpr double kValueScale = 0.0625;

    // Where a screen draws the rows: row r at y = top - rowStep x r, its
    // bars from barX, its caption at captionX.
    struct Origin {
        float top = 0;
        float rowStep = 29;
        float barX = 0;
        float captionX = 0;
        float captionSize = 13;
        float wholeTeamSize = 13;  // the "全队" caption
        float captionAnchorX = 0;
    };

    // The picture numbers of a bar of v points: ceil(v / 56) pictures, all
    // 28 but the last, which is ceil(r / 2) of the r left for it.
    static std::vector<int> valueSegments(int v);
    // A bonus of `number`: ceil(number / 28) pictures, all 28 but the last,
    // which is what is left.
    static std::vector<int> bonusSegments(int number);
    // The picture name pattern of a kind (1 attack, 2 defence, 3 assist);
    // null for any other kind, which has no bar.
    static const char* pictureFormat(int kind);
    // The points a bar shows for a base value at the tactic's level.
    static int barValue(int base, int level, int quality);

    // Draws the rows of `tactic` at `level` on `on`; answers the rows placed.
    static int drawValues(engine::Node* on, const TacticsInfo& tactic, int level, const Origin& origin);
    // Draws the bar of one bonus from (x, y); nothing for a kind without a bar.
    static void drawBonus(engine::Node* on, const TacticsInfo::Buff& bonus, float x, float y);
    // Every bonus of the tactic, kBonusStep apart from `top` down: its text
    // (size 15) at textX, anchored at textAnchorX, and its bar from barX.
    static void drawBonuses(engine::Node* on, const TacticsInfo& tactic, float top, float textX, float textAnchorX,
                            float barX);
    static constexpr float kBonusStep = 25;

private:
    static void drawPictures(engine::Node* on, const char* format, const std::vector<int>& numbers, float x,
                             float y);
};
