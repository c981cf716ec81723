/*
 * Checks the training bonus that team membership gives a player, from the percentage itself to the
 * levels, caps, advance rules, material counts and completion rate built on it. The fixture writes
 * small design tables and prepares a list of team progress, which tests either pass in directly or
 * hand to the application as the player's own list. Many functions fall back on that own list when
 * given null, so the order in a test matters: checks without an own list come first, then
 * ownList(), then allComplete(). The last test follows the percentage into a card's power.
 */
#include <memory>

#include "TableFixture.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/CardRecords.h"
#include "team/BuffLayer.h"

namespace {

// Three team levels with caps 10/20/30 (type 3), 5/10/15 (type 1) and
// 6/12/18 (type 2); bonuses of 2 x level (type 3, levels 1-30), 3 x level
// (type 1, levels 1-15) and 4 x level (type 2, levels 1-18).
class BuffTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Builds the member dictionary with keys "1", "2" and so on in the order of the models
        // given.
        auto players = [](std::initializer_list<int> models) {
            Value::Dictionary d;
            int i = 1;
            for (int m : models) {
                d[std::to_string(i++)] = N(m);
            }
            return Value(d);
        };
        // Team ids fall into three groups with different rules: below 1000, 1000-1999, and 2000
        // and above. A missing addtype counts as type 3. The relate entry names the team whose
        // level gives a relation bonus; team 2003 points at team 7, which is left out of the
        // progress list on purpose.
        writeTable("BuffInfo.plist",
                   D({{"team3", D({{"1", D({{"teamid", N(5)}, {"player", players({201, 202})}})},
                                   {"2", D({{"teamid", N(7)}, {"addtype", N(1)}, {"player", players({203})}})},
                                   {"3", D({{"teamid", N(9)}, {"addtype", N(3)}, {"player", players({208, 209})}})}})},
                      {"team1", D({{"1", D({{"teamid", N(1003)}, {"addtype", N(2)}, {"relate", N(5)},
                                            {"player", players({204})}})}})},
                      {"team2", D({{"1", D({{"teamid", N(2000)}, {"addtype", N(1)}})},
                                   {"2", D({{"teamid", N(2001)}, {"addtype", N(1)}, {"relate", N(5)},
                                            {"player", players({205, 206})}})},
                                   {"3", D({{"teamid", N(2002)}})},
                                   {"4", D({{"teamid", N(2003)}, {"addtype", N(1)}, {"relate", N(7)},
                                            {"player", players({207})}})},
                                   {"5", D({{"teamid", N(2004)}, {"relate", N(5)}})}})}}));
        // One entry per team level. The needlv fields hold the player level cap for each bonus
        // type, needcolor3 the lowest material colour for type 3, and relateadd the percentage
        // that a related team at this level gives.
        writeTable("Buffquality.plist",
                   D({{"1", D({{"needlv1", N(5)}, {"needlv2", N(6)}, {"needlv3", N(10)}, {"needcolor3", N(2)},
                               {"relateadd", N(2)}})},
                      {"2", D({{"needlv1", N(10)}, {"needlv2", N(12)}, {"needlv3", N(20)}, {"needcolor3", N(4)},
                               {"relateadd", N(5)}})},
                      {"3", D({{"needlv1", N(15)}, {"needlv2", N(18)}, {"needlv3", N(30)}, {"needcolor3", N(6)},
                               {"relateadd", N(9)}})}}));
        Value::Dictionary add;
        for (int level = 1; level <= 30; ++level) {
            Value::Dictionary e;
            e["addinfo3"] = N(2 * level);
            // Types 1 and 2 stop at their own top level, so a higher level has no entry for them.
            if (level <= 15) {
                e["addinfo1"] = N(3 * level);
            }
            if (level <= 18) {
                e["addinfo2"] = N(4 * level);
            }
            add[std::to_string(level)] = Value(e);
        }
        // Two special entries stand outside the levels: 10000 is read for a finished team and
        // 20000 once all training is complete. Their values lie above those of the normal levels
        // of the same type, so a percentage can be traced back to one source.
        add["10000"] = D({{"addinfo1", N(50)}, {"addinfo2", N(90)}, {"addinfo3", N(70)}});
        add["20000"] = D({{"addinfo1", N(80)}, {"addinfo2", N(120)}, {"addinfo3", N(100)}});
        writeTable("BuffLvlAdd.plist", Value(add));
        // Only model 201 has attributes; the power test at the end needs them together with the
        // colour 3 limits.
        writeTable("PlayerModel.plist",
                   D({{"201", D({{"quality", N(3)}, {"teamid", N(5)}, {"attack_r", N(80)}, {"defense_r", N(70)},
                                 {"assist_r", N(60)}})}}));
        writeTable("PlayerColorProperty.plist",
                   D({{"3", D({{"attack_Max", N(1500)}, {"defense_Max", N(1400)}, {"assist_Max", N(1300)}})}}));

