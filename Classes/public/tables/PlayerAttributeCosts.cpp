/*
 * Works out costs, experience thresholds, caps and selling prices for cards, trainers, the club
 * and the career, partly from fixed formulas and partly from table fields looked up by id. Integer
 * sums are mostly carried in 64 bits and narrowed to int at the end. Some results feed others: the
 * level searches rest on getNeedExp and getMaxLevel, a trainer's price on the cost of raising its
 * tactics, and the remaining automatic plays on the allowance per VIP level. The salary cap also
 * reads the current role.
 */
#include "public/tables/PlayerAttributeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "platform/Value.h"
#include "public/tables/FormulaSupport.h"
#include "public/tables/TableAccess.h"

using engine::Value;
using formula::braceNumbers;
using formula::numberAt;
using formula::addTo;
using formula::mul64;
using formula::saturate;
using formula::truncToInt;
using tables::arrayIntAt;
using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::textField;

namespace {

// Null while there is no role record; the caller has to test it.
MSG_ROLEINFO_RESPONSE* roleInfo() {
    return GameApp::getInstance()->roleInfo.get();
}

}  // namespace

// ---------------------------------------------------------------- experience and levels

int PlayerAttributeUtils::getNeedExp(int level) {
    return level == 0 ? 0 : intField(entryOf(PLIST_EXP, level), "totalexp");
}

namespace {
// Climbs from the given level while the experience reaches the level's total
// (times the scale: trainers need twice a player's), up to the colour's cap.
int levelByExp(double exp, int level, int cap, double scale) {
    // Reaching a total exactly already climbs. A start level at or above the cap comes back
    // unchanged, so a level is never lowered. At scale 2, a table total of 500 asks for 1000.
    while (level < cap) {
        if (exp < scale * static_cast<double>(PlayerAttributeUtils::getNeedExp(level))) {
            return level;
        }
        ++level;
    }
    return level;
}
}  // namespace

int PlayerAttributeUtils::getLevelByExp(double exp, int level, int color, int strengthenCount) {
    return levelByExp(exp, level, getMaxLevel(color, strengthenCount), 1.0);
}

int PlayerAttributeUtils::getTrainerLevelByExp(double exp, int level, int color, int strengthenCount) {
    return levelByExp(exp, level, getMaxLevel(color, strengthenCount), 2.0);
}

int PlayerAttributeUtils::getLevelExp(int n) {
    // The division drops the remainder, so the factor steps up every ten levels: 9 gives 20 x 9 +
    // 20 = 200, 10 gives 40 x 10 + 20 = 420.
    return addTo(saturate(mul64(static_cast<int64_t>(n / 10) * 20 + 20, n)), 20);
}

int PlayerAttributeUtils::getMaxLevel(int color, int strengthenCount) {
    int64_t sum = static_cast<int64_t>(color) * 10 + static_cast<int64_t>(strengthenCount) * 3 + 20;
    // The cap jumps at the top: a sum of 179 stays 179, but 180 already gives 200. Colour 5
    // strengthened 4 times gives 50 + 12 + 20 = 82.
    return sum >= 180 ? 200 : saturate(sum);
}

int PlayerAttributeUtils::getMaxColorByQuality(int quality) {
    return saturate(static_cast<int64_t>(quality) + 3);
}

namespace {
// Four fifths of the gathered experience carry over, cut to a whole number before the sum: colour
// 3 with 1000 experience gives 600 + 800 + 800 = 2200.
int eatExp(int color, double exp, int bonus) {
    return saturate(static_cast<int64_t>(color) * 200 + 800 + truncToInt(exp * 0.8) + bonus);
}
}  // namespace

int PlayerAttributeUtils::getEatExp(int color, double exp, int modelId) {
    // The bonus comes on top of the usual amount: model 333 at colour 1 without experience gives
    // 1000 + 5000 = 6000.
    int bonus = modelId == 333 ? 5000 : modelId == 334 ? 10000 : modelId == 335 ? 20000 : 0;
    return eatExp(color, exp, bonus);
}

