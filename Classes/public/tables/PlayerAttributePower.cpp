/*
 * Computes the attributes and power of cards, compares cards, and totals the power of a team.
 * Power starts from the model's ratios and the summed percentages of tags, title, trainer and team
 * training; powerOf raises the ratios, grows them by quality, level and strengthen count, and
 * scales the sum by skill levels. Career players take the same path but add free points and get no
 * training percentage. The mode decides which bonuses count, and kModeAlone leaves only the tags.
 * Where the caller gives no list, records held by GameApp are used, and they may be absent.
 */
#include "public/tables/PlayerAttributeUtils.h"

#include <cmath>
#include <cstdint>

#include "app/GameApp.h"
#include "base/Log.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "platform/Value.h"
#include "public/tables/FormulaSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/TableAccess.h"
#include "public/tables/TeamTrainingLookups.h"

using engine::Value;
using formula::braceNumbers;
using formula::numberAt;
using formula::truncToInt;
using tables::arrayIntAt;
using tables::entryOf;
using tables::fieldName;
using tables::intField;
using tables::keyOf;
using tables::textField;

namespace {

// The pointer is only borrowed from GameApp and can be null before role data exists, so callers
// test it.
MSG_ROLEINFO_RESPONSE* roleInfo() {
    return GameApp::getInstance()->roleInfo.get();
}

// ---- Attribute formula ----
// g = float(q - 1) * 0.1 + 0.9, h = float((L - 1) * 4) * g + 100,
// s = float(S * 3 + 100) / 100, value = trunc(float(M) * float(R) * g / 100 * h / 100 * s),
// every step in single precision, left to right.
struct Growth {
    // One set of factors serves all three attributes of a card: g comes from quality, h from level
    // and quality together, s from the strengthen count.
    float g;
    float h;
    float s;
};

// Quality 3, level 11 and 5 strengthen steps give g = 1.1, h = 40 * 1.1 + 100 = 144 and s = 1.15.
// Quality enters twice, since h is built with g.
Growth growthOf(int quality, int level, int strengthenCount) {
    Growth k;
    k.g = static_cast<float>(quality - 1) * 0.1f + 0.9f;
    k.h = static_cast<float>((level - 1) * 4) * k.g + 100.0f;
    k.s = static_cast<float>(strengthenCount * 3 + 100) / 100.0f;
    return k;
}

// With a colour maximum of 200, a ratio of 80 and the factors 1.1, 144 and 1.15, the value runs
// 16000, 17600, 176, 25344, 253.44, 291.456 and ends as 291. Merging or reordering the steps can
// change the rounding and so the truncated result.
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
    // A ratio of 85 with 15 percent gives 1275 / 100 = 12.75, so the bonus is 12.
    return truncToInt(static_cast<float>(static_cast<int64_t>(ratio) * percent) / 100.0f);
}

// The attack, defence and assist ratios act as percentages of the colour's maximum values; the
// quality and team id travel along because the power needs them too.
struct ModelRatios {
    int attack = 0;
    int defence = 0;
    int assist = 0;
    int quality = 0;
    int teamId = 0;
};

// Works on a row, so it also serves callers that bring their own; modelRatiosOf wraps it for those
// that have only an id.
ModelRatios ratiosOf(const Value& model) {
    ModelRatios r;
    r.attack = intField(model, "attack_r");
    r.defence = intField(model, "defense_r");
    r.assist = intField(model, "assist_r");
    r.quality = intField(model, "quality");
    r.teamId = intField(model, "teamid");
    return r;
}

struct ColorMax {
    int attack = 0;
    int defence = 0;
    int assist = 0;
};

ColorMax colorMaxOf(int color) {
    return DesignTables::derived<ColorMax>(PLIST_COLOR, DesignTables::Derived::ColorMaxima, color, [color] {
        const Value& c = entryOf(PLIST_COLOR, color);
        // The values are matched to ColorMax by place, so their order must stay attack, defence,
        // assist like the fields.
        return ColorMax{intField(c, "attack_Max"), intField(c, "defense_Max"), intField(c, "assist_Max")};
    });
}

ModelRatios modelRatiosOf(int modelId) {
    return DesignTables::derived<ModelRatios>(PLIST_MODEL, DesignTables::Derived::ModelRatios, modelId,
                                              [modelId] { return ratiosOf(entryOf(PLIST_MODEL, modelId)); });
}

