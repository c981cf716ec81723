/*
 * Turns tactic values into rows of numbered bar pictures. The segment functions cut a number of
 * points into picture numbers from 1 to 28, and drawPictures lays these out from left to right
 * with the name pattern of their kind. drawValues first scales each base value to the tactic's
 * level, while a bonus uses its number as it stands. No state is kept between calls; whatever is
 * drawn becomes a child of the node passed in.
 */
#include "public/cards/TacticBars.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "label/TextLabel.h"
#include "node/Node.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

namespace {
constexpr const char* kFont = "Arial-BoldMT";
constexpr const char* kWholeTeam = "全队";
// drawValues indexes the three value arrays and arrPosName up to this count, so each needs at
// least 5 entries.
constexpr int kPositions = 5;
}  // namespace

// A value of 100 needs 2 pictures: a full 28, then 44 points left, giving 22. Exactly 56 is one
// full picture, and 57 adds a second with number 1.
std::vector<int> TacticBars::valueSegments(int v) {
    std::vector<int> numbers;
    if (v <= 0) return numbers;
    const int count = (v + kValuePerPicture - 1) / kValuePerPicture;
    for (int i = 0; i + 1 < count; ++i) numbers.push_back(kFullPicture);
    const int rest = v - kValuePerPicture * (count - 1);
    numbers.push_back((rest + 1) / 2);
    return numbers;
}

// One point is one step here: 30 gives 28 and 2, and 28 gives a single full picture.
std::vector<int> TacticBars::bonusSegments(int number) {
    std::vector<int> numbers;
    if (number <= 0) return numbers;
    const int count = (number + kBonusPerPicture - 1) / kBonusPerPicture;
    for (int i = 0; i + 1 < count; ++i) numbers.push_back(kFullPicture);
    numbers.push_back(number - kBonusPerPicture * (count - 1));
    return numbers;
}

const char* TacticBars::pictureFormat(int kind) {
    switch (kind) {
    case 1: return "trainer_at_%d.png";
    case 2: return "trainer_def_%d.png";
    case 3: return "trainer_asi_%d.png";
    default: return nullptr;
    }
}

int TacticBars::barValue(int base, int level, int quality) {
    // The fraction is cut off, so a level value below 16 gives 0 points and therefore no bar.
    return int(PlayerAttributeUtils::getTrainerSkillAbByLv(base, level, quality) * kValueScale);
}

void TacticBars::drawPictures(engine::Node* on, const char* format, const std::vector<int>& numbers, float x,
                              float y) {
    for (int number : numbers) {
        if (engine::Sprite* s = engine::Sprite::createWithFrameName(textformat::formatted(format, number))) {
            s->setPosition(x, y);
            on->addChild(s);
        }
        // The place is used up even when a frame is missing, so the later pictures stay where they
        // belong.
        x += kStep;
    }
}

int TacticBars::drawValues(engine::Node* on, const TacticsInfo& tactic, int level, const Origin& origin) {
    if (!on) return 0;
    const bool wholeTeam = tactic.is_all == 1;
    const int rows = wholeTeam ? 1 : kPositions;
    int placed = 0;
    for (int p = 0; p < rows; ++p) {
        const int values[3] = {tactic.attack[p], tactic.defense[p], tactic.assist[p]};
        if (values[0] == 0 && values[1] == 0 && values[2] == 0) continue;
        // Counts the rows placed, not the positions: if only positions 0 and 3 have values, they
        // sit at top and one rowStep below it.
        const float y = origin.top - origin.rowStep * float(placed);
        ++placed;
        float x = origin.barX;
        bool captioned = false;
        for (int kind = 0; kind < 3; ++kind) {
            if (values[kind] <= 0) continue;
            const std::vector<int> numbers = valueSegments(barValue(values[kind], level, tactic.quality));
            // A small positive value can scale down to 0 points; it must not bring the caption
            // with it or move x.
            if (numbers.empty()) continue;
            if (!captioned) {
                captioned = true;
                const char* caption = wholeTeam ? kWholeTeam : arrPosName[p];
                if (engine::TextLabel* label =
                        engine::TextLabel::create(caption, kFont, wholeTeam ? origin.wholeTeamSize : origin.captionSize)) {
                    label->setAnchorPoint(engine::Vec2(origin.captionAnchorX, 0.5f));
                    label->setPosition(origin.captionX, y);
                    on->addChild(label);
                }
            }
            drawPictures(on, pictureFormat(kind + 1), numbers, x, y);
            // The next bar starts right after this one: a bar of 2 pictures moves it by 36 points.
            x += kStep * float(numbers.size());
        }
    }
    return placed;
}

void TacticBars::drawBonus(engine::Node* on, const TacticsInfo::Buff& bonus, float x, float y) {
    const char* format = pictureFormat(bonus.type);
    if (!on || !format) return;
    drawPictures(on, format, bonusSegments(bonus.num), x, y);
}

void TacticBars::drawBonuses(engine::Node* on, const TacticsInfo& tactic, float top, float textX, float textAnchorX,
                             float barX) {
    if (!on) return;
    // The count comes with the data, so it is held to the array's size; a negative one draws
    // nothing.
    const int count = std::clamp(tactic.buffNum, 0, int(sizeof tactic.buffs / sizeof tactic.buffs[0]));
    for (int b = 0; b < count; ++b) {
        // Placed by index, so a bonus whose kind has no bar still keeps its line and its text.
        const float y = top - kBonusStep * float(b);
        if (engine::TextLabel* label = engine::TextLabel::create(tactic.buffs[b].text, kFont, 15)) {
            label->setAnchorPoint(engine::Vec2(textAnchorX, 0.5f));
            label->setPosition(textX, y);
            on->addChild(label);
        }
        drawBonus(on, tactic.buffs[b], barX, y);
    }
}