        list = std::make_unique<MSG_BUFFTEAM_LIST>();
        // Teams 7, 2000, 2002 and 2004 are in the design but missing here, which gives the tests
        // their "not in the list" cases. Team 9 has members at 10 and 12, both at or past the cap
        // of 10 for team level 1.
        addTeam(5, 2, 0, {{201, 4}, {202, 0}});
        addTeam(1003, 1, 1, {{204, 3}});
        addTeam(2001, 1, 0, {{205, 6}});
        addTeam(9, 1, 0, {{208, 10}, {209, 12}});
        addTeam(2003, 1, 0, {{207, 1}});
    }

    void addTeam(int id, int level, int finished, std::initializer_list<std::pair<int, int>> members) {
        MSG_BUFFTEAM_ITEM team;
        team.iTeamId = static_cast<uint32_t>(id);
        team.iTeamLevel = static_cast<uint32_t>(level);
        team.bFinished = static_cast<uint8_t>(finished);
        for (const auto& [model, lvl] : members) {
            MSG_BUFFPLAYER_ITEM p;
            p.iModelId = static_cast<uint32_t>(model);
            p.iLevel = static_cast<uint32_t>(lvl);
            team.arrPlayer.push_back(p);
        }
        // Both counts are kept equal to the array sizes, here for the members and below for the
        // teams.
        team.iNum = static_cast<uint32_t>(team.arrPlayer.size());
        list->arrTeam.push_back(team);
        list->iNum = static_cast<uint32_t>(list->arrTeam.size());
    }

    // Moves the list into the application, so list is null afterwards. A test that passes
    // list.get() must do so before this call.
    void ownList() { GameApp::getInstance()->buffTeamList = std::move(list); }
    void allComplete(int flag) {
        // The role record is created only when absent, so a second call changes the flag and keeps
        // the rest.
        if (!GameApp::getInstance()->roleInfo) {
            GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        }
        GameApp::getInstance()->roleInfo->iRoleValue18 = static_cast<uint8_t>(flag);
    }

    std::unique_ptr<MSG_BUFFTEAM_LIST> list;
};

TEST_F(BuffTest, TrainingPercentageByTeamGroup) {
    struct Row {
        int team, model, mode, percent;
        // The mode picks the completion state: 0 is not complete, 1 is complete, and -1, used in
        // the next test, reads the flag from the role record. For 2001/205 in mode 0, type 1 at
        // level 6 gives 3 x 6 = 18, and the related team 5 at level 2 adds 5.
        const char* why;
    } rows[] = {
        {5, 201, 0, 8, "below 1000: own level 4 of type 3 (absent addtype)"},
        {5, 202, 0, 0, "level 0 has no entry"},
        {5, 299, 0, 0, "not a member"},
        {1003, 204, 0, 90, "1000-1999: a finished team reads entry 10000, and never a relation bonus"},
        {1500, 204, 0, 0, "a team outside the design"},
        {2001, 205, 0, 5 + 18, "2000 and above: related team 5 at level 2 adds 5"},
        {2003, 207, 0, 2 + 3, "the related team missing from the list counts as level 1"},
        {2001, 206, 0, 5, "a member missing from the list still gets the relation bonus"},
        {2002, 205, 0, 0, "a team missing from the list"},
        {2004, 210, 0, 5, "a team missing from the list still gets the relation bonus"},
        {1003, 204, 1, 120, "all training complete outranks the finished flag"},
        {2001, 205, 1, 80, "all training complete: entry 20000, no relation bonus"},
        {2001, 206, 1, 0, "all training complete but not a member: nothing"},
        {5, 201, 1, 100, "all training complete in the lowest group"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getBuffAddByID(r.team, r.model, list.get(), r.mode), r.percent) << r.why;
    }
}