// The percentages one tag adds.
PlayerAttribute tagPercentsOf(int tagId) {
    return DesignTables::derived<PlayerAttribute>(PLIST_TAG, DesignTables::Derived::TagPercents, tagId, [tagId] {
        TagInfo t = PlayerAttributeUtils::getPlayerTagById(tagId);
        // Here the struct holds percentages, not attribute points; its iBuffAdd is not filled.
        PlayerAttribute p;
        p.iAttack = t.att_add;
        p.iDefence = t.def_add;
        p.iAssist = t.ass_add;
        return p;
    });
}

// The plain attributes, before tags, lineup or training. A change of growth here must match
// powerOf, which uses the same two helpers.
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
    PlayerAttribute p;
    int count = tagCountOf(card);
    for (int i = 0; i < count; ++i) {
        // The percentages add up and do not compound: tags of 10 and 5 give 15.
        PlayerAttribute t = tagPercentsOf(card.tagId[i]);
        p.iAttack += t.iAttack;
        p.iDefence += t.iDefence;
        p.iAssist += t.iAssist;
    }
    return p;
}

// The few numbers powerOf needs from a card, so that ordinary and career records, which are
// different types, can share one formula.
struct CardCore {
    int modelId;
    int color;
    int level;
    int strengthen;
    int skillLevelSum;
};

template <typename Card>
CardCore coreOf(const Card& card) {
    // The values are matched to CardCore by place, and only the first three skill levels enter the
    // sum.
    return {card.modelId, card.color, card.iLevel, card.iStrengthenNum, card.sk[0] + card.sk[1] + card.sk[2]};
}

// Steps 4 and 5 of the power: the percentages raise the model ratios, the
// attributes follow, and the skill levels scale the sum.
int powerOf(const CardCore& c, const ModelRatios& r, const PlayerAttribute& pct, const PlayerAttribute& freePoints) {
    ColorMax m = colorMaxOf(c.color);
    Growth k = growthOf(r.quality, c.level, c.strengthen);
    // The percentage raises the ratio before the growth, while free points are added after it, so
    // quality, level and strengthening do not multiply them.
    int attack = attributeValue(m.attack, r.attack + ratioBonus(r.attack, pct.iAttack), k) + freePoints.iAttack;
    int defence = attributeValue(m.defence, r.defence + ratioBonus(r.defence, pct.iDefence), k) + freePoints.iDefence;
    int assist = attributeValue(m.assist, r.assist + ratioBonus(r.assist, pct.iAssist), k) + freePoints.iAssist;
    // Each skill level adds 5 percent: a level sum of 10 gives 150. With attributes totalling 900
    // the power is 900 * 150 / 3000 = 45.
    int64_t factor = c.skillLevelSum * 5 + 100;
    // Summed in 64 bits, so that neither the three attributes nor the product with the factor is
    // limited to the int range.
    int64_t sum = static_cast<int64_t>(attack) + assist + defence;
    return truncToInt(static_cast<float>(sum * factor) / 3000.0f);
}

// Adds title and trainer percentages onto what pct already holds, so it must be called once per
// card. The ids are passed on as they are, including the -1 of the short overloads.
void addLineupBonus(PlayerAttribute& pct, int position, int titleId, int trainerModelId, int trainerStrengthen) {
    PlayerAttribute title = GameUtil::getPlayerTitleAddByPos(position, titleId);
    PlayerAttribute trainer = GameUtil::getPlayerTrainerAddByPos(position, trainerModelId, trainerStrengthen);
    pct.iAttack += title.iAttack + trainer.iAttack;
    pct.iDefence += title.iDefence + trainer.iDefence;
    pct.iAssist += title.iAssist + trainer.iAssist;
}

// The caller's list wins; otherwise the one GameApp holds is used, which can still be null.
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
    // The null list and the -1 make getBuffAddByID use the app's own list and the mode from the
    // role record. That mode is a different number from the power mode received here.
    return PlayerAttributeUtils::getBuffAddByID(teamId, card.modelId, nullptr, -1);
}

}  // namespace

// ---------------------------------------------------------------- attributes and power

PlayerAttribute PlayerAttributeUtils::getAttributeUtils(int modelId, int color, int level, int strengthenCount) {
    return baseAttributes(entryOf(PLIST_MODEL, modelId), color, level, strengthenCount);
}

