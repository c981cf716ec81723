/*
 * Checks the pure number rules behind levels, prices, salaries and allowances, mostly as tables of
 * inputs and expected results around the points where a rule changes. Each test writes just the
 * design tables its rule reads, on top of the card experience curve that the fixture provides for
 * all of them. The rules for cards and for trainers are often tested on the same row, since they
 * look alike but differ in detail.
 */
#include <climits>
#include <memory>

#include "TableFixture.h"
#include "net/records/CardRecords.h"

namespace {

class CostsTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Card experience: a card leaves level L at 100 x L.
        Value::Dictionary exp;
        // A round 100 per level lets the expected levels be read straight off the experience, and
        // 200 is the highest level a card can reach.
        for (int level = 1; level <= 200; ++level) {
            exp[std::to_string(level)] = D({{"totalexp", N(100 * level)}});
        }
        writeTable("Exp.plist", Value(exp));
    }
};

TEST_F(CostsTest, LevelsReachedByExperience) {
    // Level 0 has no table entry and needs nothing.
    EXPECT_EQ(PlayerAttributeUtils::getNeedExp(0), 0);
    EXPECT_EQ(PlayerAttributeUtils::getNeedExp(3), 300);
    struct Row {
        double exp;
        int level, color, strengthen;
        int card, trainer;
    } rows[] = {
        {0, 1, 1, 0, 1, 1},
        {99.9, 1, 1, 0, 1, 1},
        {100, 1, 1, 0, 2, 1},      // exactly the total of the level: up at least one
        {199.5, 1, 1, 0, 2, 1},    // the fraction is kept: 199.5 is still below 200
        {200, 1, 1, 0, 3, 2},
        {250, 1, 1, 0, 3, 2},
        {1e9, 1, 1, 0, 30, 30},    // colour 1 caps at 30
        {1e9, 30, 1, 0, 30, 30},   // at the cap whatever the experience
        {1e9, 35, 1, 0, 35, 35},   // above the cap stays where it is
        {1e9, 1, 7, 30, 200, 200},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getLevelByExp(r.exp, r.level, r.color, r.strengthen), r.card) << r.exp;
        EXPECT_EQ(PlayerAttributeUtils::getTrainerLevelByExp(r.exp, r.level, r.color, r.strengthen), r.trainer)
            << r.exp;
    }
}

TEST_F(CostsTest, LevelCapsAndCurves) {
    struct Row {
        int color, strengthen, cap;
    } caps[] = {{1, 0, 30}, {7, 9, 117}, {7, 29, 177}, {7, 30, 200}, {6, 31, 173}, {4, 40, 200}};
    for (const Row& r : caps) {
        EXPECT_EQ(PlayerAttributeUtils::getMaxLevel(r.color, r.strengthen), r.cap) << r.color << "/" << r.strengthen;
    }
    struct Curve {
        int n, exp;
    } curve[] = {{0, 20}, {9, 200}, {10, 420}, {25, 1520}};
    for (const Curve& c : curve) {
        EXPECT_EQ(PlayerAttributeUtils::getLevelExp(c.n), c.exp) << c.n;
    }
    EXPECT_EQ(PlayerAttributeUtils::getMaxColorByQuality(4), 7);
}

TEST_F(CostsTest, ExperienceAndGoldOfConsumedCards) {
    struct Row {
        int color;
        double exp;
        int model;
        // Experience is kept at 80 percent on top of an amount by colour, 1200 for colour 2: 1200
        // + 800.8 is cut to 2000. Models 333 to 335 add 5000, 10000 and 20000 for cards only, and
        // 20000 to 20002 add the same for trainers only.
        int card, trainer;
    } rows[] = {
        {2, 1001, 100, 2000, 2000},     {2, 1001, 333, 7000, 2000},    {2, 1001, 334, 12000, 2000},
        {2, 1001, 335, 22000, 2000},    {2, 1001, 20000, 2000, 7000},  {2, 1001, 20001, 2000, 12000},
        {2, 1001, 20002, 2000, 22000},  {1, 0, 100, 1000, 1000},
        {2, 1001.9, 100, 2001, 2001},  // the experience stays a double: 801.52, truncated once
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getEatExp(r.color, r.exp, r.model), r.card) << r.model;
        EXPECT_EQ(PlayerAttributeUtils::getTrainerEatExp(r.color, r.exp, r.model), r.trainer) << r.model;
    }
    EXPECT_EQ(PlayerAttributeUtils::getMoneyByLevel(5), 1800);
    EXPECT_EQ(PlayerAttributeUtils::getTrainerMoneyByLevel(5), 1600);
}