TEST_F(BuffTest, OwnListAndRoleFlagAreTheDefaults) {
    // Without a list even the relation bonus is 0, although a team merely missing from an existing
    // list still gets it.
    EXPECT_EQ(PlayerAttributeUtils::getBuffAddByID(2001, 205, nullptr, -1), 0);  // no list at all
    // An unknown team counts as level 1, an unknown member as level 0.
    EXPECT_EQ(PlayerAttributeUtils::getBuffTeamLevelByID(5, nullptr), 1);
    EXPECT_EQ(PlayerAttributeUtils::getBuffPlayerLevelByID(5, 201, nullptr), 0);
    ownList();
    EXPECT_EQ(PlayerAttributeUtils::getBuffAddByID(2001, 205, nullptr, -1), 23);  // no role record: not complete
    allComplete(0);
    EXPECT_EQ(PlayerAttributeUtils::getBuffAddByID(2001, 205, nullptr, -1), 23);
    allComplete(1);
    EXPECT_EQ(PlayerAttributeUtils::getBuffAddByID(2001, 205, nullptr, -1), 80);

    struct Row {
        int team, model, teamLevel, memberLevel;
    } rows[] = {{5, 201, 2, 4}, {5, 202, 2, 0}, {5, 299, 2, 0}, {7, 203, 1, 0}, {9, 209, 1, 12}};
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerAttributeUtils::getBuffTeamLevelByID(r.team, nullptr), r.teamLevel) << r.team;
        EXPECT_EQ(PlayerAttributeUtils::getBuffPlayerLevelByID(r.team, r.model, nullptr), r.memberLevel) << r.team;
    }
}

TEST_F(BuffTest, CapsAndRelationBonusByTeamLevel) {
    struct Row {
        int teamLevel, addType, limit;
    } limits[] = {{1, 3, 10}, {3, 3, 30}, {4, 3, 0}, {2, 1, 10}, {0, 3, 0}};
    for (const Row& r : limits) {
        EXPECT_EQ(BuffLayer::getPlayerLvlLimit(r.teamLevel, r.addType), r.limit) << r.teamLevel;
    }
    EXPECT_EQ(BuffLayer::getPlayerMaxLvl(3), 30);
    EXPECT_EQ(BuffLayer::getPlayerMaxLvl(1), 15);
    struct Relate {
        int level, percent;
    } relates[] = {{1, 2}, {3, 9}, {7, 9}};
    for (const Relate& r : relates) {
        EXPECT_EQ(BuffLayer::getRelateAddByTeamLvl(r.level), r.percent) << r.level;
    }
}

TEST_F(BuffTest, StageOfAPlayer) {
    struct Row {
        int playerLevel, teamLevel, stage;
    } rows[] = {
        {0, 1, 1},  {10, 1, 1},  // at the cap while his team is still at stage 1
        {10, 2, 2},              // at the cap of a stage his team has passed
        {11, 2, 2}, {20, 3, 3}, {30, 3, 3}, {31, 3, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BuffLayer::getTeamLvlByPlayerLvl(r.playerLevel, 3, r.teamLevel), r.stage)
            << r.playerLevel << "/" << r.teamLevel;
    }
}

