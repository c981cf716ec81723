/*
 * Turns card records and rows of the plist tables into attributes, power, levels, prices and
 * display texts. Tables are read on first use into a cache shared by the whole process and stay
 * there until destoryPlist() empties it. Power is built in stages: the model's ratios are read,
 * tag percentages are summed, title, trainer and training percentages join them in the modes that
 * count the line-up, and powerOf() folds all of it with colour, level, strengthening and skill
 * levels into one number. Some results also depend on role, trainer, training-team and career
 * records held by GameApp, so equal arguments can give different results at different times.
 */
#include "public/PlayerAttributeUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "base/Log.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/GameUtil.h"
#include "public/TableAccess.h"
#include "team/BuffLayer.h"

using engine::Value;

namespace {

// The position of a name is its table index, so the order must match the PLIST_ constants. A
// surplus name does not compile, but a forgotten one leaves a null pointer at the end.
const char* const kTableFiles[PLIST_COUNT] = {
    "Exp.plist",
    "PlayerModel.plist",
    "PlayerColorProperty.plist",
    "QualityProperty.plist",
    "Skill.plist",
    "Team.plist",
    "Tool.plist",
    "Store.plist",
    "ClubExp.plist",
    "Tips.plist",
    "Trainer.plist",
    "Trainer_Tactic.plist",
    "Trainer_TacticsAdd.plist",
    "Player_Tag.plist",
    "TitleModel.plist",
    "Achievement.plist",
    "BuffInfo.plist",
    "BuffLvlAdd.plist",
    "Buffquality.plist",
    "Gamethree.plist",
    "GameThreeTeam.plist",
    "TaskDescription.plist",
    "TeamLogo.plist",
    "Body.plist",
    "CareerMatch.plist",
    "CareerMatchReport.plist",
    "CareerMatchSchedule.plist",
    "CareerSkill.plist",
    "CareerSign.plist",
    "CareerExp.plist",
    "CareerStrengthPlayer.plist",
    "CareerStrengthRequire.plist",
    "CareerSkillLimit.plist",
};

// The cache: one owned dictionary per table, empty until first use.
std::unique_ptr<Value> g_tables[PLIST_COUNT];

// Does not check the index; sharePlist() and setRunTimeKey() do that first. The result is mutable
// because setRunTimeKey() writes through it.
Value* loadTable(int index) {
    if (!g_tables[index]) {
        Value table = engine::PlistReader::readFile(kTableFiles[index]);
        // A failed read is not remembered: the slot stays empty and the next call tries the file
        // again.
        if (!table.isDictionary()) {
            return nullptr;
        }
        g_tables[index] = std::make_unique<Value>(std::move(table));
    }
    return g_tables[index].get();
}

using tables::arrayIntAt;
using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::textField;

// "{a,b,c}": drop the first and last character, split at the commas, read
// each piece as a leading integer.
std::vector<int> braceNumbers(const std::string& text) {
    // "{3,15}" gives 3 and 15. The outer characters are dropped without checking that they are
    // braces, and "{}" still gives one element, read from an empty piece.
    std::vector<int> out;
    // Needed before the substr below: on an empty text, start position 1 would be out of range and
    // throw.
    if (text.size() < 2) {
        return out;
    }
    std::string body = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (true) {
        size_t comma = body.find(',', start);
        std::string piece = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out.push_back(Value(piece).intValue());
        if (comma == std::string::npos) {
            break;
        }
        // After a trailing comma this equals the body's size, which substr accepts, so the last
        // piece is then an empty text.
        start = comma + 1;
    }
    return out;
}

// Reads a missing number as 0, so a list shorter than expected in a table does no harm to the
// callers that index it by position.
int numberAt(const std::vector<int>& numbers, size_t index) {
    return index < numbers.size() ? numbers[index] : 0;
}

// Float to int toward zero, as the design's formulas do; values beyond the
// int range (only an absurd table gives them) are clamped instead of being
// undefined.
int truncToInt(double v) {
    // NaN is the one value unequal to itself. It would pass both range tests below and reach the
    // cast, where the result is undefined.
    if (!(v == v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// Null when the app holds no role record; callers test for it and fall back to 0.
MSG_ROLEINFO_RESPONSE* roleInfo() {
    return GameApp::getInstance()->roleInfo.get();
}

// ---- Attribute formula ----
// g = float(q - 1) * 0.1 + 0.9, h = float((L - 1) * 4) * g + 100,
// s = float(S * 3 + 100) / 100, value = trunc(float(M) * float(R) * g / 100 * h / 100 * s),
// every step in single precision, left to right.
struct Growth {
    // Quality factor: 0.9 at quality 1, 1.0 at quality 2, and 0.1 more for each further step.
    float g;
    // Level growth in percent: 100 at level 1, then 4 times g more for each level, so higher
    // quality also grows faster.
    float h;
    // Strengthening factor: 1.0 without strengthening, plus 0.03 for each one.
    float s;
};

// Quality 3, level 11 and 5 strengthenings give g = 1.1, h = 40 * 1.1 + 100 = 144 and s = 1.15.
Growth growthOf(int quality, int level, int strengthenCount) {
    Growth k;
    k.g = static_cast<float>(quality - 1) * 0.1f + 0.9f;
    k.h = static_cast<float>((level - 1) * 4) * k.g + 100.0f;
    k.s = static_cast<float>(strengthenCount * 3 + 100) / 100.0f;
    return k;
}

// With a colour maximum of 200, a ratio of 80 and g = 1.1, h = 144, s = 1.15, the steps run 16000,
// 17600, 176, 25344, 253.44, 291.456 and give 291. Merging or reordering the steps changes the
// float rounding and can move the truncated result by one.
int attributeValue(int colorMax, int ratio, const Growth& k) {
    float v = static_cast<float>(colorMax) * static_cast<float>(ratio);
    v = v * k.g;
    v = v / 100.0f;
    v = v * k.h;
    v = v / 100.0f;
    v = v * k.s;
    return truncToInt(v);
}

// bonus = trunc(float(R * p) / 100), the integer product first (taken in 64
// bits: the same number wherever 32 bits hold it, and no overflow where not).
int ratioBonus(int ratio, int percent) {
    // A ratio of 85 with 15 percent gives 1275 / 100 = 12.75, so 12. A negative percentage is also
    // cut toward zero.
    return truncToInt(static_cast<float>(static_cast<int64_t>(ratio) * percent) / 100.0f);
}

// A model's share of each attribute, before percentages. Quality travels along because growthOf()
// needs it, and the team id because the training percentage is looked up by it.
struct ModelRatios {
    int attack = 0;
    int defence = 0;
    int assist = 0;
    int quality = 0;
    int teamId = 0;
};

ModelRatios ratiosOf(const Value& model) {
    ModelRatios r;
    r.attack = intField(model, "attack_r");
    r.defence = intField(model, "defense_r");
    r.assist = intField(model, "assist_r");
    r.quality = intField(model, "quality");
    r.teamId = intField(model, "teamid");
    return r;
}

// The attribute ceilings of a card colour; a model's ratio says how much of them it gets.
struct ColorMax {
    int attack = 0;
    int defence = 0;
    int assist = 0;
};

// The braces fill ColorMax by position, so the order here must stay attack, defence, assist as
// declared.
ColorMax colorMaxOf(int color) {
    const Value& c = entryOf(PLIST_COLOR, color);
    return {intField(c, "attack_Max"), intField(c, "defense_Max"), intField(c, "assist_Max")};
}

// Attributes from model, colour, level and strengthening alone. Tags and free points are not in
// them, and iBuffAdd is left for getAttributeUtilsByModel() to set.
PlayerAttribute baseAttributes(const Value& model, int color, int level, int strengthenCount) {
    ModelRatios r = ratiosOf(model);
    ColorMax m = colorMaxOf(color);
    Growth k = growthOf(r.quality, level, strengthenCount);
    PlayerAttribute a;
    a.iAssist = attributeValue(m.assist, r.assist, k);
    a.iAttack = attributeValue(m.attack, r.attack, k);
    a.iDefence = attributeValue(m.defence, r.defence, k);
    return a;
}

// The tag ids a card record holds: its count, but no more than its slots.
template <typename Card>
int tagCountOf(const Card& card) {
    return card.tag < Card::kTagSlots ? card.tag : Card::kTagSlots;
}

// Sum of the tag percentages of a card.
template <typename Card>
PlayerAttribute tagPercents(const Card& card) {
    // Percentages of several tags add up rather than multiply: 10 and 5 give 15. A tag id held
    // twice counts twice.
    PlayerAttribute p;
    int count = tagCountOf(card);
    for (int i = 0; i < count; ++i) {
        TagInfo t = PlayerAttributeUtils::getPlayerTagById(card.tagId[i]);
        p.iAttack += t.att_add;
        p.iDefence += t.def_add;
        p.iAssist += t.ass_add;
    }
    return p;
}

// What powerOf() needs from a card, so that ordinary and career cards, which are separate record
// types, can share one formula.
struct CardCore {
    int modelId;
    int color;
    int level;
    int strengthen;
    int skillLevelSum;
};

// Sums the three skill levels without looking at iSkNum, so whatever level a slot holds counts
// toward power.
template <typename Card>
CardCore coreOf(const Card& card) {
    return {card.modelId, card.color, card.iLevel, card.iStrengthenNum, card.sk[0] + card.sk[1] + card.sk[2]};
}

// Steps 4 and 5 of the power: the percentages raise the model ratios, the
// attributes follow, and the skill levels scale the sum.
int powerOf(const CardCore& c, const ModelRatios& r, const PlayerAttribute& pct, const PlayerAttribute& freePoints) {
    // The maxima come from the card's colour while the growth takes its quality from the model;
    // the two are separate scales.
    ColorMax m = colorMaxOf(c.color);
    Growth k = growthOf(r.quality, c.level, c.strengthen);
    // The percentage raises the ratio before growth is applied, and free points are added after
    // it. Free points therefore gain nothing from tags, level or strengthening, only from the
    // skill factor below.
    int attack = attributeValue(m.attack, r.attack + ratioBonus(r.attack, pct.iAttack), k) + freePoints.iAttack;
    int defence = attributeValue(m.defence, r.defence + ratioBonus(r.defence, pct.iDefence), k) + freePoints.iDefence;
    int assist = attributeValue(m.assist, r.assist + ratioBonus(r.assist, pct.iAssist), k) + freePoints.iAssist;
    // A percentage: 100 without skill levels and 5 more for each level, so skill levels 1, 2 and 3
    // give 130.
    int64_t factor = c.skillLevelSum * 5 + 100;
    // Widened to 64 bits because the sum is multiplied by the factor next, and that product can
    // pass the int range.
    int64_t sum = static_cast<int64_t>(attack) + assist + defence;
    // Dividing by 3000 takes out the percent and a further 30. A sum of 900 with factor 115 gives
    // 103500 / 3000 = 34.5, so 34.
    return truncToInt(static_cast<float>(sum * factor) / 3000.0f);
}

// Adds to pct in place, on top of the tag percentages already there. The short overloads of
// getPower() and getCareerPower() pass -1 for all three ids, and GameUtil decides what that
// yields.
void addLineupBonus(PlayerAttribute& pct, int position, int titleId, int trainerModelId, int trainerStrengthen) {
    PlayerAttribute title = GameUtil::getPlayerTitleAddByPos(position, titleId);
    PlayerAttribute trainer = GameUtil::getPlayerTrainerAddByPos(position, trainerModelId, trainerStrengthen);
    pct.iAttack += title.iAttack + trainer.iAttack;
    pct.iDefence += title.iDefence + trainer.iDefence;
    pct.iAssist += title.iAssist + trainer.iAssist;
}

// An explicit list wins over the app's own one. The result can still be null when the app holds
// none.
const MSG_BUFFTEAM_LIST* ownBuffList(const MSG_BUFFTEAM_LIST* list) {
    return list ? list : GameApp::getInstance()->buffTeamList.get();
}

// The card's team-training percentage for the power: the stored one in mode
// -1, unless it is still the "not known" marker, which would otherwise count
// as +10000 %; then, as in the other modes, the one computed now.
int trainingPercent(const MSG_CARDINFO_RESPONSE& card, int teamId, int mode) {
    if (mode == PlayerAttributeUtils::kModeStored && card.iBuffAdd != PlayerAttributeUtils::kBuffUnknown) {
        return card.iBuffAdd;
    }
    // The null list and mode -1 make getBuffAddByID() use the app's own list and the role's own
    // mode.
    return PlayerAttributeUtils::getBuffAddByID(teamId, card.modelId, nullptr, -1);
}

}  // namespace

// ---------------------------------------------------------------- cache

const Value* PlayerAttributeUtils::sharePlist(int index) {
    // loadTable() indexes its arrays unchecked, so a bad index must stop here.
    if (index < 0 || index >= PLIST_COUNT) {
        return nullptr;
    }
    // Loading comes before the club test on purpose: asking for the club table returns null but
    // leaves it in the cache, where clubPlist() then finds it.
    const Value* table = loadTable(index);
    // The club table is reached through clubPlist() only.
    return index == PLIST_CLUB ? nullptr : table;
}

// Does not load anything: the result is null until a call such as sharePlist(PLIST_CLUB) has
// brought the table in.
const Value* PlayerAttributeUtils::clubPlist() {
    return g_tables[PLIST_CLUB].get();
}

// Frees every table, so pointers and references into them dangle afterwards. The next use reads
// the file again, which also drops changes made by setRunTimeKey() and removeRunTimeKey().
void PlayerAttributeUtils::destoryPlist() {
    for (auto& table : g_tables) {
        table.reset();
    }
}

// Changes the cached copy and not the file. The path names the dictionaries to descend through
// from the top, and an empty path writes at the top level. Returns false, with the table
// unchanged, when the index, the table or a step of the path is missing.
bool PlayerAttributeUtils::setRunTimeKey(int index, const std::vector<std::string>& path, const std::string& key,
                                         const Value& value) {
    if (index < 0 || index >= PLIST_COUNT) {
        return false;
    }
    Value* node = loadTable(index);
    if (!node) {
        return false;
    }
    // Walk down through the dictionaries; the cast is sound because the cache
    // owns the table and nothing else holds it mutable.
    for (const std::string& step : path) {
        // A missing step ends the walk; dictionaries on the way are not created.
        if (!node->isDictionary() || !node->hasKey(step)) {
            return false;
        }
        node = const_cast<Value*>(&node->objectForKey(step));
    }
    if (!node->isDictionary()) {
        return false;
    }
    node->setObject(key, value);
    return true;
}

namespace {
// Recurses through nested dictionaries. Values of other kinds, arrays included, are not searched,
// so a dictionary inside an array keeps the key.
void removeKeyEverywhere(Value& node, const std::string& key) {
    if (!node.isDictionary()) {
        return;
    }
    // Removed before the loop starts, because erasing from the dictionary while iterating over it
    // could invalidate the iteration. It also saves descending into the removed value.
    node.removeObjectForKey(key);
    for (const auto& entry : node.asDictionary()) {
        removeKeyEverywhere(const_cast<Value&>(entry.second), key);
    }
}
}  // namespace

// Acts on a loaded table and does not load one. If the table is read later, the key is there
// again.
void PlayerAttributeUtils::removeRunTimeKey(int index, const std::string& key) {
    if (index < 0 || index >= PLIST_COUNT || !g_tables[index]) {
        return;
    }
    removeKeyEverywhere(*g_tables[index], key);
}

// ---------------------------------------------------------------- model lookups

int PlayerAttributeUtils::getQualityByModleId(int modelId) {
    const Value& m = entryOf(PLIST_MODEL, modelId);
    // An unknown model counts as quality 1, not 0, so the prices built on it keep a base amount.
    return m.isNull() ? 1 : intField(m, "quality");
}

int PlayerAttributeUtils::getPlayerTypeByModleId(int modelId) {
    const Value& m = entryOf(PLIST_MODEL, modelId);
    return m.isNull() ? 0 : intField(m, "type");
}

int PlayerAttributeUtils::getTypeByModelId(int modelId) {
    return intField(entryOf(PLIST_MODEL, modelId), "type");
}

// Reads the same "type" field as getTypeByModelId(). getResolveInfo() tells 1, 2 and 3 apart,
// while getAllAbByList() takes 255 as the career player.
int PlayerAttributeUtils::getResolveType(int modelId) {
    return intField(entryOf(PLIST_MODEL, modelId), "type");
}

std::string PlayerAttributeUtils::getNameByModelId(int modelId) {
    return textField(entryOf(PLIST_MODEL, modelId), "name");
}

std::string PlayerAttributeUtils::getNameByModel(const Value* model) {
    return model ? textField(*model, "name") : std::string();
}

int PlayerAttributeUtils::getPosByModelId(int modelId) {
    return intField(entryOf(PLIST_MODEL, modelId), "p_pos");
}

std::pair<int, int> PlayerAttributeUtils::getPositionByModelId(int modelId) {
    return getPositionByModel(&entryOf(PLIST_MODEL, modelId));
}

// Returns the "p_pos" and "s_pos" fields in that order, or two zeros for a null model.
std::pair<int, int> PlayerAttributeUtils::getPositionByModel(const Value* model) {
    if (!model) {
        return {0, 0};
    }
    return {intField(*model, "p_pos"), intField(*model, "s_pos")};
}

// A given model is used as it is and modelId is then ignored; the id matters when model is null.
ModelSkillInfo PlayerAttributeUtils::getSkillByModelId(int modelId, const Value* model) {
    const Value& m = model ? *model : entryOf(PLIST_MODEL, modelId);
    ModelSkillInfo info;
    info.skillId[0] = intField(m, "skill1");
    info.skillId[1] = intField(m, "skill2");
    info.skillId[2] = intField(m, "skill3");
    // Counts up to the highest filled slot, not the filled ones: with skill1 and skill3 set and
    // skill2 zero, iNum is 3. Loops up to iNum can thus meet a zero id.
    info.iNum = info.skillId[2] ? 3 : info.skillId[1] ? 2 : info.skillId[0] ? 1 : 0;
    return info;
}

// Compares the "sameid" field, so different model ids can count as the same player.
bool PlayerAttributeUtils::comparePlayerSame(int modelIdA, int modelIdB) {
    return intField(entryOf(PLIST_MODEL, modelIdA), "sameid") == intField(entryOf(PLIST_MODEL, modelIdB), "sameid");
}

// ---------------------------------------------------------------- other lookups

int PlayerAttributeUtils::getSalaryByColor(int color) {
    return intField(entryOf(PLIST_COLOR, color), "salary");
}

PlayerAttributeUtils::EtNeed PlayerAttributeUtils::getEtNeedByColor(int color) {
    const Value& c = entryOf(PLIST_COLOR, color);
    EtNeed need;
    // The slots are rotated against the table: an "etneed" of 5, 7, 9 comes out as 7, 9, 5.
    need.arr[0] = arrayIntAt(c, "etneed", 1);
    need.arr[1] = arrayIntAt(c, "etneed", 2);
    need.arr[2] = arrayIntAt(c, "etneed", 0);
    return need;
}

int PlayerAttributeUtils::getTeamCostEnergy(int teamId) {
    return intField(entryOf(PLIST_TEAM, teamId), "cost");
}

std::string PlayerAttributeUtils::getTrainerNameByModelId(int trainerModelId) {
    return textField(entryOf(PLIST_TRAINER, trainerModelId), "name");
}

int PlayerAttributeUtils::getTrainerQualityByModelId(int trainerModelId) {
    return intField(entryOf(PLIST_TRAINER, trainerModelId), "quality");
}

// Fills either equips or effects, depending on the type, because the table's "effects" field has
// two forms.
ToolInfo PlayerAttributeUtils::getToolInfoById(int toolId) {
    const Value& e = entryOf(PLIST_TOOL, toolId);
    ToolInfo t;
    t.toolId = intField(e, "id");
    t.type = intField(e, "type");
    t.subType = intField(e, "sub_type");
    t.isUse = intField(e, "is_use");
    t.useNums = intField(e, "use_nums");
    t.stackedNums = intField(e, "stacked_nums");
    // These two types store "effects" as a brace list, which must be read as text; for the others
    // it is one plain number.
    if (t.type == 5 || t.type == 12) {
        std::vector<int> effects = braceNumbers(textField(e, "effects"));
        for (size_t i = 0; i < 4; ++i) {
            t.equips[i] = numberAt(effects, i);
        }
        // Set to 4 even when the list is shorter; the missing entries are 0.
        t.iEquipNum = 4;
    } else {
        t.effects = intField(e, "effects");
    }
    t.quality = intField(e, "quality");
    t.price = intField(e, "price");
    t.sName = textField(e, "name");
    t.sDes = textField(e, "description");
    char img[48];
    // Type 2 takes its image from the sub type and adds the quality above 3: sub type 12 gives
    // "12.png" at quality 3 and "12_5.png" at quality 5. Other types use the id less 10000, so
    // 10023 gives "ET23.png".
    if (t.type == 2) {
        if (t.quality > 3) {
            std::snprintf(img, sizeof img, "%d_%d.png", t.subType, t.quality);
        } else {
            std::snprintf(img, sizeof img, "%d.png", t.subType);
        }
    } else {
        std::snprintf(img, sizeof img, "ET%d.png", t.toolId - 10000);
    }
    t.sImg = img;
    return t;
}

StoreItem PlayerAttributeUtils::getStoreInfo(int storeId) {
    StoreItem item;
    const Value& e = entryOf(PLIST_STORE, storeId);
    if (e.isNull()) {
        // The mark for an unknown store id; for a known one this slot holds the id itself.
        item.arr[0] = -1;
        return item;
    }
    // The slots the entry fills, with their keys; the others stay the screens'.
    static const std::pair<int, const char*> kSlots[] = {{1, "type"},  {2, "status"},   {3, "item_id"}, {4, "category"},
                                                         {5, "price"}, {6, "price_10"}, {9, "discount"}};
    item.arr[0] = storeId;
    for (const auto& [slot, key] : kSlots) {
        item.arr[slot] = intField(e, key);
    }
    return item;
}

TagInfo PlayerAttributeUtils::getPlayerTagById(int tagId) {
    TagInfo t;
    const Value& e = entryOf(PLIST_TAG, tagId);
    // Callers add the percentages of the result without testing for a missing tag, so the TagInfo
    // defaults are what an unknown id contributes.
    if (e.isNull()) {
        return t;
    }
    t.tagId = intField(e, "id");
    t.ass_add = intField(e, "assist_add");
    t.att_add = intField(e, "attack_add");
    t.def_add = intField(e, "defense_add");
    t.sName = textField(e, "tag");
    return t;
}

namespace {
// The upgrade step k of a skill of quality q above 3 at a level: thresholds
// 7, 10 and 13, searched from the highest down to index q - 4.
int skillStep(int quality, int level) {
    static const int kThresholds[3] = {7, 10, 13};
    // The lower bound depends on quality: 4 checks all three thresholds, 5 skips the 7, and 6
    // checks the 13 alone. Quality 4 at level 11 fails 13, passes 10 and gives step 2, while
    // quality 5 at level 9 gives 0. From quality 7 the loop does not run. The test i >= 0 keeps
    // the index valid for qualities below 4.
    for (int i = 2; i >= quality - 4 && i >= 0; --i) {
        // Strictly greater: level 7 is still step 0 and level 8 is the first with step 1.
        if (level > kThresholds[i]) {
            return i + 1;
        }
    }
    return 0;
}
}  // namespace

SkillDes PlayerAttributeUtils::getSkNameBySkillId(int skillId, int level) {
    const Value& e = entryOf(PLIST_SKILL, skillId);
    SkillDes d;
    d.sName = textField(e, "name");
    d.sDes = textField(e, "description");
    int quality = intField(e, "quality");
    // The quality from the table is kept beside the upgraded one, because
    // getSkillPotentialityByQuality() scores the difference between them.
    d.iQuailtyBase = quality;
    d.iShowTime = intField(e, "show_time");
    d.iCategory = intField(e, "category");
    d.iCategory_s = intField(e, "s_category");
    char img[48];
    if (quality <= 3) {
        d.iQuailty = quality;
        std::snprintf(img, sizeof img, "%d.png", skillId);
    } else {
        // A skill 120 of quality 4 at level 11 is two steps up, so it shows quality 6 and the
        // image "120_6.png". The image files must exist for each quality reachable this way.
        d.iQuailty = quality + skillStep(quality, level);
        std::snprintf(img, sizeof img, "%d_%d.png", skillId, d.iQuailty);
    }
    d.sImg = img;
    return d;
}

int PlayerAttributeUtils::getUseIdBySkillId(int skillId, int level) {
    const Value& e = entryOf(PLIST_SKILL, skillId);
    int quality = intField(e, "quality");
    // Up to quality 3 "tools" is one number. Above that it is a brace list with one item per
    // upgrade step, so the field has to be read as text.
    if (quality <= 3) {
        return intField(e, "tools");
    }
    std::vector<int> items = braceNumbers(textField(e, "tools"));
    // With "{31,32,33}" and step 2 the result is 33; a step beyond the list gives 0.
    return numberAt(items, static_cast<size_t>(skillStep(quality, level)));
}

// Joins the rows of two tables under the same id. The id, level and slot of the result are not set
// here; getTrainerSkillInfo() fills them in.
TacticsInfo PlayerAttributeUtils::getTacticsInfo(int tacticId) {
    const Value& e = entryOf(PLIST_TACTICS, tacticId);
    TacticsInfo t;
    t.is_all = intField(e, "is_all");
    t.name = textField(e, "name");
    t.quality = intField(e, "quality");
    t.type = intField(e, "type");
    for (int i = 0; i < 5; ++i) {
        t.attack[i] = arrayIntAt(e, "attack", i);
        t.defense[i] = arrayIntAt(e, "defense", i);
        t.assist[i] = arrayIntAt(e, "assist", i);
    }
    const Value& add = entryOf(PLIST_TACTICSADD, tacticId);
    for (int n = 1; n <= 2; ++n) {
        std::string buffKey = fieldName("buff%d", n);
        if (!add.hasKey(buffKey)) {
            // Stops at the first gap, so a "buff2" without a "buff1" is not listed.
            break;
        }
        TacticsInfo::Buff& b = t.buffs[t.buffNum++];
        b.text = textField(add, buffKey);
        b.type = intField(add, fieldName("buff_type%d", n));
        b.num = intField(add, fieldName("buff_num%d", n));
    }
    return t;
}

// Lists the tactics of the trainer's table row first and those in the card's tactic slots after
// them. iInnateNum counts the first group, so the second starts at that index. arrTactics needs
// room for three entries plus kTacticSlots.
TrainerSkillInfo PlayerAttributeUtils::getTrainerSkillInfo(int trainerModelId, const MSG_CARDINFO_RESPONSE* card) {
    TrainerSkillInfo info;
    const Value& trainer = entryOf(PLIST_TRAINER, trainerModelId);
    for (int n = 1; n <= 3; ++n) {
        std::string key = fieldName("tactic%d", n);
        if (!trainer.hasKey(key)) {
            continue;
        }
        int id = intField(trainer, key);
        TacticsInfo t = getTacticsInfo(id);
        t.id = id;
        // The level follows the number in the key, not the place in the list: with "tactic1"
        // absent, "tactic2" stands first but still takes sk[1].
        t.level = card ? card->sk[n - 1] : 0;
        // Marks a tactic that comes from the table and occupies no slot on the card; slots on the
        // card count from 1.
        t.slot = -1;
        info.arrTactics[info.iNum++] = t;
        ++info.iInnateNum;
    }
    if (!card) {
        return info;
    }
    for (int s = 1; s <= MSG_CARDINFO_RESPONSE::kTacticSlots; ++s) {
        int id = card->arrTacticId[s - 1];
        // Zero means an empty slot. It is skipped, so slot rather than the list index tells where
        // a tactic sits.
        if (id == 0) {
            continue;
        }
        TacticsInfo t = getTacticsInfo(id);
        t.id = id;
        t.level = card->arrTacticLv[s - 1];
        t.slot = s;
        info.arrTactics[info.iNum++] = t;
    }
    return info;
}

TrainerStrengthADD PlayerAttributeUtils::getTrainerStrengthAddByModelId(int trainerModelId, int step) {
    TrainerStrengthADD add;
    // Just the five even steps have a row; any other step returns the untouched default.
    if (step != 2 && step != 4 && step != 6 && step != 8 && step != 10) {
        return add;
    }
    const Value& trainer = entryOf(PLIST_TRAINER, trainerModelId);
    // Steps 2 to 10 map to "strength1" to "strength5", each a pair of position and value. Step 6
    // reads "strength3" as the current pair and "strength2" as the previous one.
    std::vector<int> now = braceNumbers(textField(trainer, fieldName("strength%d", step / 2)));
    add.arrNow[0] = numberAt(now, 0);
    add.arrNow[1] = numberAt(now, 1);
    if (step == 2) {
        // The first step has no predecessor. Using the current position as the previous one makes
        // iPreValue 0 below.
        add.arrPre[0] = add.arrNow[0];
    } else {
        std::vector<int> pre = braceNumbers(textField(trainer, fieldName("strength%d", step / 2 - 1)));
        add.arrPre[0] = numberAt(pre, 0);
        add.arrPre[1] = numberAt(pre, 1);
    }
    add.iValue = add.arrNow[1];
    // The earlier value is reported when the position changed: {2,4} followed by {3,5} gives 4,
    // while {3,4} followed by {3,5} gives 0.
    add.iPreValue = add.arrPre[0] == add.arrNow[0] ? 0 : add.arrPre[1];
    // Positions run from 1 to 5 and the name array from 0. Any other number gives an empty name
    // instead of reading outside the array.
    auto posName = [](int pos) { return pos >= 1 && pos <= 5 ? std::string(arrPosName[pos - 1]) : std::string(); };
    add.sNowPosName = posName(add.arrNow[0]);
    add.sPrePosName = posName(add.arrPre[0]);
    return add;
}

namespace {
// What the career record and a match card of a career player both carry:
// identity, position, name and the look text "{11 look numbers, team, shirt number}".
template <typename Record>
CareerPlayerInfo careerViewOf(const Record& record) {
    CareerPlayerInfo info;
    info.iCardId = static_cast<int>(record.cardId);
    info.iModelId = record.modelId;
    info.iColor = record.color;
    info.iLevel = record.iLevel;
    // The position comes from the model table, not from the record.
    info.iPos = PlayerAttributeUtils::getPosByModelId(record.modelId);
    info.sName = record.sName;
    std::vector<int> numbers = braceNumbers(record.sLook);
    for (size_t i = 0; i < 11; ++i) {
        info.arrLook[i] = numberAt(numbers, i);
    }
    // A look text with fewer than 13 numbers leaves the team and shirt number at 0, like any
    // missing look number.
    info.iTeamID = numberAt(numbers, 11);
    info.iNumber = numberAt(numbers, 12);
    return info;
}
}  // namespace

CareerPlayerInfo PlayerAttributeUtils::getCareerPlayerInfo(const MSG_CAREERPLAYER_INFO* career) {
    if (!career) {
        return CareerPlayerInfo();
    }
    CareerPlayerInfo info = careerViewOf(*career);
    // The experience loses its fraction and is clamped to the int range.
    info.iExp = truncToInt(career->exp);
    return info;
}

CareerPlayerInfo PlayerAttributeUtils::getCareerPlayerInfo(const MSG_GAMECARD_INFO* matchCard) {
    if (!matchCard) {
        return CareerPlayerInfo();
    }
    CareerPlayerInfo info = careerViewOf(*matchCard);
    // A match card carries the free points in its general value fields: 3 is attack, 4 defence, 5
    // assist.
    info.iFreeatt = matchCard->iGameValue3;
    info.iFreedef = matchCard->iGameValue4;
    info.iFreeass = matchCard->iGameValue5;
    return info;
}

// Builds a career record from a card, and the caller owns it. Without a card, the fields copied
// from it keep the record's defaults, while free points, name and look text are still set.
std::unique_ptr<MSG_CAREERPLAYER_INFO> PlayerAttributeUtils::getCareerPlayerMsg(const MSG_CARDINFO_RESPONSE* card,
                                                                                const std::string& name,
                                                                                const std::string& number,
                                                                                const CareerPlayerInfo& info) {
    auto career = std::make_unique<MSG_CAREERPLAYER_INFO>();
    if (card) {
        career->cardId = card->cardId;
        career->modelId = card->modelId;
        career->color = card->color;
        career->iLevel = card->iLevel;
        career->exp = card->exp;
        career->iSkNum = card->iSkNum;
        for (int i = 0; i < MSG_CAREERPLAYER_INFO::kSkillSlots; ++i) {
            career->skId[i] = card->skId[i];
            career->sk[i] = card->sk[i];
        }
        career->iStrengthenNum = card->iStrengthenNum;
        // Tags beyond the record's slots are dropped, and the stored count is lowered with them so
        // that it matches what was copied.
        int tags = card->tag < MSG_CAREERPLAYER_INFO::kTagSlots ? card->tag : MSG_CAREERPLAYER_INFO::kTagSlots;
        career->tag = static_cast<uint8_t>(tags);
        for (int i = 0; i < tags; ++i) {
            career->tagId[i] = card->tagId[i];
        }
    }
    career->iFreeatt = static_cast<uint16_t>(info.iFreeatt);
    career->iFreedef = static_cast<uint16_t>(info.iFreedef);
    career->iFreeass = static_cast<uint16_t>(info.iFreeass);
    career->sName = name;
    // The length field is one byte, so it is capped rather than wrapped: 300 is stored as 255,
    // where a bare cast would give 44. The name itself is stored whole.
    career->iNameLen = static_cast<uint8_t>(name.size() > 255 ? 255 : name.size());
    // The argument called number is the look text that careerViewOf() takes apart again.
    career->sLook = number;
    career->iLookLen = static_cast<uint16_t>(number.size() > 65535 ? 65535 : number.size());
    return career;
}

// ---------------------------------------------------------------- attributes and power

PlayerAttribute PlayerAttributeUtils::getAttributeUtils(int modelId, int color, int level, int strengthenCount) {
    return baseAttributes(entryOf(PLIST_MODEL, modelId), color, level, strengthenCount);
}

// Returns the training percentage in iBuffAdd without applying it to the attributes. The modelId
// is needed to find the player in the training team, since the model row is read for its team id
// but not its own id.
PlayerAttribute PlayerAttributeUtils::getAttributeUtilsByModel(const Value* model, int color, int level,
                                                               int strengthenCount, int modelId, int mode,
                                                               int buffAdd) {
    const Value& m = model ? *model : Value::null();
    PlayerAttribute a = baseAttributes(m, color, level, strengthenCount);
    if (mode == kModeAlone) {
        a.iBuffAdd = 0;
    } else if (mode == kModeStored && buffAdd != kBuffUnknown) {
        a.iBuffAdd = buffAdd;
    } else {
        a.iBuffAdd = getBuffAddByID(intField(m, "teamid"), modelId, nullptr, -1);
    }
    return a;
}

int PlayerAttributeUtils::getPower(const MSG_CARDINFO_RESPONSE* card, int mode) {
    return getPower(card, mode, -1, -1, -1);
}

// In kModeAlone the tags are the only percentages. Otherwise title, trainer and training
// percentages are added to them before the ratios are raised once by the total, so their order
// does not matter.
int PlayerAttributeUtils::getPower(const MSG_CARDINFO_RESPONSE* card, int mode, int titleId, int trainerModelId,
                                   int trainerStrengthenCount) {
    if (!card) {
        return 0;
    }
    ModelRatios r = ratiosOf(entryOf(PLIST_MODEL, card->modelId));
    PlayerAttribute pct = tagPercents(*card);
    if (mode != kModeAlone) {
        int t = trainingPercent(*card, r.teamId, mode);
        // The card's bUsed serves as the position for which title and trainer bonuses are looked
        // up.
        addLineupBonus(pct, card->bUsed, titleId, trainerModelId, trainerStrengthenCount);
        pct.iAttack += t;
        pct.iDefence += t;
        pct.iAssist += t;
    }
    return powerOf(coreOf(*card), r, pct, PlayerAttribute());
}

int PlayerAttributeUtils::getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode) {
    return getCareerPower(career, mode, -1, -1, -1);
}

// Differs from getPower() in two ways: no team-training percentage is counted in any mode, and the
// career player's free points enter the sum.
int PlayerAttributeUtils::getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode, int titleId,
                                         int trainerModelId, int trainerStrengthenCount) {
    if (!career) {
        return 0;
    }
    ModelRatios r = ratiosOf(entryOf(PLIST_MODEL, career->modelId));
    PlayerAttribute pct = tagPercents(*career);
    if (mode != kModeAlone) {
        addLineupBonus(pct, career->bUsed, titleId, trainerModelId, trainerStrengthenCount);
    }
    PlayerAttribute freePoints;
    freePoints.iAttack = career->iFreeatt;
    freePoints.iDefence = career->iFreedef;
    freePoints.iAssist = career->iFreeass;
    return powerOf(coreOf(*career), r, pct, freePoints);
}

namespace {
// Base attributes with each tag applied to the base (not to the running
// value), the percentage divided first.
PlayerAttribute compareAttributes(const MSG_CARDINFO_RESPONSE* card) {
    if (!card) {
        // A missing card compares as default attributes, so comparing against nothing yields the
        // other card's own figures.
        return PlayerAttribute();
    }
    PlayerAttribute base =
        PlayerAttributeUtils::getAttributeUtils(card->modelId, card->color, card->iLevel, card->iStrengthenNum);
    PlayerAttribute out = base;
    int count = tagCountOf(*card);
    for (int i = 0; i < count; ++i) {
        TagInfo t = PlayerAttributeUtils::getPlayerTagById(card->tagId[i]);
        // A base of 150 with tags of 10 and 5 percent gains 15 and 7, since 7.5 is cut, and ends
        // at 172. Each tag is cut on its own, unlike in getPower(), where the percentages are
        // summed first.
        out.iAttack += truncToInt(static_cast<float>(base.iAttack) * (static_cast<float>(t.att_add) / 100.0f));
        out.iDefence += truncToInt(static_cast<float>(base.iDefence) * (static_cast<float>(t.def_add) / 100.0f));
        out.iAssist += truncToInt(static_cast<float>(base.iAssist) * (static_cast<float>(t.ass_add) / 100.0f));
    }
    return out;
}
}  // namespace

// Positive when the new card is the better one.
int PlayerAttributeUtils::getAbilityCompare(const MSG_CARDINFO_RESPONSE* oldCard, const MSG_CARDINFO_RESPONSE* newCard) {
    PlayerAttribute o = compareAttributes(oldCard);
    PlayerAttribute n = compareAttributes(newCard);
    int dA = n.iAttack - o.iAttack;
    int dD = n.iDefence - o.iDefence;
    int dS = n.iAssist - o.iAssist;
    // When attack and defence move the same way, assist is left out: changes of 5, 3 and -20 give
    // 8. With 5, -3 and -20 all three count and give -18. A zero change in either one also brings
    // assist in.
    if ((dA > 0 && dD > 0) || (dA < 0 && dD < 0)) {
        return dA + dD;
    }
    return dA + dD + dS;
}

// Positive when b is stronger; title, trainer and training bonuses do not count.
int PlayerAttributeUtils::getCareerAbilityCompare(const MSG_CARDINFO_RESPONSE* a, const MSG_CARDINFO_RESPONSE* b) {
    return getPower(b, kModeAlone) - getPower(a, kModeAlone);
}

int PlayerAttributeUtils::getAllAbByList(const MSG_CARDINFO_LIST* list, int mode) {
    int main = 0;
    int bench = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            // Type 255 marks the career player's card. Its power comes from the app's career
            // record instead of the list entry, and is 0 when that record is missing.
            int power = getTypeByModelId(card.modelId) == 255
                            ? getCareerPower(GameApp::getInstance()->careerPlayerInfo.get(), mode)
                            : getPower(&card, mode);
            if (card.bUsed < 6) {
                main += power;
            } else {
                bench += power;
            }
        }
    }
    // The bench counts half, halved after summing: 500 and 75 give 500 + 37. The trainer bonus is
    // added even for a null or empty list.
    return main + bench / 2 + getAddAbByTrainer();
}

