/*
 * Checks the strength formulas of PlayerAttributeUtils against fixed numbers: attributes and power
 * of one card, the career player's power, comparisons, lineup totals and trainer tactics.
 * PowerFixture supplies the tables, cards and career record; a test that needs other numbers
 * writes its own tables and, where values may already be kept, calls destoryPlist before using the
 * formulas. Titles, trainers and training are read from the shared GameApp and count in lineup
 * modes but not in kModeAlone. The last two tests cover the values kept from the tables, which
 * must follow changes and must not outlive a table.
 */
#include <memory>

#include "PowerFixture.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/CardRecords.h"
#include "public/tables/DesignTables.h"

namespace {

class PowerTest : public PowerFixture {};

// Expected values of the single-precision evaluation, left to right, with
// truncation where the formula truncates (strengthen count = quality).
struct AttributeRow {
    int quality, level, strengthen;
    int attack, defence, assist;
    int power;  // mode 255 with both tags and skill levels 3, 5, 7
};
// Attributes are free of tags, while the power includes them. An example from row {2, 1, 2}: the
// base attack is 1274 x 82 / 100 = 1044.68, two strengthenings at level 1 make it 1.06 times as
// much, and 1107.36 is cut to 1107.
const AttributeRow kAttributeRows[] = {
    {1, 1, 1, 853, 586, 583, 126},          {1, 2, 1, 884, 607, 605, 131},
    {1, 70, 1, 2974, 2044, 2034, 441},      {1, 71, 1, 3005, 2065, 2055, 446},
    {1, 200, 1, 6969, 4790, 4767, 1035},    {2, 1, 2, 1107, 774, 739, 164},
    {2, 2, 2, 1151, 805, 769, 170},         {2, 70, 2, 4163, 2912, 2780, 616},
    {2, 71, 2, 4207, 2943, 2810, 623},      {2, 200, 2, 9921, 6941, 6626, 1470},
    {3, 1, 3, 1404, 999, 914, 207},         {3, 2, 3, 1465, 1043, 955, 216},
    {3, 70, 3, 5667, 4033, 3692, 837},      {3, 71, 3, 5729, 4077, 3733, 846},
    {3, 200, 3, 13699, 9750, 8926, 2025},   {4, 1, 4, 1747, 1264, 1110, 257},
    {4, 2, 4, 1831, 1325, 1163, 270},       {4, 70, 4, 7535, 5454, 4788, 1112},
    {4, 71, 4, 7619, 5514, 4842, 1124},     {4, 200, 4, 18440, 13346, 11718, 2722},
    {5, 1, 5, 2141, 1574, 1326, 315},       {5, 2, 5, 2252, 1656, 1395, 331},
    {5, 70, 5, 9823, 7226, 6085, 1446},     {5, 71, 5, 9935, 7307, 6154, 1462},
    {5, 200, 5, 24298, 17872, 15052, 3577}, {6, 1, 6, 2588, 1934, 1562, 381},
    {6, 2, 6, 2733, 2042, 1650, 403},       {6, 70, 6, 12590, 9407, 7600, 1856},
    {6, 71, 6, 12735, 9515, 7688, 1878},    {6, 200, 6, 31435, 23486, 18976, 4636},
    {7, 1, 7, 3093, 2346, 1819, 455},       {7, 2, 7, 3278, 2487, 1928, 482},
    {7, 70, 7, 15899, 12060, 9350, 2339},   {7, 71, 7, 16085, 12201, 9459, 2366},
    {7, 200, 7, 40028, 30362, 23540, 5889},
};

TEST_F(PowerTest, AttributesAndPowerByQualityAndLevel) {
    for (const AttributeRow& r : kAttributeRows) {
        PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(100 + r.quality, r.quality, r.level, r.strengthen);
        EXPECT_EQ(a.iAttack, r.attack) << "q" << r.quality << " L" << r.level;
        EXPECT_EQ(a.iDefence, r.defence) << "q" << r.quality << " L" << r.level;
        EXPECT_EQ(a.iAssist, r.assist) << "q" << r.quality << " L" << r.level;
        // The same model, colour, level and strengthening as above, now as a card that brings its
        // tags and skill levels along.
        MSG_CARDINFO_RESPONSE c = card(r.quality, r.level, r.strengthen);
        EXPECT_EQ(PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone), r.power)
            << "q" << r.quality << " L" << r.level;
    }
}

