/*
 * Feeds the formulas of PlayerAttributeUtils with the ends of the int range, first as direct
 * arguments and then as values in the design tables, and expects results held inside the range.
 * The first test checks a list of calls against expected numbers. The second replaces the
 * fixture's tables, calls destoryPlist so that the formulas read the new ones, and builds two
 * cards whose strengths lie at opposite ends. Those cards go through the power, comparison and
 * list formulas, and the trainer bonus is then read from the shared GameApp record.
 */
#include <climits>
#include <functional>
#include <memory>

#include "PowerFixture.h"

// Records come from the server and tables from the update host: a value at
// either end of the int range gives a result held to the range, never
// undefined arithmetic (the sanitizer build stops at the first).
namespace {

constexpr int kMax = INT_MAX;
constexpr int kMin = INT_MIN;

// TEST_F takes the suite name from a class, so this one needs no members. The rows that name model
// 101 depend on the tables PowerFixture::SetUp writes.
class ExtremesTest : public PowerFixture {};

TEST_F(ExtremesTest, ArgumentsAtTheEndsOfTheRange) {
    using P = PlayerAttributeUtils;
    struct Row {
        const char* what;
        std::function<int()> formula;
        int expected;
    };
    // A negative input does not always end at the minimum: getLevelExp and getEtMoneyByColor give
    // kMax for kMin, while getTrainerEtMoneyByColor gives kMin. The 1e300 arguments lie far
    // outside int, and converting such a double without limiting it first is undefined in C++.
    const Row rows[] = {
        {"level cap, huge strengthen count", [] { return P::getMaxLevel(1, kMax); }, 200},
        {"level cap, huge colour and count", [] { return P::getMaxLevel(kMax, kMax); }, 200},
        {"level cap, negative ends", [] { return P::getMaxLevel(kMin, kMin); }, kMin},
        {"level curve", [] { return P::getLevelExp(kMax); }, kMax},
        {"level curve, negative", [] { return P::getLevelExp(kMin); }, kMax},
        {"highest colour", [] { return P::getMaxColorByQuality(kMax); }, kMax},
        {"eaten experience", [] { return P::getEatExp(kMax, 1e300, 335); }, kMax},
        {"trainer's eaten experience", [] { return P::getTrainerEatExp(kMin, -1e300, 0); }, kMin},
        {"gold by level", [] { return P::getMoneyByLevel(kMax); }, kMax},
        {"trainer gold by level", [] { return P::getTrainerMoneyByLevel(kMin); }, kMin},
        {"evolution gold", [] { return P::getEtMoneyByColor(kMax); }, kMax},
        {"evolution gold, negative colour", [] { return P::getEtMoneyByColor(kMin); }, kMax},
        {"trainer evolution gold", [] { return P::getTrainerEtMoneyByColor(kMin); }, kMin},
        {"tactic study", [] { return P::getTacticStudyCostByQuality(kMax, kMax); }, kMax},
        {"tactic level-up gold", [] { return P::getTrainerSkillUpMoney(kMax, kMax); }, kMax},
        {"sale price", [] { return P::getSellMoney(101, kMax); }, kMax},
        {"dismantling item", [] { return P::getResolveInfo(101, kMax).first; }, kMax},
        {"salary cap", [] { return P::getSalaryCapByLevel(kMax); }, kMax},
        {"auto matches of a VIP", [] { return P::getAutoPlayerCountMax(kMax, 0); }, kMax},
        {"auto matches left", [] { return P::getAutoPlayerCount(kMax, 0, kMax, 0); }, kMax},
        {"auto matches left, negative", [] { return P::getAutoPlayerCount(kMin, kMax, 0, 0); }, kMin},
        {"tactic value, high level", [] { return P::getTrainerSkillAbByLv(kMax, kMax, kMax); }, kMax},
        {"tactic value, negative level", [] { return P::getTrainerSkillAbByLv(kMax, kMin, kMax); }, kMin},
        {"attributes, huge level", [] { return P::getAttributeUtils(101, 1, kMax, kMax).iAttack; }, kMax},
    };
    for (const Row& r : rows) EXPECT_EQ(r.formula(), r.expected) << r.what;
}

// A model, a colour, tags, skills and tactics with table values at the top
// of the range.
TEST_F(ExtremesTest, TableValuesAtTheEndsOfTheRange) {
    using P = PlayerAttributeUtils;
    const Value big = N(kMax);
    // Both models share the colour maxima written next, so the sign of the ratios alone sends
    // model 1 to the top and model 2 to the bottom.
    writeTable("PlayerModel.plist",
               D({{"1", D({{"quality", big}, {"attack_r", big}, {"defense_r", big}, {"assist_r", big}, {"type", N(1)}})},
                  {"2", D({{"quality", N(1)}, {"attack_r", N(-kMax)}, {"defense_r", N(-kMax)},
                           {"assist_r", N(-kMax)}, {"type", N(1)}})}}));
    writeTable("PlayerColorProperty.plist",
               D({{"1", D({{"attack_Max", big}, {"defense_Max", big}, {"assist_Max", big}, {"salary", big}})}}));
    writeTable("Player_Tag.plist", D({{"1", D({{"attack_add", big}, {"defense_add", big}, {"assist_add", big}})}}));
    writeTable("Skill.plist", D({{"7", D({{"quality", big}})}}));
    // The row key is kMax written out, because model 1 has that number as its quality and the
    // potentiality is looked up by quality.
    writeTable("QualityProperty.plist", D({{"2147483647", D({{"skill_potentiality", A({big})}})}}));
    // The difference of these two, 4294967295, does not fit an int, while their sum would be just
    // -1.
    writeTable("ClubExp.plist", D({{"5", D({{"total_exp", big}, {"exp", N(kMin)}})}}));
    writeTable("Trainer_Tactic.plist", D({{"1", D({{"quality", big}, {"attack", A({big, big, big, big, big})},
                                                     {"defense", A({big, big, big, big, big})},
                                                     {"assist", A({big, big, big, big, big})}})}}));
    P::destoryPlist();

    MSG_CARDINFO_RESPONSE top;
    top.modelId = 1;
    top.color = 1;
    top.iLevel = 65535;
    top.iStrengthenNum = 255;
    top.tag = 4;
    top.tagId[0] = top.tagId[1] = top.tagId[2] = top.tagId[3] = 1;
    top.iSkNum = 3;
    top.skId[0] = top.skId[1] = top.skId[2] = 7;
    top.sk[0] = top.sk[1] = top.sk[2] = 255;
    top.bUsed = 1;
    // The copy keeps colour, level and skills. It drops the tags and takes the negative ratios of
    // model 2.
    MSG_CARDINFO_RESPONSE bottom = top;
    bottom.modelId = 2;
    bottom.tag = 0;

    EXPECT_EQ(P::getPower(&top, PlayerAttributeUtils::kModeAlone), kMax);
    // The first card is the state before and the second the state after, so swapping them turns
    // the held maximum into the held minimum.
    EXPECT_EQ(P::getAbilityCompare(&bottom, &top), kMax);
    EXPECT_EQ(P::getAbilityCompare(&top, &bottom), kMin);
    EXPECT_EQ(P::getCareerAbilityCompare(&bottom, &top), kMax);
    EXPECT_EQ(P::getSkillPotentialityByQuality(&top), kMax);
    EXPECT_EQ(P::getBaseExpByLevel(5), kMax);

    auto list = std::make_unique<MSG_CARDINFO_LIST>();
    // Two salaries of kMax already make 4294967294, so the sum has to be held while it is being
    // added up.
    list->arrCard.assign(4, top);
    EXPECT_EQ(P::getAllSalary(list.get()), kMax);
    EXPECT_EQ(P::getAllAbByList(list.get(), PlayerAttributeUtils::kModeAlone), kMax);

    GameApp* app = GameApp::getInstance();
    app->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    app->trainerList->iAttackTacticId = 1;
    app->trainerList->iAttackTacticLv = 200;
    app->trainerList->iDefendTacticId = 1;
    app->trainerList->iDefendTacticLv = 1;
    // As a float kMax becomes 2147483648. Two of them divided by 5 give 858993459.2, and floats of
    // this size lie 64 apart, so the nearest one is 858993472.
    EXPECT_EQ(P::getAddAbByTrainer(), 858993472);  // (two values held at the top) / 5, in single precision
}

}  // namespace