TEST_F(BuffTest, AdvanceRule) {
    // Results are 2 for a team at the top, 1 for one that can advance and 0 for one that cannot.
    // The top level is decided before the list is consulted, so this holds with no own list.
    EXPECT_EQ(BuffLayer::getTeamIsCanUp(5, 3, 0, 3), 2);  // top level even with players lagging
    EXPECT_EQ(BuffLayer::getTeamIsCanUp(9, 1, 0, 3), 0);  // no own list
    ownList();
    struct Row {
        int team, teamLevel, levelCount, result;
    } rows[] = {{5, 3, 0, 2}, {5, 2, 0, 0}, {9, 1, 0, 1}, {9, 1, 2, 1}, {9, 2, 2, 2}, {77, 1, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(BuffLayer::getTeamIsCanUp(r.team, r.teamLevel, r.levelCount, 3), r.result) << r.team;
    }
}

TEST_F(BuffTest, MaterialCards) {
    ownList();
    auto cards = std::make_unique<MSG_CARDINFO_LIST>();
    struct Card {
        int model, color, lock, used, division, career;
        bool counts;  // for the player of model 201 at level 4, team 5 at level 2
    } entries[] = {
        {201, 2, 0, 0, 0, 0, true},    {201, 1, 0, 0, 0, 0, false},  // below the colour of stage 1
        {11005, 3, 0, 0, 0, 0, true},  // the wildcard of team 5
        {201, 5, 1, 0, 0, 0, false},   {201, 5, 0, 3, 0, 0, false},   {201, 5, 0, 0, 1, 0, false},
        {201, 5, 0, 0, 0, 1, false},   {13000, 5, 0, 0, 0, 0, false}, {201, 4, 0, 0, 0, -1, true},
    };
    for (const Card& e : entries) {
        MSG_CARDINFO_RESPONSE c;
        c.modelId = static_cast<uint16_t>(e.model);
        c.color = static_cast<uint8_t>(e.color);
        c.bLock = static_cast<uint8_t>(e.lock);
        c.bUsed = static_cast<uint8_t>(e.used);
        c.iDivisionUse = static_cast<uint8_t>(e.division);
        c.iCareerUsed = e.career;
        cards->arrCard.push_back(c);
    }
    cards->iNum = static_cast<uint16_t>(cards->arrCard.size());
    GameApp::getInstance()->allCardList = std::move(cards);

    // The three that count are model 201 in colours 2 and 4 and the wildcard 11005.
    EXPECT_EQ(BuffLayer::getCanUpPlayerNum(5, 2, 201, 4, 3), 3);
    EXPECT_EQ(BuffLayer::getCanUpPlayerNum(5, 2, 201, -1, 3), 3);  // level from the own list
    EXPECT_EQ(BuffLayer::getCanUpPlayerNum(5, 1, 201, 10, 3), 0);  // at the cap of his team's level
    // At the cap of stage 1 while the team is at level 2: stage 2 wants colour 4.
    EXPECT_EQ(BuffLayer::getCanUpPlayerNum(5, 2, 201, 10, 3), 1);

    struct Wild {
        int team, model;
    } wilds[] = {{5, 11005}, {1003, 12003}, {2000, 0}, {2001, 13000}, {2050, 13000}};
    for (const Wild& w : wilds) {
        EXPECT_EQ(BuffLayer::wildcardModelOf(w.team), w.model) << w.team;
    }
}

TEST_F(BuffTest, FinishedFlagAndShownLevel) {
    EXPECT_EQ(BuffLayer::getTeamFinishByID(1003, list.get()), 1);
    EXPECT_EQ(BuffLayer::getTeamFinishByID(5, list.get()), 0);
    EXPECT_EQ(BuffLayer::getTeamFinishByID(77, list.get()), 0);
    // Null means the own list, and none has been set yet.
    EXPECT_EQ(BuffLayer::getTeamFinishByID(1003, nullptr), 0);

    EXPECT_EQ(BuffLayer::getMyBuffPlayerLevelByAdd(8, 5), 0);  // no own list
    ownList();
    struct Row {
        int bonus, team, level;
        const char* why;
    } rows[] = {
        {0, 5, 0, "no bonus"},
        {8, 5, 4, "type 3: 2 x level"},
        {70, 5, 30, "the finished-team entry shows the top level"},
        {999, 5, 0, "no level carries it"},
        {8, 4444, 0, "a team outside the design"},
        {23, 2001, 6, "the relation bonus of team 5 at level 2 comes off first"},
        {80, 2001, 0, "not complete: 75 after the relation bonus matches no level"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BuffLayer::getMyBuffPlayerLevelByAdd(r.bonus, r.team), r.level) << r.why;
    }
    allComplete(1);
    // 80 matches entry 20000 of type 1 and shows the top level 15. The same 80 failed above
    // because the relation bonus was subtracted while training was not complete.
    EXPECT_EQ(BuffLayer::getMyBuffPlayerLevelByAdd(80, 2001), 15);  // complete: nothing comes off
}

TEST_F(BuffTest, CompletionRate) {
    // Possible: 30 x 2 + 15 + 30 x 2 + 18 + 15 x 2 + 15 = 198; achieved 36.
    EXPECT_FLOAT_EQ(BuffLayer::getFinishRate(list.get()), 3600.0f / 198.0f);
    EXPECT_FLOAT_EQ(BuffLayer::getFinishRate(nullptr), 0.0f);
    writeTable("BuffInfo.plist", D({}));
    // Tables are cached once read, so they have to be dropped before the empty one takes effect.
    // With nothing to achieve the rate must be 0 instead of a division by zero.
    PlayerAttributeUtils::destoryPlist();
    EXPECT_FLOAT_EQ(BuffLayer::getFinishRate(list.get()), 0.0f);
}

TEST_F(BuffTest, StoredPercentageOfTenThousandIsComputedInsteadOfAdded) {
    ownList();
    MSG_CARDINFO_RESPONSE c;
    c.modelId = 201;
    c.color = 3;
    c.iLevel = 30;
    // This value marks the stored bonus as not known, which makes the stored mode work out the
    // percentage from the own list.
    c.iBuffAdd = PlayerAttributeUtils::kBuffUnknown;
    // Mode 1 computes the bonus and ignores the stored field; the own list gives 2 x 4 = 8 here.
    int computed = PlayerAttributeUtils::getPower(&c, 1);
    int unknown = PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeStored);
    c.iBuffAdd = 8;  // what team 5 gives model 201 at level 4
    int stored = PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeStored);
    c.iBuffAdd = 20;
    int other = PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeStored);
    int alone = PlayerAttributeUtils::getPower(&c, PlayerAttributeUtils::kModeAlone);
    EXPECT_EQ(unknown, computed);
    EXPECT_EQ(stored, computed);
    EXPECT_GT(other, computed);
    EXPECT_GT(computed, alone);
    EXPECT_LT(unknown, 2 * alone);  // +10000 % would multiply it many times over

    const Value* model = &PlayerAttributeUtils::sharePlist(PLIST_MODEL)->objectForKey("201");
    struct Row {
        int mode, given, percent;
    } rows[] = {{PlayerAttributeUtils::kModeAlone, 20, 0},
                {PlayerAttributeUtils::kModeStored, 20, 20},
                {PlayerAttributeUtils::kModeStored, PlayerAttributeUtils::kBuffUnknown, 8},
                {1, 20, 8}};
    for (const Row& r : rows) {
        PlayerAttribute a = PlayerAttributeUtils::getAttributeUtilsByModel(model, 3, 30, 0, 201, r.mode, r.given);
        EXPECT_EQ(a.iBuffAdd, r.percent) << r.mode << "/" << r.given;
        // The bonus travels in iBuffAdd alone: the attack figure is the same in all four rows,
        // whatever the percentage.
        EXPECT_EQ(a.iAttack, PlayerAttributeUtils::getAttributeUtils(201, 3, 30, 0).iAttack);
    }
}

}  // namespace