TEST_F(PowerTest, SinglePrecisionGivesTheDesignNumberWhereDoubleWouldNot) {
    // In double precision this is 3775.9997 and would show 3775.
    writeTable("PlayerModel.plist", D({{"1", D({{"quality", N(3)}, {"attack_r", N(85)}})}}));
    writeTable("PlayerColorProperty.plist", D({{"3", D({{"attack_Max", N(918)}})}}));
    // Drops what is kept of the fixture's tables, so that the next call reads the two written
    // above.
    PlayerAttributeUtils::destoryPlist();
    EXPECT_EQ(PlayerAttributeUtils::getAttributeUtils(1, 3, 70, 3).iAttack, 3776);
}

// An unknown model is no error: its attributes are zero, and tags and skill levels add nothing to
// a zero base, so the power is zero too.
TEST_F(PowerTest, ModelMissingFromTheTableGivesZero) {
    PlayerAttribute a = PlayerAttributeUtils::getAttributeUtils(999, 3, 50, 2);
    EXPECT_EQ(a.iAttack + a.iDefence + a.iAssist, 0);
    MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
    c.modelId = 999;
    EXPECT_EQ(PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone), 0);
}

TEST_F(PowerTest, SkillLevelsScaleThePower) {
    // Skill level 0 does not cancel the power: 478 remains, and level 10 in the three skills gives
    // 1196. The two rows with levels 3, 5, 7 differ in their tags alone, which are worth 56
    // points.
    struct Row {
        int sk[3];
        int tags;
        int power;
    } rows[] = {{{0, 0, 0}, 2, 478}, {{10, 10, 10}, 2, 1196}, {{3, 5, 7}, 0, 781}, {{3, 5, 7}, 2, 837}};
    for (const Row& r : rows) {
        MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
        for (int i = 0; i < 3; ++i) {
            c.sk[i] = static_cast<uint8_t>(r.sk[i]);
        }
        // This field is the number of tags in use. With 0 the ids that card() put into tagId stay
        // there but are ignored.
        c.tag = static_cast<uint8_t>(r.tags);
        EXPECT_EQ(PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone), r.power) << r.sk[0];
    }
}

// For both the title and the trainer, -1 means the player's own and 0 means none. A title reward
// of type 2 serves the position it names, or every one for 0; a trainer entry serves the one
// position in its braces.
TEST_F(PowerTest, TitleAndTrainerBonusesCountInLineupModesOnly) {
    writeTable("TitleModel.plist", D({{"8", D({{"ID", N(8)}, {"rewards1", Value("2|0,10,10,10")}})}}));
    writeTable("Trainer.plist", D({{"20100", D({{"strength1", Value("{3,20}")}, {"strength2", Value("{3,35}")}})}}));
    GameApp* app = GameApp::getInstance();
    app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    app->roleInfo->iRoleValue13 = 8;
    app->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    MSG_CARDINFO_RESPONSE coach;
    coach.modelId = 20100;
    coach.bUsed = 1;
    coach.iStrengthenNum = 5;  // step 2 x 2 = 4: strength2
    // The first row expects 837 although the title and this coach are in place and the card stands
    // at position 3, which shows that kModeAlone leaves both out.
    app->trainerList->arrCard.push_back(coach);
    app->trainerList->iNum = 1;

    MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
    struct Row {
        int position;
        int mode;
        int titleId;
        int trainerModel;
        int power;
    } rows[] = {
        {3, PlayerAttributeUtils::kModeAlone, -1, -1, 837},  // the card alone
        {2, 1, -1, -1, 917},    // own title (10 %) at a position the trainer does not serve
        {3, 1, 0, 0, 837},      // no title, no trainer
        {3, 1, 0, -1, 1113},    // own coaching trainer: 35 % at position 3
        {0, 1, -1, -1, 837},    // not in the lineup: the own title serves positions 1-5 only
        {0, 1, 8, 0, 917},      // a title given by id serves every position of its reward
    };
    for (const Row& r : rows) {
        // The position is not an argument of getPower; it is read from the card, so it must be set
        // before the call.
        c.bUsed = static_cast<uint8_t>(r.position);
        EXPECT_EQ(PlayerAttributeUtils::getPower(&c, r.mode, r.titleId, r.trainerModel, -1), r.power)
            << "position " << r.position << " title " << r.titleId;
    }
}