// Null arguments are replaced by the app's own career list and career record, so passing null does
// not mean an empty team.
int PlayerAttributeUtils::getCareerAllAbByList(const MSG_CARDINFO_LIST* list, const MSG_CAREERPLAYER_INFO* career) {
    if (!list) {
        list = GameApp::getInstance()->allCareerCardList.get();
    }
    if (!career) {
        career = GameApp::getInstance()->careerPlayerInfo.get();
    }
    uint32_t careerCardId = career ? career->cardId : 0;
    int sum = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            // Positions 1 to 5 count. The career player's own card is skipped because its power is
            // added separately at the end; without this test it would count twice.
            if (card.iCareerUsed >= 1 && card.iCareerUsed <= 5 && card.cardId != careerCardId) {
                sum += getPower(&card, kModeAlone);
            }
        }
    }
    return sum + getCareerPower(career, kModeAlone);
}

int PlayerAttributeUtils::getAddAbByTrainer() {
    const MSG_TRAINER_LIST* trainers = GameApp::getInstance()->trainerList.get();
    if (!trainers) {
        return 0;
    }
    auto partial = [](int tacticId, int level) {
        if (tacticId == 0) {
            // Zero means that no tactic is chosen.
            return 0;
        }
        TacticsInfo t = getTacticsInfo(tacticId);
        int total = 0;
        for (int i = 0; i < 5; ++i) {
            // All fifteen figures go into one total, attack, defence and assist over five entries
            // each, before the level scales it.
            total += t.attack[i] + t.defense[i] + t.assist[i];
        }
        return getTrainerSkillAbByLv(total, level, t.quality);
    };
    int head = partial(trainers->iAttackTacticId, trainers->iAttackTacticLv);
    int assistant = partial(trainers->iDefendTacticId, trainers->iDefendTacticLv);
    // Divided after adding, so just one fraction is lost: 8 and 7 give 3, while dividing each
    // first would give 1 + 1.
    int result = truncToInt(static_cast<float>(head + assistant) / 5.0f);
    engine::log("trainer tactic bonus: %d + %d -> %d", head, assistant, result);
    return result;
}

