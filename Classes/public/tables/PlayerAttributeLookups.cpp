/*
 * Turns design-table rows into plain numbers, texts and small structs, and converts career-player
 * records to a view and back. A lookup fetches its row with entryOf by table and id, then reads
 * columns with intField, textField or arrayIntAt. Columns that hold a brace list go through
 * braceNumbers and numberAt. Larger lookups build on smaller ones: trainer skills use the tactics
 * lookup, and the skill texts and the skill tools share one step rule. The functions keep no state
 * of their own, so they can be called in any order.
 */
#include "public/tables/PlayerAttributeUtils.h"

#include <cstdio>
#include <memory>

#include "app/GameConstants.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MatchRecords.h"
#include "platform/Value.h"
#include "public/tables/FormulaSupport.h"
#include "public/tables/TableAccess.h"

using engine::Value;
using formula::braceNumbers;
using formula::numberAt;
using formula::addTo;
using formula::truncToInt;
using tables::arrayIntAt;
using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::textField;

// ---------------------------------------------------------------- model lookups

int PlayerAttributeUtils::getQualityByModleId(int modelId) {
    // A null row answers 1 here instead of being read through intField.
    const Value& m = entryOf(PLIST_MODEL, modelId);
    return m.isNull() ? 1 : intField(m, "quality");
}

// Tests for a null row itself and answers 0, while getTypeByModelId reads the same column and
// leaves a null row to intField.
int PlayerAttributeUtils::getPlayerTypeByModleId(int modelId) {
    const Value& m = entryOf(PLIST_MODEL, modelId);
    return m.isNull() ? 0 : intField(m, "type");
}

int PlayerAttributeUtils::getTypeByModelId(int modelId) {
    return intField(entryOf(PLIST_MODEL, modelId), "type");
}

// Reads the same column as getTypeByModelId, so both give the same number for a model.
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

// entryOf returns a reference, so the pointer passed on is never null and the {0, 0} branch of
// getPositionByModel is not taken from here.
std::pair<int, int> PlayerAttributeUtils::getPositionByModelId(int modelId) {
    return getPositionByModel(&entryOf(PLIST_MODEL, modelId));
}

// The pair holds p_pos first and s_pos second; a null pointer gives {0, 0}.
std::pair<int, int> PlayerAttributeUtils::getPositionByModel(const Value* model) {
    if (!model) {
        return {0, 0};
    }
    return {intField(*model, "p_pos"), intField(*model, "s_pos")};
}

// A row passed by the caller wins, and modelId is then not used at all; the id matters only when
// model is null.
ModelSkillInfo PlayerAttributeUtils::getSkillByModelId(int modelId, const Value* model) {
    const Value& m = model ? *model : entryOf(PLIST_MODEL, modelId);
    ModelSkillInfo info;
    info.skillId[0] = intField(m, "skill1");
    info.skillId[1] = intField(m, "skill2");
    info.skillId[2] = intField(m, "skill3");
    // The count is the highest filled slot, not the number of filled ones: skills 5, 0 and 9 give
    // 3. Loops up to iNum must therefore expect a 0 in between.
    info.iNum = info.skillId[2] ? 3 : info.skillId[1] ? 2 : info.skillId[0] ? 1 : 0;
    return info;
}

// Compares the sameid column, not the ids, so two different model ids count as the same when their
// rows share that number.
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
    // The table order is rotated: elements 1, 2 and 0 go to slots 0, 1 and 2, so a row with 7, 8,
    // 9 yields 8, 9, 7.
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