// The free points 10, 20 and 30 lift the power from 837 to 841. A null record counts as 0, so
// callers need no check of their own.
TEST_F(PowerTest, CareerPowerAddsTheFreePointsAndNoTraining) {
    std::unique_ptr<MSG_CAREERPLAYER_INFO> owned = careerRecord();
    MSG_CAREERPLAYER_INFO& career = *owned;
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(&career, PlayerAttributeUtils::kModeAlone), 841);
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(&career, 1), 841);
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(nullptr, 1), 0);

    // Team 5 trains model 103 to +50 %: a card of that model gets it, the
    // career player never does; the club's title still serves him.
    writeTable("BuffInfo.plist", D({{"team3", D({{"1", D({{"teamid", N(5)}})}})}}));
    // The bonus depends on numbers that must match: the fixture gives model 103 the teamid 5,
    // BuffInfo lists team 5, and the member's level 4 is the key of this row with its 50.
    writeTable("BuffLvlAdd.plist", D({{"4", D({{"addinfo3", N(50)}})}}));
    writeTable("TitleModel.plist", D({{"8", D({{"ID", N(8)}, {"rewards1", Value("2|0,10,10,10")}})}}));
    GameApp* app = GameApp::getInstance();
    app->buffTeamList = std::make_unique<MSG_BUFFTEAM_LIST>();
    MSG_BUFFTEAM_ITEM team;
    team.iTeamId = 5;
    team.iTeamLevel = 1;
    MSG_BUFFPLAYER_ITEM member;
    member.iModelId = 103;
    member.iLevel = 4;
    team.arrPlayer.push_back(member);
    team.iNum = 1;
    app->buffTeamList->arrTeam.push_back(team);
    app->buffTeamList->iNum = 1;
    MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
    c.bUsed = 2;
    EXPECT_EQ(PlayerAttributeUtils::getPower(&c, 1), 1228);
    // Same model, position and mode as the card above, which rose from 837 to 1228; the career
    // record stays at 841 because training is left out of its power.
    career.bUsed = 2;
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(&career, 1), 841);
    // The title is set this late so that the numbers above stay free of it. It adds 80 in lineup
    // mode and nothing in kModeAlone.
    app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    app->roleInfo->iRoleValue13 = 8;
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(&career, 1), 921);
    EXPECT_EQ(PlayerAttributeUtils::getCareerPower(&career, PlayerAttributeUtils::kModeAlone), 841);
}