int PlayerAttributeUtils::getTrainerEatExp(int color, double exp, int modelId) {
    int bonus = modelId == 20000 ? 5000 : modelId == 20001 ? 10000 : modelId == 20002 ? 20000 : 0;
    return eatExp(color, exp, bonus);
}

int PlayerAttributeUtils::getMoneyByLevel(int level) {
    return saturate(static_cast<int64_t>(level) * 200 + 800);
}

int PlayerAttributeUtils::getTrainerMoneyByLevel(int level) {
    return saturate(static_cast<int64_t>(level) * 200 + 600);
}

// ---------------------------------------------------------------- evolution, tactics, selling

int PlayerAttributeUtils::getEtMoneyByColor(int color) {
    // The square fits 64 bits but its product with 3000 may not, hence mul64. Colour 4 costs
    // 48000.
    return saturate(mul64(static_cast<int64_t>(color) * color, 3000));
}

int PlayerAttributeUtils::getTrainerEtMoneyByColor(int color) {
    // Linear, unlike the player's cost: colour 1 gives 7000 and colour 3 gives 47000.
    return saturate(static_cast<int64_t>(color) * 20000 - 13000);
}

int PlayerAttributeUtils::getTacticOpenByColor(int color) {
    switch (color) {
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

int PlayerAttributeUtils::getTacticStudyCostByQuality(int quality, int trainerLevel) {
    return saturate(static_cast<int64_t>(quality) * 8000 + static_cast<int64_t>(trainerLevel) * 400 + 11600);
}

int PlayerAttributeUtils::getTrainerSkillUpMoney(int level, int quality) {
    // Worked in floating point, where the squared level cannot overflow. Level 10 at quality 4
    // costs 40 x 100 + 900 = 4900.
    return truncToInt(static_cast<double>(quality) * 10.0 * (static_cast<double>(level) * static_cast<double>(level)) +
                      900);
}

int PlayerAttributeUtils::getSkillPotentialityByQuality(const MSG_CARDINFO_RESPONSE* card) {
    if (!card) {
        return 0;
    }
    int quality = getQualityByModleId(card->modelId);
    // Colours count from 1 and the array from 0.
    int64_t p = arrayIntAt(entryOf(PLIST_QUALITY, quality), "skill_potentiality", card->color - 1);
    // Held to 0-3 so that a wrong count in the record cannot lead the loop past the skills.
    int skills = card->iSkNum < 0 ? 0 : card->iSkNum > 3 ? 3 : card->iSkNum;
    for (int i = 0; i < skills; ++i) {
        SkillDes d = getSkNameBySkillId(card->skId[i], card->sk[i]);
        if (d.iQuailtyBase > 3) {
            // Only skills with a base quality of 4 or more count, with 3 points per quality
            // gained: from 4 to 6 adds 6.
            p += 3 * (static_cast<int64_t>(d.iQuailty) - d.iQuailtyBase);
        }
    }
    int n = card->iStrengthenNum;
    // One point each up to 9, a flat 10 from 10 to 20, then one each again: 21 gives 11 and 25
    // gives 15.
    p += n <= 9 ? n : n <= 20 ? 10 : n - 10;
    return saturate(p);
}

int PlayerAttributeUtils::getSellMoney(int modelId, int level) {
    return saturate(static_cast<int64_t>(getQualityByModleId(modelId)) * 400 + static_cast<int64_t>(level) * 20 - 20);
}

int PlayerAttributeUtils::getTrainerSellMoney(const MSG_CARDINFO_RESPONSE* trainerCard) {
    if (!trainerCard) {
        return 0;
    }
    TrainerSkillInfo info = getTrainerSkillInfo(trainerCard->modelId, trainerCard);
    // Each tactic is priced at its own level: pairing levels by list index
    // would give an innate tactic of key "tactic2" the level of key "tactic1"
    // when the first key is absent.
    long long sum = 0;
    for (int i = 0; i < info.iNum; ++i) {
        const TacticsInfo& t = info.arrTactics[i];
        // Adds up the raises already made, from level 1 to the one below the current. A tactic of
        // quality 4 at level 3 counts 940 + 1060 = 2000, of which the price returns 1600; one at
        // level 1 adds nothing.
        for (int j = 1; j < t.level; ++j) {
            sum += getTrainerSkillUpMoney(j, t.quality);
        }
    }
    return saturate(static_cast<int64_t>(getTrainerQualityByModelId(trainerCard->modelId)) * 400 +
                    (static_cast<int64_t>(trainerCard->iLevel) - 1) * 20 + truncToInt(static_cast<double>(sum) * 0.8));
}

int PlayerAttributeUtils::getStrengthenPoints(int color, int modelId) {
    // Colours 5 and 6 give 1 and 2 points. Colour 7 gives 4, except for model 10001, which gets
    // the plain 3.
    return color == 7 && modelId != 10001 ? 4 : color - 4;
}

PlayerAttributeUtils::StrengthenCost PlayerAttributeUtils::getStrengthenCost(
    int strengthenCount, const std::vector<const MSG_CARDINFO_RESPONSE*>& materials, bool player) {
    int64_t gold = 0, points = 0;
    for (const MSG_CARDINFO_RESPONSE* c : materials) {
        if (!c) continue;
        // Every material is charged at the count before strengthening, not at the one it leads to.
        gold += (static_cast<int64_t>(strengthenCount) + 1) * 10000;
        points += getStrengthenPoints(c->color, c->modelId);
    }
    // Only players pay extra for steps beyond 20. From 19 with one material worth 2 points, the
    // base is 200000; step 20 is free of extra and step 21 adds 20000.
    if (player && !materials.empty() && strengthenCount + points > 20) {
        // The total is capped, so the doubling stops once it is reached.
        for (int64_t j = 1; j <= points && gold < kStrengthenGoldCap; ++j) {
            const int64_t level = strengthenCount + j;
            if (level <= 20) continue;
            // The extra doubles with each step: 20000, 40000, 80000. Holding the exponent to 40
            // keeps the product within 64 bits.
            gold += static_cast<int64_t>(std::ldexp(1.0, int(std::min<int64_t>(level - 20, 40))) * 10000);
        }
        gold = std::min<int64_t>(gold, kStrengthenGoldCap);
    }
    return {saturate(points), saturate(gold)};
}

int PlayerAttributeUtils::getSkillLevelCap(int skillQuality, int slot, int strengthenCount) {
    // Every 3 strengthenings raise the cap of one more slot, counted from 0: at 7, slots 0 and 1
    // get the extra level.
    return (skillQuality == 4 ? 19 : 7) + (slot < strengthenCount / 3 ? 1 : 0);
}

std::pair<int, int> PlayerAttributeUtils::getResolveInfo(int modelId, int color) {
    int quality = getQualityByModleId(modelId);
    int count = 0;
    if (quality == 3) {
        count = color == 2 ? 20 : 10;
    } else if (quality == 4) {
        switch (getResolveType(modelId)) {
        case 1:
            count = 15;
            break;
        case 2:
            count = 20;
            break;
        case 3:
            count = 30;
            break;
        default:
            break;
        }
    }
    // The first value is filled for every colour, such as 10125 for colour 2, even when the count
    // stays 0; callers must look at the count.
    return {saturate(static_cast<int64_t>(color) + 10123), count};
}

// ---------------------------------------------------------------- club and role

int PlayerAttributeUtils::getClubLvByExp(int exp) {
    sharePlist(PLIST_CLUB);
    for (int i = 1; i <= 199; ++i) {
        // The first level whose total lies above the experience wins, so the totals must rise with
        // the level. Experience equal to a total belongs to the next level.
        if (exp < intField(entryOf(PLIST_CLUB, i), "total_exp")) {
            return i;
        }
    }
    return 200;
}

int PlayerAttributeUtils::getUpExpByLevel(int level) {
    if (level == 0 || level == 200) {
        return 0;
    }
    return intField(entryOf(PLIST_CLUB, level), "exp");
}

int PlayerAttributeUtils::getBaseExpByLevel(int level) {
    if (level == 0 || level == 200) {
        return 0;
    }
    const Value& e = entryOf(PLIST_CLUB, level);
    // The total at the level's end less the level's own share gives the experience it starts from:
    // a total of 500 with a share of 200 starts at 300.
    return saturate(static_cast<int64_t>(intField(e, "total_exp")) - intField(e, "exp"));
}

int PlayerAttributeUtils::getSalaryCapByLevel(int level) {
    MSG_ROLEINFO_RESPONSE* role = roleInfo();
    int vip = role ? role->iVip : 0;
    // Without a role the bonus is 0. Level 10 at VIP 5 gives 1000 + 1900 + 2000 = 4900.
    int bonus = vip < 4 ? 0 : vip == 4 ? 1000 : vip <= 6 ? 2000 : vip <= 8 ? 4000 : 6000;
    return saturate(static_cast<int64_t>(level) * 100 + 1900 + bonus);
}

int PlayerAttributeUtils::getAllSalary(const MSG_CARDINFO_LIST* list) {
    int64_t sum = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            sum += getSalaryByColor(card.color);
        }
    }
    return saturate(sum);
}