ToolInfo PlayerAttributeUtils::getToolInfoById(int toolId) {
    const Value& e = entryOf(PLIST_TOOL, toolId);
    ToolInfo t;
    t.toolId = intField(e, "id");
    t.type = intField(e, "type");
    t.subType = intField(e, "sub_type");
    t.isUse = intField(e, "is_use");
    t.useNums = intField(e, "use_nums");
    t.stackedNums = intField(e, "stacked_nums");
    // The effects column has two forms. Types 5 and 12 hold a brace list whose first four numbers
    // fill equips, and the single effects number is left untouched; the other types hold one
    // number and leave equips untouched.
    if (t.type == 5 || t.type == 12) {
        std::vector<int> effects = braceNumbers(textField(e, "effects"));
        for (size_t i = 0; i < 4; ++i) {
            t.equips[i] = numberAt(effects, i);
        }
        // Set to 4 whatever the length of the list, because the loop above writes all four slots.
        t.iEquipNum = 4;
    } else {
        t.effects = intField(e, "effects");
    }
    t.quality = intField(e, "quality");
    t.price = intField(e, "price");
    t.sName = textField(e, "name");
    t.sDes = textField(e, "description");
    char img[48];
    if (t.type == 2) {
        // For type 2 the picture follows the sub type, and the quality joins the name only above
        // 3: sub type 6 gives "6_4.png" at quality 4 but "6.png" at quality 3.
        if (t.quality > 3) {
            std::snprintf(img, sizeof img, "%d_%d.png", t.subType, t.quality);
        } else {
            std::snprintf(img, sizeof img, "%d.png", t.subType);
        }
    } else {
        // The other types number their picture from the tool id, so 10025 gives "ET25.png". The id
        // is widened to 64 bits first, so the subtraction cannot overflow for very low ids.
        std::snprintf(img, sizeof img, "ET%lld.png", static_cast<long long>(t.toolId) - 10000);
    }
    t.sImg = img;
    return t;
}

StoreItem PlayerAttributeUtils::getStoreInfo(int storeId) {
    StoreItem item;
    const Value& e = entryOf(PLIST_STORE, storeId);
    if (e.isNull()) {
        // A null row is reported by -1 in slot 0, so test that slot before reading the others.
        item.arr[0] = -1;
        return item;
    }
    // The slots the entry fills, with their keys; the others stay the screens'.
    static const std::pair<int, const char*> kSlots[] = {{1, "type"},  {2, "status"},   {3, "item_id"}, {4, "category"},
                                                         {5, "price"}, {6, "price_10"}, {9, "discount"}};
    // Slot 0 repeats the id asked for and is not read from the row.
    item.arr[0] = storeId;
    for (const auto& [slot, key] : kSlots) {
        item.arr[slot] = intField(e, key);
    }
    return item;
}

// For a null row the result is a default TagInfo with no field filled from the table.
TagInfo PlayerAttributeUtils::getPlayerTagById(int tagId) {
    TagInfo t;
    const Value& e = entryOf(PLIST_TAG, tagId);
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
    // Quality 4 searches all three thresholds, quality 5 the upper two, quality 6 only 13, and
    // from 7 on the loop does not run and the step is 0. At quality 4, level 11 fails 13 but
    // passes 10, giving step 2. The comparison is strict, so level 7 still gives 0. The 64-bit
    // subtraction cannot overflow, and i >= 0 keeps the index valid for qualities below 4.
    for (int i = 2; i >= static_cast<int64_t>(quality) - 4 && i >= 0; --i) {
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
    // The table quality is kept apart, because iQuailty below may be raised by the level.
    d.iQuailtyBase = quality;
    d.iShowTime = intField(e, "show_time");
    d.iCategory = intField(e, "category");
    d.iCategory_s = intField(e, "s_category");
    char img[48];
    if (quality <= 3) {
        d.iQuailty = quality;
        std::snprintf(img, sizeof img, "%d.png", skillId);
    } else {
        // Quality 4 at level 11 has step 2, so the shown quality is 6 and the picture ends in
        // "_6.png". Qualities up to 3 ignore the level and use the plain skill id.
        d.iQuailty = addTo(quality, skillStep(quality, level));
        std::snprintf(img, sizeof img, "%d_%d.png", skillId, d.iQuailty);
    }
    d.sImg = img;
    return d;
}

// Follows the same quality split as getSkNameBySkillId, so the tool and the shown quality change
// at the same levels. Up to quality 3 the tools column is a single number.
int PlayerAttributeUtils::getUseIdBySkillId(int skillId, int level) {
    const Value& e = entryOf(PLIST_SKILL, skillId);
    int quality = intField(e, "quality");
    if (quality <= 3) {
        return intField(e, "tools");
    }
    std::vector<int> items = braceNumbers(textField(e, "tools"));
    // The step is the index into the list: quality 4 at level 11 takes index 2, the third number,
    // and step 0 takes the first.
    return numberAt(items, static_cast<size_t>(skillStep(quality, level)));
}

// Joins the rows that two tables keep under the same tactic id. The id, level and slot of the
// result are not set here; getTrainerSkillInfo adds them.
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
        // The buffs must be numbered without a gap: if buff1 is absent, buff2 is not looked at.
        // The test is for the key, so a present key with an empty text still counts.
        if (!add.hasKey(buffKey)) {
            break;
        }
        TacticsInfo::Buff& b = t.buffs[t.buffNum++];
        b.text = textField(add, buffKey);
        b.type = intField(add, fieldName("buff_type%d", n));
        b.num = intField(add, fieldName("buff_num%d", n));
    }
    return t;
}