TEST_F(CostsTest, EvolutionAndTacticCosts) {
    struct Row {
        int color, player, trainer, slots;
    } rows[] = {{1, 3000, 7000, 0}, {3, 27000, 47000, 0}, {4, 48000, 67000, 0}, {5, 75000, 87000, 1},
                {6, 108000, 107000, 2}, {7, 147000, 127000, 3}, {8, 192000, 147000, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getEtMoneyByColor(r.color), r.player) << r.color;
        EXPECT_EQ(PlayerAttributeUtils::getTrainerEtMoneyByColor(r.color), r.trainer) << r.color;
        EXPECT_EQ(PlayerAttributeUtils::getTacticOpenByColor(r.color), r.slots) << r.color;
    }
    EXPECT_EQ(PlayerAttributeUtils::getTacticStudyCostByQuality(2, 10), 31600);
    struct Up {
        int level, quality, gold;
    } ups[] = {{3, 2, 1080}, {1, 1, 910}, {0, 5, 900}, {10, 4, 4900}};
    for (const Up& u : ups) {
        EXPECT_EQ(PlayerAttributeUtils::getTrainerSkillUpMoney(u.level, u.quality), u.gold) << u.level;
    }
}

TEST_F(CostsTest, SkillPotential) {
    writeTable("PlayerModel.plist", D({{"1", D({{"quality", N(3)}})}}));
    // Colour 4 takes the fourth entry, 16. The first skill adds 9, which makes the 25 of the first
    // row.
    writeTable("QualityProperty.plist",
               D({{"3", D({{"skill_potentiality", A({N(10), N(12), N(14), N(16), N(18), N(20), N(22)})}})}}));
    writeTable("Skill.plist", D({{"40", D({{"quality", N(4)}})}, {"21", D({{"quality", N(3)}})}}));
    MSG_CARDINFO_RESPONSE card;
    card.modelId = 1;
    card.color = 4;
    card.iSkNum = 2;
    card.skId[0] = 40;
    card.sk[0] = 14;  // grade 7 of base 4: 3 x 3
    card.skId[1] = 21;
    card.sk[1] = 20;  // quality 3 adds nothing
    struct Row {
        int strengthen, potential;
    } rows[] = {{0, 25}, {9, 34}, {10, 35}, {15, 35}, {20, 35}, {21, 36}, {25, 40}};
    for (const Row& r : rows) {
        card.iStrengthenNum = static_cast<uint8_t>(r.strengthen);
        EXPECT_EQ(PlayerAttributeUtils::getSkillPotentialityByQuality(&card), r.potential) << r.strengthen;
    }
}

TEST_F(CostsTest, SellingAndDismantling) {
    writeTable("PlayerModel.plist",
               D({{"1", D({{"quality", N(3)}})}, {"2", D({{"quality", N(4)}, {"type", N(1)}})},
                  {"3", D({{"quality", N(4)}, {"type", N(2)}})}, {"4", D({{"quality", N(4)}, {"type", N(3)}})},
                  {"5", D({{"quality", N(4)}, {"type", N(5)}})}, {"6", D({{"quality", N(2)}})}}));
    // Quality x 400 plus 20 for each level above the first: 1200 + 180.
    EXPECT_EQ(PlayerAttributeUtils::getSellMoney(1, 10), 1380);
    EXPECT_EQ(PlayerAttributeUtils::getSellMoney(99, 1), 400);  // absent model: quality 1
    struct Row {
        int model, color, item, count;
    } rows[] = {{1, 2, 10125, 20}, {1, 3, 10126, 10}, {2, 4, 10127, 15}, {3, 4, 10127, 20},
                {4, 5, 10128, 30}, {5, 4, 10127, 0},  {6, 2, 10125, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getResolveInfo(r.model, r.color), std::make_pair(r.item, r.count)) << r.model;
    }
}