// Scales a base by level and quality. Base 50, level 11 and quality 4 give f = 120, c = 10 * 4 *
// 120 = 4800, v = 148 and the result 74. At level 1 the base comes back unchanged.
int PlayerAttributeUtils::getTrainerSkillAbByLv(int base, int level, int quality) {
    int f = quality * 10 + 80;
    float c;
    if (level <= 70) {
        c = static_cast<float>((level - 1) * 4 * f);
    } else {
        // Above level 70 growth is no longer linear: the steps are raised to a power that rises
        // again after 90 and 110. Level 71 counts as about 86.6 steps instead of 70, so the result
        // jumps at each border.
        float e = level <= 90 ? 1.05f : level <= 110 ? 1.1f : 1.16f;
        c = std::pow(static_cast<float>(level - 1), e);
        c = c * 4.0f;
        c = c * static_cast<float>(f);
    }
    float v = c / 100.0f + 100.0f;
    v = static_cast<float>(base) * v;
    v = v / 100.0f;
    return truncToInt(v);
}

int PlayerAttributeUtils::getBuffAddByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list, int mode) {
    list = ownBuffList(list);
    if (!list) {
        return 0;
    }
    // A negative mode means the role's own one, or 0 without a role record.
    if (mode < 0) {
        MSG_ROLEINFO_RESPONSE* role = roleInfo();
        mode = role ? role->iRoleValue18 : 0;
    }
    const Value* teamEntry = BuffLayer::teamEntryOf(teamId);

    int relate = 0;
    // Teams from id 2000 can gain from a related team's level, except in mode 1. This part is
    // worked out first because it still counts when the player is not in the training team.
    if (teamId >= 2000 && mode != 1 && teamEntry) {
        int related = intField(*teamEntry, "relate");
        if (related > 0) {
            // A related team that is missing from the list is rated as level 1, as
            // getBuffTeamLevelByID() reports it.
            relate = BuffLayer::getRelateAddByTeamLvl(getBuffTeamLevelByID(related, list));
        }
    }

    const MSG_BUFFTEAM_ITEM* team = BuffLayer::findTeam(list, teamId);
    const MSG_BUFFPLAYER_ITEM* member = BuffLayer::findMember(team, modelId);
    if (!member || !teamEntry) {
        return relate;
    }
    int addType = BuffLayer::addTypeOf(*teamEntry);
    // Picks the row of the bonus table: mode 1 has a fixed row, a finished team another, and
    // otherwise the player's training level names it. Mode 1 wins over a finished team. The team's
    // add type then picks the column, so type 3 reads "addinfo3".
    std::string key = mode == 1 ? "20000" : team->bFinished == 1 ? "10000" : keyOf(static_cast<int>(member->iLevel));
    const Value* lvlAdd = sharePlist(PLIST_BUFFLVLADD);
    if (!lvlAdd || !lvlAdd->hasKey(key)) {
        return relate;
    }
    return relate + intField(lvlAdd->objectForKey(key), fieldName("addinfo%d", addType));
}