// The result is after minus before, summed over attack and defence. If both of these rise or both
// fall, the assist is left out; otherwise its difference is added as well.
TEST_F(PowerTest, AbilityCompare) {
    // Quality 2 at level 1 without strengthening has growth exactly 1, so the
    // base values are M x R / 100.
    writeTable("PlayerModel.plist",
               D({{"1", D({{"quality", N(2)}, {"attack_r", N(10)}, {"defense_r", N(10)}, {"assist_r", N(10)}})},
                  {"2", D({{"quality", N(2)}, {"attack_r", N(11)}, {"defense_r", N(9)}, {"assist_r", N(12)}})},
                  {"3", D({{"quality", N(2)}, {"attack_r", N(11)}, {"defense_r", N(21)}, {"assist_r", N(5)}})},
                  {"4", D({{"quality", N(2)}, {"attack_r", N(9)}, {"defense_r", N(9)}, {"assist_r", N(50)}})},
                  {"5", D({{"quality", N(2)}, {"attack_r", N(11)}, {"defense_r", N(10)}, {"assist_r", N(12)}})}}));
    writeTable("PlayerColorProperty.plist",
               D({{"1", D({{"attack_Max", N(1000)}, {"defense_Max", N(1000)}, {"assist_Max", N(1000)}})},
                  {"2", D({{"attack_Max", N(1000)}, {"defense_Max", N(500)}, {"assist_Max", N(1000)}})}}));
    writeTable("Player_Tag.plist", D({{"1", D({{"attack_add", N(10)}})}}));
    PlayerAttributeUtils::destoryPlist();
    // Level 1 keeps the base values exact. Both tag slots hold the same tag, and the tag count
    // decides whether it applies twice or not at all.
    auto make = [](int model, int color, int tags) {
        MSG_CARDINFO_RESPONSE c;
        c.modelId = static_cast<uint16_t>(model);
        c.color = static_cast<uint8_t>(color);
        c.iLevel = 1;
        c.tag = static_cast<uint8_t>(tags);
        c.tagId[0] = 1;
        c.tagId[1] = 1;
        return c;
    };
    MSG_CARDINFO_RESPONSE base = make(1, 1, 0);     // 100, 100, 100
    MSG_CARDINFO_RESPONSE mixed = make(2, 1, 0);    // 110, 90, 120
    MSG_CARDINFO_RESPONSE better = make(3, 2, 0);   // 110, 105, 50
    MSG_CARDINFO_RESPONSE worse = make(4, 1, 0);    // 90, 90, 500
    MSG_CARDINFO_RESPONSE tagged = make(1, 1, 2);   // each tag adds 10 % of the base: 120
    MSG_CARDINFO_RESPONSE level = make(5, 1, 0);    // 110, 100, 120
    // Traced: base to mixed is 10 - 10 + 20 = 20. Base to better is 10 + 5 = 15, and the assist
    // loss of 50 does not show. Base to worse is -10 - 10 = -20 in spite of 400 more assist. Tags
    // compounded one on the other would give 121 and a result of 21.
    struct Row {
        const MSG_CARDINFO_RESPONSE* before;
        const MSG_CARDINFO_RESPONSE* after;
        int result;
    } rows[] = {
        {&base, &mixed, 20},     // mixed signs: the assist difference counts
        {&base, &better, 15},    // both positive
        {&base, &worse, -20},    // both negative
        {nullptr, &base, 200},  // an empty slot counts as zero strength
        {&base, &tagged, 20},    // tags are applied to the base, not compounded
        {&base, &level, 30},     // an unchanged defence is no sign: the assist difference counts
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getAbilityCompare(r.before, r.after), r.result);
    }
}

TEST_F(PowerTest, TeamPowerHalvesTheBenchAndTakesTheCareerRecordForTheCareerModel) {
    MSG_CARDINFO_LIST list;
    // Positions 1 and 5 are the ends of the starters, 6 and 10 those of the bench, so a shifted
    // limit changes the total.
    struct Entry {
        int quality, level, bUsed;
    } entries[] = {{1, 200, 1}, {2, 1, 5}, {1, 1, 6}, {1, 70, 7}, {1, 71, 10}};
    for (const Entry& e : entries) {
        MSG_CARDINFO_RESPONSE c = card(e.quality, e.level, e.quality);
        c.bUsed = static_cast<uint8_t>(e.bUsed);
        list.arrCard.push_back(c);
    }
    list.iNum = static_cast<uint16_t>(list.arrCard.size());
    // Starters 1035 + 164; bench (126 + 441 + 446) / 2 = 506.
    EXPECT_EQ(PlayerAttributeUtils::getAllAbByList(&list, PlayerAttributeUtils::kModeAlone), 1705);
    // Lineup mode gives the same total here, since no title, trainer or training has been set up.
    EXPECT_EQ(PlayerAttributeUtils::getAllAbByList(&list, 1), 1705);

    GameApp::getInstance()->careerPlayerInfo = careerRecord();
    // The card's own colour 1 and level 1 play no part in the total: the model's type sends the
    // calculation to the career record in GameApp, which must therefore be set first.
    MSG_CARDINFO_RESPONSE careerCard = card(1, 1, 1);
    careerCard.modelId = 3001;  // "type" 255: its power is the career record's (841)
    careerCard.bUsed = 2;
    list.arrCard.push_back(careerCard);
    list.iNum = static_cast<uint16_t>(list.arrCard.size());
    EXPECT_EQ(PlayerAttributeUtils::getAllAbByList(&list, PlayerAttributeUtils::kModeAlone), 1705 + 841);

    // The active tactics come on top: a tactic worth 120 at level 1 adds 24.
    writeTable("Trainer_Tactic.plist", D({{"1", D({{"quality", N(1)}, {"attack", A({N(120), N(0), N(0), N(0), N(0)})}})}}));
    GameApp::getInstance()->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    GameApp::getInstance()->trainerList->iAttackTacticId = 1;
    GameApp::getInstance()->trainerList->iAttackTacticLv = 1;
    EXPECT_EQ(PlayerAttributeUtils::getAllAbByList(&list, PlayerAttributeUtils::kModeAlone), 1705 + 841 + 24);
}