TEST_F(CostsTest, TrainerSalePricesEachTacticAtItsOwnLevel) {
    // Innate tactics under keys 2 and 3 only: their levels are the card's
    // skill-level bytes 2 and 3, not bytes 1 and 2.
    writeTable("Trainer.plist", D({{"20101", D({{"quality", N(2)}, {"tactic2", N(2)}, {"tactic3", N(3)}})}}));
    writeTable("Trainer_Tactic.plist",
               D({{"2", D({{"quality", N(2)}})}, {"3", D({{"quality", N(4)}})}, {"9", D({{"quality", N(3)}})}}));
    MSG_CARDINFO_RESPONSE card;
    card.modelId = 20101;
    card.iLevel = 11;
    // Byte 0 belongs to key 1, which has no innate tactic here, so its 7 must not reach the price.
    // Mixing up the bytes would therefore change the total.
    card.sk[0] = 7;
    card.sk[1] = 3;
    card.sk[2] = 5;
    // The learnt tactics keep their levels in an array of their own, apart from the skill-level
    // bytes.
    card.arrTacticId[0] = 9;
    card.arrTacticLv[0] = 2;
    // Tactic 2 at level 3: 920 + 980; tactic 3 at level 5: 4800; tactic 9 at
    // level 2: 930. 7630 x 0.8 = 6104, + 2 x 400 + 10 x 20.
    EXPECT_EQ(PlayerAttributeUtils::getTrainerSellMoney(&card), 7104);
    EXPECT_EQ(PlayerAttributeUtils::getTrainerSellMoney(nullptr), 0);
}

TEST_F(CostsTest, ClubLevels) {
    Value::Dictionary club;
    for (int level = 1; level <= 200; ++level) {
        club[std::to_string(level)] = D({{"total_exp", N(1000 * level)}, {"exp", N(1000)}});
    }
    writeTable("ClubExp.plist", Value(club));
    struct Row {
        // The total of a level is the point where the next one begins, so 1000 is already level 2.
        // At 199000 the top level is reached, and even INT_MAX stays there.
        int exp, level;
    } rows[] = {{0, 1}, {999, 1}, {1000, 2}, {198999, 199}, {199000, 200}, {INT_MAX, 200}};
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getClubLvByExp(r.exp), r.level) << r.exp;
    }
    struct Span {
        int level, up, base;
    } spans[] = {{0, 0, 0}, {1, 1000, 0}, {5, 1000, 4000}, {199, 1000, 198000}, {200, 0, 0}};
    for (const Span& s : spans) {
        EXPECT_EQ(PlayerAttributeUtils::getUpExpByLevel(s.level), s.up) << s.level;
        EXPECT_EQ(PlayerAttributeUtils::getBaseExpByLevel(s.level), s.base) << s.level;
    }
}

TEST_F(CostsTest, SalaryCapByVip) {
    // A missing role record gives the same cap as VIP 0.
    EXPECT_EQ(PlayerAttributeUtils::getSalaryCapByLevel(10), 2900);  // no role record
    GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    struct Row {
        // At club level 10 the base is 2900; VIP 4, 5, 7 and 9 raise it to 1000, 2000, 4000 and
        // 6000 above that, and the levels between keep the step below them.
        int vip, cap;
    } rows[] = {{0, 2900}, {3, 2900}, {4, 3900}, {5, 4900}, {6, 4900}, {7, 6900}, {8, 6900}, {9, 8900}, {12, 8900}};
    for (const Row& r : rows) {
        GameApp::getInstance()->roleInfo->iVip = r.vip;
        EXPECT_EQ(PlayerAttributeUtils::getSalaryCapByLevel(10), r.cap) << r.vip;
    }
}