int PlayerAttributeUtils::getVipNum(int rechargeTotal) {
    static const int kBounds[] = {1000,    5000,    20000,   30000,   40000,   100000,  200000,  500000,
                                  1000000, 1500000, 2000000, 2600000, 3400000, 4000000, 4100000, 4200000,
                                  4300000, 4400000, 4500000, 4600000, 4700000, 4800000, 4900000, 5000000};
    if (rechargeTotal <= 0) {
        return 0;
    }
    // Any positive amount is level 1, and each bound reached adds one: 5000 meets two bounds and
    // gives 3. All 24 bounds give 25.
    int level = 1;
    for (int bound : kBounds) {
        if (rechargeTotal >= bound) {
            ++level;
        }
    }
    return level;
}

int PlayerAttributeUtils::getAutoPlayerCountMax(int vip, int clubLevel) {
    // The club level matters only without VIP: VIP 1 gives 20 at any club level.
    if (vip > 0) {
        return saturate(static_cast<int64_t>(vip) * 10 + 10);
    }
    return clubLevel < 30 ? 0 : 10;
}

int PlayerAttributeUtils::getAutoPlayerCount(int remaining, int oldVip, int newVip, int clubLevel) {
    // Shifts what is left by the change in allowance, so plays already used stay used: 5 left,
    // going from VIP 1 to 3, gives 5 + 40 - 20 = 25.
    return saturate(static_cast<int64_t>(remaining) + getAutoPlayerCountMax(newVip, clubLevel) -
                    getAutoPlayerCountMax(oldVip, clubLevel));
}

// ---------------------------------------------------------------- career

namespace {
double careerExpField(int level, const char* field) {
    if (level == 0) {
        return 0.0;
    }
    const Value* table = PlayerAttributeUtils::sharePlist(PLIST_CAREEREXP);
    if (!table) {
        return 0.0;
    }
    // Levels past the end use the last entry; this relies on the keys running from 1 to the count
    // without gaps.
    int last = static_cast<int>(table->count());
    if (level > last) {
        level = last;
    }
    return table->objectForKey(keyOf(level)).objectForKey(field).doubleValue();
}
}  // namespace

// Mind the names: this one reads "needexp", while getCareerNeedExp below reads "totalexp".
double PlayerAttributeUtils::getCareerLevelExp(int level) {
    return careerExpField(level, "needexp");
}

double PlayerAttributeUtils::getCareerNeedExp(int level) {
    return careerExpField(level, "totalexp");
}