// A team that is not in the list counts as level 1, whereas getBuffPlayerLevelByID() reports 0 for
// a missing player.
int PlayerAttributeUtils::getBuffTeamLevelByID(int teamId, const MSG_BUFFTEAM_LIST* list) {
    list = ownBuffList(list);
    const MSG_BUFFTEAM_ITEM* team = BuffLayer::findTeam(list, teamId);
    return team ? static_cast<int>(team->iTeamLevel) : 1;
}

int PlayerAttributeUtils::getBuffPlayerLevelByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list) {
    list = ownBuffList(list);
    const MSG_BUFFPLAYER_ITEM* member = BuffLayer::findMember(BuffLayer::findTeam(list, teamId), modelId);
    return member ? static_cast<int>(member->iLevel) : 0;
}

// ---------------------------------------------------------------- experience and levels

int PlayerAttributeUtils::getNeedExp(int level) {
    return level == 0 ? 0 : intField(entryOf(PLIST_EXP, level), "totalexp");
}

namespace {
// Climbs from the given level while the experience reaches the level's total
// (times the scale: trainers need twice a player's), up to the colour's cap.
int levelByExp(double exp, int level, int cap, double scale) {
    while (level < cap) {
        // Exactly reaching the total moves up. If level 1 totals 100 and level 2 totals 250,
        // experience 100 from level 1 gives level 2, and 260 gives level 3 if the cap allows it. A
        // start level at or above the cap is returned unchanged.
        if (exp < scale * static_cast<double>(PlayerAttributeUtils::getNeedExp(level))) {
            return level;
        }
        ++level;
    }
    return level;
}
}  // namespace