// Lists the tactics from the trainer's table row first and those from the card's slots after them,
// so the first iInnateNum entries are the ones from the table.
TrainerSkillInfo PlayerAttributeUtils::getTrainerSkillInfo(int trainerModelId, const MSG_CARDINFO_RESPONSE* card) {
    TrainerSkillInfo info;
    const Value& trainer = entryOf(PLIST_TRAINER, trainerModelId);
    for (int n = 1; n <= 3; ++n) {
        std::string key = fieldName("tactic%d", n);
        // A missing key is skipped without ending the search. With only tactic1 and tactic3
        // present, the entries land at 0 and 1 while their levels still come from sk[0] and sk[2],
        // since the level index follows the column number.
        if (!trainer.hasKey(key)) {
            continue;
        }
        int id = intField(trainer, key);
        TacticsInfo t = getTacticsInfo(id);
        t.id = id;
        t.level = card ? card->sk[n - 1] : 0;
        // Slot -1 marks a tactic from the table row; those from the card carry their slot number,
        // counted from 1.
        t.slot = -1;
        info.arrTactics[info.iNum++] = t;
        ++info.iInnateNum;
    }
    // Without a card only the table's tactics are listed, each with level 0.
    if (!card) {
        return info;
    }
    for (int s = 1; s <= MSG_CARDINFO_RESPONSE::kTacticSlots; ++s) {
        int id = card->arrTacticId[s - 1];
        // An id of 0 means an empty slot. The slots after it are still read and keep their own
        // numbers.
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

namespace {
// One strengthen step of a trainer, read from its table entry.
TrainerStrengthADD trainerStepOf(int trainerModelId, int step);
}  // namespace

TrainerStrengthADD PlayerAttributeUtils::getTrainerStrengthAddByModelId(int trainerModelId, int step) {
    // Only the even steps from 2 to 10 have a strength column; any other step returns a default
    // result before a table is touched.
    if (step != 2 && step != 4 && step != 6 && step != 8 && step != 10) {
        return TrainerStrengthADD();
    }
    // Packs both inputs into one id, the model in the upper 32 bits and the step in the lower, so
    // model 3 at step 4 becomes 12884901892. Going through uint32_t keeps a negative number from
    // spreading its sign into the other half.
    const int64_t id = (static_cast<int64_t>(static_cast<uint32_t>(trainerModelId)) << 32) | static_cast<uint32_t>(step);
    return DesignTables::derived<TrainerStrengthADD>(PLIST_TRAINER, DesignTables::Derived::TrainerSteps, id,
                                                     [&] { return trainerStepOf(trainerModelId, step); });
}

namespace {
TrainerStrengthADD trainerStepOf(int trainerModelId, int step) {
    TrainerStrengthADD add;
    const Value& trainer = entryOf(PLIST_TRAINER, trainerModelId);
    // Step 2 reads strength1 and step 10 reads strength5; each column holds a position and then a
    // value.
    std::vector<int> now = braceNumbers(textField(trainer, fieldName("strength%d", step / 2)));
    add.arrNow[0] = numberAt(now, 0);
    add.arrNow[1] = numberAt(now, 1);
    // The first step has no column before it, so it takes its own position as the earlier one,
    // which makes iPreValue 0 below.
    if (step == 2) {
        add.arrPre[0] = add.arrNow[0];
    } else {
        std::vector<int> pre = braceNumbers(textField(trainer, fieldName("strength%d", step / 2 - 1)));
        add.arrPre[0] = numberAt(pre, 0);
        add.arrPre[1] = numberAt(pre, 1);
    }
    add.iValue = add.arrNow[1];
    // The earlier value is given only when the position changed: from {1, 10} to {2, 15} it is 10,
    // from {2, 10} to {2, 15} it is 0.
    add.iPreValue = add.arrPre[0] == add.arrNow[0] ? 0 : add.arrPre[1];
    // Positions count from 1 and the name array from 0; the range test keeps the index within 0 to
    // 4 and gives an empty name otherwise.
    auto posName = [](int pos) { return pos >= 1 && pos <= 5 ? std::string(arrPosName[pos - 1]) : std::string(); };
    add.sNowPosName = posName(add.arrNow[0]);
    add.sPrePosName = posName(add.arrPre[0]);
    return add;
}
}  // namespace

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
    // The position comes from the model table, not from the record, so it follows modelId.
    info.iPos = PlayerAttributeUtils::getPosByModelId(record.modelId);
    info.sName = record.sName;
    std::vector<int> numbers = braceNumbers(record.sLook);
    for (size_t i = 0; i < 11; ++i) {
        info.arrLook[i] = numberAt(numbers, i);
    }
    // The look text is read by place: numbers 0 to 10 are the look, 11 the team and 12 the shirt
    // number. Changing that order would break the reading of stored texts.
    info.iTeamID = numberAt(numbers, 11);
    info.iNumber = numberAt(numbers, 12);
    return info;
}
}  // namespace