PlayerAttribute PlayerAttributeUtils::getAttributeUtilsByModel(const Value* model, int color, int level,
                                                               int strengthenCount, int modelId, int mode,
                                                               int buffAdd) {
    // A null model is read as the null Value, so the calculation still runs with whatever the
    // field readers give for it.
    const Value& m = model ? *model : Value::null();
    PlayerAttribute a = baseAttributes(m, color, level, strengthenCount);
    // The training percentage is reported beside the attributes and is not worked into them.
    // kModeAlone gives 0, kModeStored takes buffAdd unless it is kBuffUnknown, and the remaining
    // cases compute it.
    if (mode == kModeAlone) {
        a.iBuffAdd = 0;
    } else if (mode == kModeStored && buffAdd != kBuffUnknown) {
        a.iBuffAdd = buffAdd;
    } else {
        // The team comes from the row but the member from modelId, so the two arguments must
        // describe the same model.
        a.iBuffAdd = getBuffAddByID(intField(m, "teamid"), modelId, nullptr, -1);
    }
    return a;
}

// Passes -1 for title, trainer and strengthen count, for callers that have no particular lineup in
// mind.
int PlayerAttributeUtils::getPower(const MSG_CARDINFO_RESPONSE* card, int mode) {
    return getPower(card, mode, -1, -1, -1);
}

int PlayerAttributeUtils::getPower(const MSG_CARDINFO_RESPONSE* card, int mode, int titleId, int trainerModelId,
                                   int trainerStrengthenCount) {
    if (!card) {
        return 0;
    }
    ModelRatios r = modelRatiosOf(card->modelId);
    PlayerAttribute pct = tagPercents(*card);
    // Bonuses from the lineup and training join the tag percentages before anything is multiplied:
    // 10 from tags, 5 from a title and 20 from training raise a ratio once by 35 percent.
    if (mode != kModeAlone) {
        int t = trainingPercent(*card, r.teamId, mode);
        addLineupBonus(pct, card->bUsed, titleId, trainerModelId, trainerStrengthenCount);
        pct.iAttack += t;
        pct.iDefence += t;
        pct.iAssist += t;
    }
    // Ordinary cards have no free points, so an empty set is passed.
    return powerOf(coreOf(*card), r, pct, PlayerAttribute());
}

int PlayerAttributeUtils::getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode) {
    return getCareerPower(career, mode, -1, -1, -1);
}

int PlayerAttributeUtils::getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode, int titleId,
                                         int trainerModelId, int trainerStrengthenCount) {
    if (!career) {
        return 0;
    }
    ModelRatios r = modelRatiosOf(career->modelId);
    PlayerAttribute pct = tagPercents(*career);
    // Unlike getPower, this adds only title and trainer percentages; no training percentage is
    // used in any mode.
    if (mode != kModeAlone) {
        addLineupBonus(pct, career->bUsed, titleId, trainerModelId, trainerStrengthenCount);
    }
    // The free points are whole attribute points, so they are handed over separately from the
    // percentages.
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
    // A null card counts as all zeros, so comparing it with a real card yields that card's own
    // values.
    if (!card) {
        return PlayerAttribute();
    }
    PlayerAttribute base =
        PlayerAttributeUtils::getAttributeUtils(card->modelId, card->color, card->iLevel, card->iStrengthenNum);
    PlayerAttribute out = base;
    int count = tagCountOf(*card);
    for (int i = 0; i < count; ++i) {
        TagInfo t = PlayerAttributeUtils::getPlayerTagById(card->tagId[i]);
        // Each product is truncated by itself: two tags of 10 on a base of 205 add 20 each and
        // give 245. This is not the rule of the power, where the percentages are summed first and
        // applied to the ratios.
        out.iAttack += truncToInt(static_cast<float>(base.iAttack) * (static_cast<float>(t.att_add) / 100.0f));
        out.iDefence += truncToInt(static_cast<float>(base.iDefence) * (static_cast<float>(t.def_add) / 100.0f));
        out.iAssist += truncToInt(static_cast<float>(base.iAssist) * (static_cast<float>(t.ass_add) / 100.0f));
    }
    return out;
}
}  // namespace