// The given level is where the search starts, so the result is not lower than it, even when the
// experience would fit a lower level.
int PlayerAttributeUtils::getLevelByExp(double exp, int level, int color, int strengthenCount) {
    return levelByExp(exp, level, getMaxLevel(color, strengthenCount), 1.0);
}

int PlayerAttributeUtils::getTrainerLevelByExp(double exp, int level, int color, int strengthenCount) {
    return levelByExp(exp, level, getMaxLevel(color, strengthenCount), 2.0);
}

int PlayerAttributeUtils::getLevelExp(int n) {
    // The integer division makes the rate step up every ten: n = 25 gives (2 * 20 + 20) * 25 + 20
    // = 1520. Writing it as n * 20 / 10 would lose these steps.
    return (n / 10 * 20 + 20) * n + 20;
}

int PlayerAttributeUtils::getMaxLevel(int color, int strengthenCount) {
    int sum = color * 10 + strengthenCount * 3 + 20;
    // Colour 5 with 4 strengthenings allows 50 + 12 + 20 = 82. A sum of 179 stays 179, but from
    // 180 the cap jumps to 200.
    return sum >= 180 ? 200 : sum;
}

int PlayerAttributeUtils::getMaxColorByQuality(int quality) {
    return quality + 3;
}

namespace {
// Experience gained from a consumed card: a base by colour, 80 percent of its own experience and a
// bonus. Colour 3 with experience 1000 and no bonus gives 600 + 800 + 800 = 2200.
int eatExp(int color, double exp, int bonus) {
    return color * 200 + 800 + truncToInt(exp * 0.8) + bonus;
}
}  // namespace