// The lineup is taken from iCareerUsed, not bUsed. Position 6 is left out entirely, where
// getAllAbByList would count it by half, and 0 means not in the lineup.
TEST_F(PowerTest, CareerLineupPower) {
    std::unique_ptr<MSG_CAREERPLAYER_INFO> owned = careerRecord();
    MSG_CAREERPLAYER_INFO& career = *owned;
    MSG_CARDINFO_LIST list;
    struct Entry {
        int quality, level, careerUsed;
        // The last entry has the cardId of the career record, 77. It is skipped, or its 837 would
        // be added on top of the record's 841.
        uint32_t cardId;
    } entries[] = {{1, 200, 1, 1}, {2, 1, 5, 2}, {1, 1, 6, 3}, {1, 70, 0, 4}, {3, 70, 2, 77}};
    for (const Entry& e : entries) {
        MSG_CARDINFO_RESPONSE c = card(e.quality, e.level, e.quality);
        c.iCareerUsed = e.careerUsed;
        c.cardId = e.cardId;
        list.arrCard.push_back(c);
    }
    list.iNum = static_cast<uint16_t>(list.arrCard.size());
    // Positions 1-5 other than the career player's own card, then the career player.
    EXPECT_EQ(PlayerAttributeUtils::getCareerAllAbByList(&list, &career), 1035 + 164 + 841);

    MSG_CARDINFO_RESPONSE a = card(1, 1, 1);
    MSG_CARDINFO_RESPONSE b = card(1, 2, 1);
    // Here the result is simply the second power less the first, without the sign rule of
    // getAbilityCompare.
    EXPECT_EQ(PlayerAttributeUtils::getCareerAbilityCompare(&a, &b), 131 - 126);
}

// Growth jumps after levels 70, 90 and 110. The pairs on either side keep base and quality
// unchanged, so the step stands alone: 777 at quality 3 goes from 3135 at level 70 to 3736 at
// level 71. At level 1 and quality 1 the base comes back unchanged.
TEST_F(PowerTest, TacticValueByLevel) {
    struct Row {
        int base, level, quality, value;
    } rows[] = {
        {300, 1, 1, 300},     {300, 2, 2, 312},     {777, 70, 3, 3135},   {777, 71, 3, 3736},  {777, 90, 4, 4931},
        {777, 91, 4, 6041},   {777, 110, 5, 7817},  {777, 111, 5, 10205}, {1234, 200, 6, 33309},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getTrainerSkillAbByLv(r.base, r.level, r.quality), r.value) << r.level;
    }
}