// The result is positive when newCard is ahead of oldCard. It weighs attributes only, so skill
// levels and training play no part.
int PlayerAttributeUtils::getAbilityCompare(const MSG_CARDINFO_RESPONSE* oldCard, const MSG_CARDINFO_RESPONSE* newCard) {
    PlayerAttribute o = compareAttributes(oldCard);
    PlayerAttribute n = compareAttributes(newCard);
    int dA = n.iAttack - o.iAttack;
    int dD = n.iDefence - o.iDefence;
    int dS = n.iAssist - o.iAssist;
    // When attack and defence move the same way, assist is left out: changes of 5, 3 and -20 give
    // 8. In other cases it counts, so 5, -3 and 4 give 6; a change of exactly 0 in attack or
    // defence also leads there.
    if ((dA > 0 && dD > 0) || (dA < 0 && dD < 0)) {
        return dA + dD;
    }
    return dA + dD + dS;
}

// The difference is b minus a, with tags and skill levels counted but no lineup or training.
int PlayerAttributeUtils::getCareerAbilityCompare(const MSG_CARDINFO_RESPONSE* a, const MSG_CARDINFO_RESPONSE* b) {
    return getPower(b, kModeAlone) - getPower(a, kModeAlone);
}

int PlayerAttributeUtils::getAllAbByList(const MSG_CARDINFO_LIST* list, int mode) {
    int main = 0;
    int bench = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            // A model of type 255 stands for the career player: its power comes from the career
            // record in GameApp, not from the card in the list, and is 0 when that record is
            // absent.
            int power = getTypeByModelId(card.modelId) == 255
                            ? getCareerPower(GameApp::getInstance()->careerPlayerInfo.get(), mode)
                            : getPower(&card, mode);
            // Values below 6, 0 included, count in full, and the rest go to the half-counted part.
            if (card.bUsed < 6) {
                main += power;
            } else {
                bench += power;
            }
        }
    }
    // The half is taken once from the bench total by integer division, so 101 adds 50. The trainer
    // bonus is added in full, even when the list is null.
    return main + bench / 2 + getAddAbByTrainer();
}

int PlayerAttributeUtils::getCareerAllAbByList(const MSG_CARDINFO_LIST* list, const MSG_CAREERPLAYER_INFO* career) {
    if (!list) {
        list = GameApp::getInstance()->allCareerCardList.get();
    }
    if (!career) {
        career = GameApp::getInstance()->careerPlayerInfo.get();
    }
    // Remembers the career player's card id so the loop can pass over that card; its power is
    // added at the end from the career record and would otherwise count twice.
    uint32_t careerCardId = career ? career->cardId : 0;
    int sum = 0;
    if (list) {
        for (const MSG_CARDINFO_RESPONSE& card : list->arrCard) {
            // Only cards with a career place from 1 to 5 are summed.
            if (card.iCareerUsed >= 1 && card.iCareerUsed <= 5 && card.cardId != careerCardId) {
                sum += getPower(&card, kModeAlone);
            }
        }
    }
    // With no career record this last term is 0, so the sum of the list stands alone.
    return sum + getCareerPower(career, kModeAlone);
}

int PlayerAttributeUtils::getAddAbByTrainer() {
    const MSG_TRAINER_LIST* trainers = GameApp::getInstance()->trainerList.get();
    if (!trainers) {
        return 0;
    }
    // Sums the fifteen numbers of a tactic, five each for attack, defence and assist, and lets
    // level and quality scale the total. Id 0 means no tactic and adds nothing.
    auto partial = [](int tacticId, int level) {
        if (tacticId == 0) {
            return 0;
        }
        TacticsInfo t = getTacticsInfo(tacticId);
        int total = 0;
        for (int i = 0; i < 5; ++i) {
            total += t.attack[i] + t.defense[i] + t.assist[i];
        }
        return getTrainerSkillAbByLv(total, level, t.quality);
    };
    int head = partial(trainers->iAttackTacticId, trainers->iAttackTacticLv);
    int assistant = partial(trainers->iDefendTacticId, trainers->iDefendTacticLv);
    // The two parts are added before the division, so the fraction is cut only once: 143 and 141
    // give 284 / 5 = 56.8, hence 56, while dividing each part first would give 28 + 28 with other
    // fractions lost on the way.
    int result = truncToInt(static_cast<float>(head + assistant) / 5.0f);
    engine::logAt(engine::LogLevel::Debug, "trainer tactic bonus: %d + %d -> %d", head, assistant, result);
    return result;
}