int PlayerAttributeUtils::getEatExp(int color, double exp, int modelId) {
    // Three model ids carry a fixed bonus; getTrainerEatExp() has its own three ids with the same
    // amounts.
    int bonus = modelId == 333 ? 5000 : modelId == 334 ? 10000 : modelId == 335 ? 20000 : 0;
    return eatExp(color, exp, bonus);
}

int PlayerAttributeUtils::getTrainerEatExp(int color, double exp, int modelId) {
    int bonus = modelId == 20000 ? 5000 : modelId == 20001 ? 10000 : modelId == 20002 ? 20000 : 0;
    return eatExp(color, exp, bonus);
}

int PlayerAttributeUtils::getMoneyByLevel(int level) {
    return level * 200 + 800;
}

int PlayerAttributeUtils::getTrainerMoneyByLevel(int level) {
    return level * 200 + 600;
}

// ---------------------------------------------------------------- evolution, tactics, selling

int PlayerAttributeUtils::getEtMoneyByColor(int color) {
    return color * color * 3000;
}

// Linear in colour, 7000 at colour 1 and 27000 at colour 2, while the player's price grows with
// the square.
int PlayerAttributeUtils::getTrainerEtMoneyByColor(int color) {
    return color * 20000 - 13000;
}

int PlayerAttributeUtils::getTacticOpenByColor(int color) {
    switch (color) {
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    // Colours above 7 land here too and give 0, not 3.
    default:
        return 0;
    }
}