// Adds the experience to the shared view and leaves the three free-point fields at their defaults;
// a null record gives a default view.
CareerPlayerInfo PlayerAttributeUtils::getCareerPlayerInfo(const MSG_CAREERPLAYER_INFO* career) {
    if (!career) {
        return CareerPlayerInfo();
    }
    CareerPlayerInfo info = careerViewOf(*career);
    info.iExp = truncToInt(career->exp);
    return info;
}

CareerPlayerInfo PlayerAttributeUtils::getCareerPlayerInfo(const MSG_GAMECARD_INFO* matchCard) {
    if (!matchCard) {
        return CareerPlayerInfo();
    }
    CareerPlayerInfo info = careerViewOf(*matchCard);
    // A match card carries the free points in its general value fields 3, 4 and 5, in the order
    // attack, defence, assist.
    info.iFreeatt = matchCard->iGameValue3;
    info.iFreedef = matchCard->iGameValue4;
    info.iFreeass = matchCard->iGameValue5;
    return info;
}

// Builds a new record that the caller owns. The card supplies identity, level, skills and tags,
// info supplies only the free points, and the two texts are taken as given.
std::unique_ptr<MSG_CAREERPLAYER_INFO> PlayerAttributeUtils::getCareerPlayerMsg(const MSG_CARDINFO_RESPONSE* card,
                                                                                const std::string& name,
                                                                                const std::string& number,
                                                                                const CareerPlayerInfo& info) {
    auto career = std::make_unique<MSG_CAREERPLAYER_INFO>();
    // Without a card these fields keep their initial values, while the free points and texts below
    // are filled all the same.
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
        // The count is cut to the slots of the career record, so the loop below cannot write past
        // tagId and the stored count matches what was copied.
        int tags = card->tag < MSG_CAREERPLAYER_INFO::kTagSlots ? card->tag : MSG_CAREERPLAYER_INFO::kTagSlots;
        career->tag = static_cast<uint8_t>(tags);
        for (int i = 0; i < tags; ++i) {
            career->tagId[i] = card->tagId[i];
        }
    }
    // The points are narrowed to 16 bits, so they must lie between 0 and 65535 to survive
    // unchanged.
    career->iFreeatt = static_cast<uint16_t>(info.iFreeatt);
    career->iFreedef = static_cast<uint16_t>(info.iFreedef);
    career->iFreeass = static_cast<uint16_t>(info.iFreeass);
    career->sName = name;
    // The length field has 8 bits, so a name of 300 bytes is stored whole but with length 255. The
    // look text is treated alike with a limit of 65535.
    career->iNameLen = static_cast<uint8_t>(name.size() > 255 ? 255 : name.size());
    // The parameter called number is the whole look text, the one careerViewOf takes apart.
    career->sLook = number;
    career->iLookLen = static_cast<uint16_t>(number.size() > 65535 ? 65535 : number.size());
    return career;
}