// Scales a tactic total by trainer level. Base 200, level 11 and quality 3 give f = 110, c = 10 *
// 4 * 110 = 4400, v = 144 and a result of 288; level 1 returns the base itself.
int PlayerAttributeUtils::getTrainerSkillAbByLv(int base, int level, int quality) {
    int f = quality * 10 + 80;
    float c;
    if (level <= 70) {
        c = static_cast<float>((level - 1) * 4 * f);
    } else {
        // Above level 70 the growth bends upward, with a higher exponent after levels 90 and 110:
        // level 90 still uses 1.05 and level 91 uses 1.1.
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

// Returns the training percentage of a model in a team: a part from the related team's level plus
// a part from the member's own level. With no list at all it is 0.
int PlayerAttributeUtils::getBuffAddByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list, int mode) {
    list = ownBuffList(list);
    if (!list) {
        return 0;
    }
    // A negative mode asks for the one in the role record, or 0 when there is no role.
    if (mode < 0) {
        MSG_ROLEINFO_RESPONSE* role = roleInfo();
        mode = role ? role->iRoleValue18 : 0;
    }
    const TeamTrainingLookups::TeamDesign design = TeamTrainingLookups::teamDesignOf(teamId);
    const Value* teamEntry = design.entry;

    int relate = 0;
    // The related part needs a team id of at least 2000, a team entry, a related team and a mode
    // other than 1. The related team's level is looked up in the same list and counts as 1 if that
    // team is not there.
    if (teamId >= 2000 && mode != 1 && teamEntry) {
        int related = design.related;
        if (related > 0) {
            relate = TeamTrainingLookups::relateAddByTeamLevel(getBuffTeamLevelByID(related, list));
        }
    }

    const MSG_BUFFTEAM_ITEM* team = TeamTrainingLookups::findTeam(list, teamId);
    const MSG_BUFFPLAYER_ITEM* member = TeamTrainingLookups::findMember(team, modelId);
    // Without a member or a team entry only the related part remains. The member was looked up in
    // team, so this test must stay ahead of the line that reads team->bFinished.
    if (!member || !teamEntry) {
        return relate;
    }
    const int addType = design.addType;
    // Picks the row of the bonus table: mode 1 takes row 20000 even for a finished team, a
    // finished team takes 10000, and otherwise the member's own level is the key.
    const int level = mode == 1 ? 20000 : team->bFinished == 1 ? 10000 : static_cast<int>(member->iLevel);
    // The bonus of that level and type, or none when the level has no entry.
    struct LevelBonus {
        bool found = false;
        int add = 0;
    };
    // The bonus depends on both level and type, so both go into the id, the level in the upper 32
    // bits. Leaving one out would mix up different bonuses.
    const int64_t id = (static_cast<int64_t>(static_cast<uint32_t>(level)) << 32) | static_cast<uint32_t>(addType);
    const LevelBonus bonus =
        DesignTables::derived<LevelBonus>(PLIST_BUFFLVLADD, DesignTables::Derived::LevelBonus, id, [&] {
            LevelBonus b;
            const std::string key = keyOf(level);
            const Value* lvlAdd = sharePlist(PLIST_BUFFLVLADD);
            if (lvlAdd && lvlAdd->hasKey(key)) {
                b.found = true;
                // The type chooses the column, so type 2 reads addinfo2 of the row for that level.
                b.add = intField(lvlAdd->objectForKey(key), fieldName("addinfo%d", addType));
            }
            return b;
        });
    return bonus.found ? relate + bonus.add : relate;
}

// A team that is not in the list counts as level 1, which getBuffAddByID relies on for the related
// team.
int PlayerAttributeUtils::getBuffTeamLevelByID(int teamId, const MSG_BUFFTEAM_LIST* list) {
    list = ownBuffList(list);
    const MSG_BUFFTEAM_ITEM* team = TeamTrainingLookups::findTeam(list, teamId);
    return team ? static_cast<int>(team->iTeamLevel) : 1;
}

// Here a missing member gives 0, unlike the 1 for a missing team, so 0 can tell callers that the
// model has no entry.
int PlayerAttributeUtils::getBuffPlayerLevelByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list) {
    list = ownBuffList(list);
    const MSG_BUFFPLAYER_ITEM* member = TeamTrainingLookups::findMember(TeamTrainingLookups::findTeam(list, teamId), modelId);
    return member ? static_cast<int>(member->iLevel) : 0;
}