// Quality 4 and trainer level 10 cost 32000 + 4000 + 11600 = 47600.
int PlayerAttributeUtils::getTacticStudyCostByQuality(int quality, int trainerLevel) {
    return quality * 8000 + trainerLevel * 400 + 11600;
}

int PlayerAttributeUtils::getTrainerSkillUpMoney(int level, int quality) {
    // Computed in double so that the squared level cannot overflow an int before the clamp. Level
    // 10 at quality 4 costs 40 * 100 + 900 = 4900.
    return truncToInt(static_cast<double>(quality * 10) * (static_cast<double>(level) * static_cast<double>(level)) +
                      900);
}

int PlayerAttributeUtils::getSkillPotentialityByQuality(const MSG_CARDINFO_RESPONSE* card) {
    if (!card) {
        return 0;
    }
    int quality = getQualityByModleId(card->modelId);
    // Colours count from 1 and the array from 0.
    int p = arrayIntAt(entryOf(PLIST_QUALITY, quality), "skill_potentiality", card->color - 1);
    // The count is limited to the three skill slots a card has, whatever the record says.
    int skills = card->iSkNum < 0 ? 0 : card->iSkNum > 3 ? 3 : card->iSkNum;
    for (int i = 0; i < skills; ++i) {
        SkillDes d = getSkNameBySkillId(card->skId[i], card->sk[i]);
        if (d.iQuailtyBase > 3) {
            // Each quality step a skill has climbed is worth 3 points: quality 4 at level 11 shows
            // as 6 and adds 6.
            p += 3 * (d.iQuailty - d.iQuailtyBase);
        }
    }
    int n = card->iStrengthenNum;
    // Strengthening adds one point each up to 10, stands still at 10 through 20, and goes on from
    // there: 21 adds 11.
    p += n <= 9 ? n : n <= 20 ? 10 : n - 10;
    return p;
}