TEST_F(CostsTest, SalaryOfAList) {
    writeTable("PlayerColorProperty.plist",
               D({{"1", D({{"salary", N(10)}})}, {"2", D({{"salary", N(25)}})}, {"3", D({{"salary", N(40)}})}}));
    MSG_CARDINFO_LIST list;
    // Colour 9 has no table entry and adds nothing: 10 + 25 + 40 + 40 = 115. The repeated colour 3
    // is paid twice.
    for (int color : {1, 2, 3, 3, 9}) {
        MSG_CARDINFO_RESPONSE c;
        c.color = static_cast<uint8_t>(color);
        list.arrCard.push_back(c);
    }
    list.iNum = static_cast<uint16_t>(list.arrCard.size());
    EXPECT_EQ(PlayerAttributeUtils::getAllSalary(&list), 115);
    EXPECT_EQ(PlayerAttributeUtils::getAllSalary(nullptr), 0);
}

TEST_F(CostsTest, VipLevelAtEachBound) {
    struct Row {
        int total, vip;
    } rows[] = {
        {INT_MIN, 0},      {-5, 0},           {0, 0},            {1, 1},            {999, 1},
        {1000, 2},         {4999, 2},         {5000, 3},         {19999, 3},        {20000, 4},
        {29999, 4},        {30000, 5},        {39999, 5},        {40000, 6},        {99999, 6},
        {100000, 7},       {199999, 7},       {200000, 8},       {499999, 8},       {500000, 9},
        {999999, 9},       {1000000, 10},     {1499999, 10},     {1500000, 11},     {1999999, 11},
        {2000000, 12},     {2599999, 12},     {2600000, 13},     {3399999, 13},     {3400000, 14},
        {3999999, 14},     {4000000, 15},     {4099999, 15},     {4100000, 16},     {4199999, 16},
        {4200000, 17},     {4300000, 18},     {4400000, 19},     {4500000, 20},     {4600000, 21},
        {4700000, 22},     {4800000, 23},     {4899999, 23},     {4900000, 24},     {4999999, 24},
        {5000000, 25},     {INT_MAX, 25},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getVipNum(r.total), r.vip) << r.total;
    }
}

TEST_F(CostsTest, AutoMatchAllowance) {
    struct Row {
        int vip, clubLevel, max;
    } rows[] = {{0, 1, 0}, {0, 29, 0}, {0, 30, 10}, {1, 1, 20}, {2, 35, 30}, {10, 1, 110}};
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getAutoPlayerCountMax(r.vip, r.clubLevel), r.max) << r.vip;
    }
    // VIP 2 allows 30 in both calls. At club level 35 the 5 comes off, and at club level 10 it
    // goes on top.
    EXPECT_EQ(PlayerAttributeUtils::getAutoPlayerCount(5, 0, 2, 35), 25);
    EXPECT_EQ(PlayerAttributeUtils::getAutoPlayerCount(5, 0, 2, 10), 35);
}

TEST_F(CostsTest, CareerCurveUsesTheLastLevelBeyondTheTable) {
    // The values are strings with fractions because this curve is not in whole numbers; all of
    // them are exact in binary, so the comparison does not depend on rounding.
    writeTable("CareerExp.plist", D({{"1", D({{"needexp", Value("10.5")}, {"totalexp", Value("10.5")}})},
                                     {"2", D({{"needexp", Value("20.25")}, {"totalexp", Value("30.75")}})},
                                     {"3", D({{"needexp", Value("30.125")}, {"totalexp", Value("60.875")}})}}));
    struct Row {
        int level;
        double need, total;
    } rows[] = {{0, 0.0, 0.0}, {1, 10.5, 10.5}, {3, 30.125, 60.875}, {4, 30.125, 60.875}, {99, 30.125, 60.875}};
    for (const Row& r : rows) {
        // The names are easily swapped: getCareerLevelExp reads needexp, the span of one level,
        // and getCareerNeedExp reads totalexp, the running sum.
        EXPECT_DOUBLE_EQ(PlayerAttributeUtils::getCareerLevelExp(r.level), r.need) << r.level;
        EXPECT_DOUBLE_EQ(PlayerAttributeUtils::getCareerNeedExp(r.level), r.total) << r.level;
    }
}

}  // namespace