// A tactic's base is the sum of its fifteen entries: 1 to 15 make 120, and 5 x (10 + 20 + 5) makes
// 175. Each base is raised by its tactic's level and quality, the two are added, and a fifth is
// the bonus.
TEST_F(PowerTest, TrainerTacticBonusOfTheTeam) {
    EXPECT_EQ(PlayerAttributeUtils::getAddAbByTrainer(), 0);  // no trainer list
    writeTable("Trainer_Tactic.plist",
               D({{"1", D({{"quality", N(1)}, {"attack", A({N(1), N(2), N(3), N(4), N(5)})},
                           {"defense", A({N(6), N(7), N(8), N(9), N(10)})},
                           {"assist", A({N(11), N(12), N(13), N(14), N(15)})}})},
                  {"2", D({{"quality", N(2)}, {"attack", A({N(10), N(10), N(10), N(10), N(10)})},
                           {"defense", A({N(20), N(20), N(20), N(20), N(20)})},
                           {"assist", A({N(5), N(5), N(5), N(5), N(5)})}})}}));
    GameApp* app = GameApp::getInstance();
    app->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    app->trainerList->iAttackTacticId = 1;
    app->trainerList->iAttackTacticLv = 1;
    // The defence tactic has not been chosen yet and adds nothing, so this is the attack share
    // alone.
    EXPECT_EQ(PlayerAttributeUtils::getAddAbByTrainer(), 120 / 5);
    app->trainerList->iDefendTacticId = 2;
    app->trainerList->iDefendTacticLv = 71;
    // 120 at level 1, 175 at level 71 and quality 2 gives 780.
    EXPECT_EQ(PlayerAttributeUtils::getAddAbByTrainer(), (120 + 780) / 5);
}

}  // namespace

// The formulas keep typed values taken from the tables; every way a table
// changes reaches them.
TEST_F(PowerTest, KeptTableValuesFollowEveryChangeOfTheirTable) {
    const MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
    // Calculates afresh at each call from the same unchanged card, so a different result can come
    // only from the tables.
    auto power = [&c] { return PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone); };
    ASSERT_EQ(power(), 837);

    // An assertion and not an expectation, because the comparisons below mean nothing if the
    // change was refused.
    ASSERT_TRUE(PlayerAttributeUtils::setRunTimeKey(PLIST_MODEL, {"103"}, "attack_r", N(0)));
    const int withoutAttack = power();
    EXPECT_LT(withoutAttack, 837);
    ASSERT_TRUE(PlayerAttributeUtils::setRunTimeKey(PLIST_TAG, {"1"}, "defense_add", N(50)));
    const int withDefenceTag = power();
    EXPECT_GT(withDefenceTag, withoutAttack);
    // No row is named, unlike in setRunTimeKey. The power falls below withoutAttack because that
    // value still had the defence bonus of the tags, 4 + 3 = 7 %.
    DesignTables::removeRunTimeKey(PLIST_TAG, "defense_add");
    DesignTables::removeRunTimeKey(PLIST_MODEL, "attack_r");  // absent reads as 0, like the 0 set above
    EXPECT_LT(power(), withoutAttack);

    // Changes made at run time live in the kept tables and not in the files, so dropping those
    // brings back the 837 of the start.
    PlayerAttributeUtils::destoryPlist();  // back to the files
    EXPECT_EQ(power(), 837);
}

TEST_F(PowerTest, NothingIsKeptFromATableThatIsMissing) {
    removeTable("PlayerColorProperty.plist");
    // Removing the file is not enough if the colours are already kept; this makes the next
    // calculation look for the table again.
    PlayerAttributeUtils::destoryPlist();
    const MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
    EXPECT_EQ(PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone), 0);
    Value::Dictionary colours;
    for (int q = 1; q <= 7; ++q) {
        colours[std::to_string(q)] = D({{"attack_Max", N(1000 + 137 * q)}, {"defense_Max", N(900 + 121 * q)},
                                        {"assist_Max", N(800 + 113 * q)}});
    }
    // No destoryPlist follows this write. If the empty result of the failed read were kept, the
    // power would stay 0 and not return to 837. The rows have no salary, which the power does not
    // need.
    writeTable("PlayerColorProperty.plist", Value(colours));
    EXPECT_EQ(PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone), 837);
}