// Quality 4 at level 10 sells for 1600 + 200 - 20 = 1780.
int PlayerAttributeUtils::getSellMoney(int modelId, int level) {
    return getQualityByModleId(modelId) * 400 + level * 20 - 20;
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
        // Adds the price of each upgrade from level 1 up to the current level. A quality 4 tactic
        // at level 3 cost 940 + 1060 = 2000, of which 1600 is paid back below. Levels 0 and 1 add
        // nothing.
        for (int j = 1; j < t.level; ++j) {
            sum += getTrainerSkillUpMoney(j, t.quality);
        }
    }
    return getTrainerQualityByModelId(trainerCard->modelId) * 400 + (trainerCard->iLevel - 1) * 20 +
           truncToInt(static_cast<double>(sum) * 0.8);
}

// Returns an id derived from the colour, 10125 for colour 2, and an amount. The amount is 0 for
// qualities other than 3 and 4, and for quality 4 with a type outside 1 to 3.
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
    return {color + 10123, count};
}

// ---------------------------------------------------------------- club and role

int PlayerAttributeUtils::getClubLvByExp(int exp) {
    // Called for its loading effect; the null it returns for the club table is expected.
    sharePlist(PLIST_CLUB);
    for (int i = 1; i <= 199; ++i) {
        // The first level whose total lies above the experience. If level 1 totals 100, then 99 is
        // level 1 and 100 is already level 2. Level 200 needs no row, since it is what remains
        // after 199.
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

// The experience at which the level begins: a total of 300 with 200 for the level itself gives
// 100. Subtracting it from the club's experience gives the progress within the level.
int PlayerAttributeUtils::getBaseExpByLevel(int level) {
    if (level == 0 || level == 200) {
        return 0;
    }
    const Value& e = entryOf(PLIST_CLUB, level);
    return intField(e, "total_exp") - intField(e, "exp");
}

int PlayerAttributeUtils::getSalaryCapByLevel(int level) {
    MSG_ROLEINFO_RESPONSE* role = roleInfo();
    int vip = role ? role->iVip : 0;
    // Steps by VIP level: nothing below 4, then 1000 at 4, 2000 at 5 and 6, 4000 at 7 and 8, and
    // 6000 from 9. Club level 10 with VIP 5 gives 1000 + 1900 + 2000 = 4900.
    int bonus = vip < 4 ? 0 : vip == 4 ? 1000 : vip <= 6 ? 2000 : vip <= 8 ? 4000 : 6000;
    return level * 100 + 1900 + bonus;
}

// Counts the cards of the whole list, whether they are in the line-up or not.
int PlayerAttributeUtils::getAllSalary(const MSG_CARDINFO_LIST* list) {
    int sum = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            sum += getSalaryByColor(card.color);
        }
    }
    return sum;
}

int PlayerAttributeUtils::getVipNum(int rechargeTotal) {
    static const int kBounds[] = {1000,    5000,    20000,   30000,   40000,   100000,  200000,  500000,
                                  1000000, 1500000, 2000000, 2600000, 3400000, 4000000, 4100000, 4200000,
                                  4300000, 4400000, 4500000, 4600000, 4700000, 4800000, 4900000, 5000000};
    if (rechargeTotal <= 0) {
        return 0;
    }
    int level = 1;
    for (int bound : kBounds) {
        // Each bound reached adds a level to the first one: 999 gives 1, 1000 gives 2 and 5000
        // gives 3. With 24 bounds the highest level is 25.
        if (rechargeTotal >= bound) {
            ++level;
        }
    }
    return level;
}

// Any VIP level sets the amount alone, 20 at VIP 1; the club level matters just without VIP.
int PlayerAttributeUtils::getAutoPlayerCountMax(int vip, int clubLevel) {
    if (vip > 0) {
        return vip * 10 + 10;
    }
    return clubLevel < 30 ? 0 : 10;
}

// Shifts the remaining count by the change of the maximum, so what was already used stays used: 5
// left when going from VIP 1 to 3 becomes 5 + 40 - 20 = 25.
int PlayerAttributeUtils::getAutoPlayerCount(int remaining, int oldVip, int newVip, int clubLevel) {
    return remaining + getAutoPlayerCountMax(newVip, clubLevel) - getAutoPlayerCountMax(oldVip, clubLevel);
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
    // The row count stands for the highest level, which holds as long as the keys run from 1
    // without gaps. Levels beyond it read the last row.
    int last = static_cast<int>(table->count());
    if (level > last) {
        level = last;
    }
    return table->objectForKey(keyOf(level)).objectForKey(field).doubleValue();
}
}  // namespace

double PlayerAttributeUtils::getCareerLevelExp(int level) {
    return careerExpField(level, "needexp");
}

// Reads "totalexp", as getNeedExp() does for ordinary players; the "needexp" field belongs to
// getCareerLevelExp() despite the similar name.
double PlayerAttributeUtils::getCareerNeedExp(int level) {
    return careerExpField(level, "totalexp");
}
