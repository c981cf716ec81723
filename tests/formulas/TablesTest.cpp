/*
 * Checks the static lookups of PlayerAttributeUtils against small plist tables that the tests
 * write into the fixture's fresh folder. A lookup loads its table on first use and then answers
 * from a shared cache, so a table must be on disk before the first lookup that needs it, and a
 * rewritten file shows only after destoryPlist. The lookups return single numbers and texts, whole
 * records such as ToolInfo or TacticsInfo, or records that join table data with MSG_ structures.
 * Tests on TablesTest write their own tables, while TrainerTablesTest prepares three trainer
 * tables in SetUp for the tests that share them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "platform/DecodeHook.h"

namespace {

class TablesTest : public TableFixture {};

TEST_F(TablesTest, LoadsOnceAndReloadsAfterDestroy) {
    writeTable("Team.plist", D({{"7", D({{"cost", N(6)}})}}));
    EXPECT_EQ(PlayerAttributeUtils::getTeamCostEnergy(7), 6);
    // The cache answers without the file until it is dropped.
    writeTable("Team.plist", D({{"7", D({{"cost", N(9)}})}}));
    // Still 6 although the file now says 9: the first lookup filled the cache, and rewriting the
    // file does not invalidate it.
    EXPECT_EQ(PlayerAttributeUtils::getTeamCostEnergy(7), 6);
    // Two calls must return the same address, which shows that the parsed table is shared and not
    // rebuilt per call. Such a pointer belongs to the cache, so it is not used again once
    // destoryPlist has run.
    const Value* first = PlayerAttributeUtils::sharePlist(PLIST_TEAM);
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(PLIST_TEAM), first);
    PlayerAttributeUtils::destoryPlist();
    EXPECT_EQ(PlayerAttributeUtils::getTeamCostEnergy(7), 9);
}

// The club table has its own accessor. sharePlist refuses PLIST_CLUB even though the file exists,
// and an index outside the tables, such as 33 or -1, gives null instead of reading out of range.
TEST_F(TablesTest, IndexesOutsideTheTablesAndTheClubTable) {
    writeTable("ClubExp.plist", D({{"1", D({{"total_exp", N(100)}, {"exp", N(100)}})}}));
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(PLIST_CLUB), nullptr);
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(PlayerAttributeUtils::clubPlist(), nullptr);
    EXPECT_EQ(PlayerAttributeUtils::clubPlist()->objectForKey("1").objectForKey("exp").intValue(), 100);
    // Asked a second time because clubPlist has loaded the table by now; that must not make it
    // reachable through sharePlist.
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(PLIST_CLUB), nullptr);
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(33), nullptr);
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(-1), nullptr);
}

// Separates two kinds of absence. With no PlayerModel entry the quality defaults to 1, while an
// entry that lacks the field gives 0. The other lookups give 0 or empty text in both cases, so a
// caller cannot tell a missing file from a missing field by them.
TEST_F(TablesTest, MissingFileEntryOrFieldReadsAsZeroOrEmpty) {
    EXPECT_EQ(PlayerAttributeUtils::sharePlist(PLIST_TOOL), nullptr);
    EXPECT_EQ(PlayerAttributeUtils::getSalaryByColor(3), 0);
    EXPECT_EQ(PlayerAttributeUtils::getQualityByModleId(5), 1);
    EXPECT_EQ(PlayerAttributeUtils::getPlayerTypeByModleId(5), 0);
    EXPECT_EQ(PlayerAttributeUtils::getNameByModelId(5), "");
    writeTable("PlayerModel.plist", D({{"5", D({{"name", Value("甲")}})}}));
    // The lookups above already asked for this table while the file did not exist. Dropping the
    // cache makes the next one go back to disk, whatever was kept from the failed attempt.
    PlayerAttributeUtils::destoryPlist();
    EXPECT_EQ(PlayerAttributeUtils::getQualityByModleId(5), 0);  // entry present, field absent
    EXPECT_EQ(PlayerAttributeUtils::getNameByModelId(5), "甲");
    EXPECT_EQ(PlayerAttributeUtils::getPosByModelId(5), 0);
}

TEST_F(TablesTest, TablesPassThroughTheDecodeHook) {
    // The shipped files are enciphered; here the "cipher" reverses the bytes.
    std::string xml = engine::PlistReader::toXml(D({{"3", D({{"salary", N(42)}})}}));
    // The file on disk is the XML back to front, so it parses only if the hook has turned it round
    // again. writeRaw is used since writeTable would store readable XML.
    std::reverse(xml.begin(), xml.end());
    writeRaw("PlayerColorProperty.plist", xml);
    engine::setDecodeHook([](const std::vector<unsigned char>& in) {
        return std::optional<std::vector<unsigned char>>(std::vector<unsigned char>(in.rbegin(), in.rend()));
    });
    // The hook has to be installed by this call, because the first lookup is what reads and
    // decodes the file. The result is kept in a local so that the process-wide hook is cleared
    // before anything is compared.
    int salary = PlayerAttributeUtils::getSalaryByColor(3);
    engine::clearDecodeHook();
    EXPECT_EQ(salary, 42);

    // A file the decoder refuses is a missing table, not a half-read one.
    PlayerAttributeUtils::destoryPlist();
    // An empty optional is how a hook reports that it cannot decode the bytes. The cache was
    // dropped just before; otherwise the table parsed in the first half would still answer 42 and
    // the hook would not be asked.
    engine::setDecodeHook([](const std::vector<unsigned char>&) { return std::optional<std::vector<unsigned char>>(); });
    const Value* refused = PlayerAttributeUtils::sharePlist(PLIST_COLOR);
    int refusedSalary = PlayerAttributeUtils::getSalaryByColor(3);
    engine::clearDecodeHook();
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(refusedSalary, 0);
}

// Run-time keys are extra fields put into the cached table, not into the file. Writing one needs
// the path of dictionaries that leads to the entry, while removal takes only the key name and
// clears it wherever it occurs.
TEST_F(TablesTest, RunTimeKeysAreWrittenAndRemovedEverywhere) {
    writeTable("BuffInfo.plist",
               D({{"team1", D({{"1", D({{"teamid", N(1001)}})}, {"2", D({{"teamid", N(1002)}})}})},
                  {"team3", D({{"1", D({{"teamid", N(5)}})}})}}));
    EXPECT_TRUE(PlayerAttributeUtils::setRunTimeKey(PLIST_BUFF, {"team1", "2"}, "teamlvl", Value("3")));
    EXPECT_TRUE(PlayerAttributeUtils::setRunTimeKey(PLIST_BUFF, {"team3", "1"}, "teamlvl", Value("-1")));
    // The path must already exist: there is no "team2", and the call reports false instead of
    // creating it.
    EXPECT_FALSE(PlayerAttributeUtils::setRunTimeKey(PLIST_BUFF, {"team2", "1"}, "teamlvl", Value("1")));
    // This path exists but ends at "teamid", which holds text and not a dictionary, so no key can
    // be stored under it.
    EXPECT_FALSE(PlayerAttributeUtils::setRunTimeKey(PLIST_BUFF, {"team1", "1", "teamid"}, "x", Value("1")));
    // Fetched once and read both before and after the removal, which works because keys are added
    // and removed in place in the one cached table.
    const Value* buff = PlayerAttributeUtils::sharePlist(PLIST_BUFF);
    EXPECT_EQ(buff->objectForKey("team1").objectForKey("2").objectForKey("teamlvl").intValue(), 3);
    EXPECT_EQ(buff->objectForKey("team3").objectForKey("1").objectForKey("teamlvl").intValue(), -1);

    PlayerAttributeUtils::removeRunTimeKey(PLIST_BUFF, "teamlvl");
    EXPECT_FALSE(buff->objectForKey("team1").objectForKey("2").hasKey("teamlvl"));
    EXPECT_FALSE(buff->objectForKey("team3").objectForKey("1").hasKey("teamlvl"));
    // Removal takes out just the named key; the neighbouring field that came from the file keeps
    // its value.
    EXPECT_EQ(buff->objectForKey("team1").objectForKey("2").objectForKey("teamid").intValue(), 1002);
}

// Reads one model row through several accessors that must agree: three different type lookups all
// give 2 for model 10, and the position pair is p_pos first, then s_pos. Players count as the same
// by equal "sameid", so 10 and 11 match through 77 while 12, with 78, does not.
TEST_F(TablesTest, ModelLookups) {
    writeTable("PlayerModel.plist",
               D({{"10", D({{"quality", N(3)}, {"type", N(2)}, {"p_pos", N(4)}, {"s_pos", N(5)}, {"sameid", N(77)},
                            {"skill1", N(11)}, {"skill2", N(0)}, {"skill3", N(0)}, {"name", Value("乙")}})},
                  {"11", D({{"sameid", N(77)}, {"skill1", N(1)}, {"skill2", N(2)}, {"skill3", N(3)}})},
                  {"12", D({{"sameid", N(78)}, {"skill2", N(9)}})}}));
    EXPECT_EQ(PlayerAttributeUtils::getQualityByModleId(10), 3);
    EXPECT_EQ(PlayerAttributeUtils::getTypeByModelId(10), 2);
    EXPECT_EQ(PlayerAttributeUtils::getPlayerTypeByModleId(10), 2);
    EXPECT_EQ(PlayerAttributeUtils::getResolveType(10), 2);
    EXPECT_EQ(PlayerAttributeUtils::getPosByModelId(10), 4);
    EXPECT_EQ(PlayerAttributeUtils::getPositionByModelId(10), std::make_pair(4, 5));
    // Points into the cached table, so the by-model variants work on the entry itself without
    // another lookup by id. The pointer holds only as long as the cache is not dropped.
    const Value* model = &PlayerAttributeUtils::sharePlist(PLIST_MODEL)->objectForKey("10");
    EXPECT_EQ(PlayerAttributeUtils::getNameByModel(model), "乙");
    EXPECT_EQ(PlayerAttributeUtils::getPositionByModel(model), std::make_pair(4, 5));
    EXPECT_TRUE(PlayerAttributeUtils::comparePlayerSame(10, 11));
    EXPECT_FALSE(PlayerAttributeUtils::comparePlayerSame(10, 12));

    // iNum is the number of the last filled slot, not a count of skills. Model 12 has only skill2,
    // yet iNum is 2 and the ids are {0, 9, 0}, so a loop up to iNum must expect zeros in between.
    // Model 10 ends at slot 1 because its other two are 0, and the unknown model 99 gives nothing.
    struct Row {
        int model;
        int num;
        int ids[3];
    } rows[] = {{10, 1, {11, 0, 0}}, {11, 3, {1, 2, 3}}, {12, 2, {0, 9, 0}}, {99, 0, {0, 0, 0}}};
    for (const Row& r : rows) {
        ModelSkillInfo s = PlayerAttributeUtils::getSkillByModelId(r.model);
        EXPECT_EQ(s.iNum, r.num) << r.model;
        EXPECT_EQ(std::vector<int>(s.skillId, s.skillId + 3), std::vector<int>(r.ids, r.ids + 3)) << r.model;
    }
    // An entry passed in takes precedence over the table row of the given id: slot one reads 4
    // although model 11 has 1 there. With skill2 absent and skill3 set, iNum is again 3.
    Value entry = D({{"skill1", N(4)}, {"skill3", N(6)}});
    EXPECT_EQ(PlayerAttributeUtils::getSkillByModelId(11, &entry).iNum, 3);
    EXPECT_EQ(PlayerAttributeUtils::getSkillByModelId(11, &entry).skillId[0], 4);
}

// Skill grade, icon and upgrade item all follow from the table quality and the level. The rows sit
// on both sides of the steps: quality 4 rises at levels 8, 11 and 14 to 5, 6 and 7. Quality 5 is
// still 5 at level 10, then 7 at level 11 and 8 at level 14; quality 6 is unchanged at 13 and
// jumps to 9 at 14. Quality 3 stays put, with an icon name without suffix and a single item
// instead of a list.
TEST_F(TablesTest, SkillGradeAndUpgradeItemByLevelThresholds) {
    writeTable("Skill.plist",
               D({{"21", D({{"quality", N(3)}, {"tools", N(700)}, {"name", Value("突破")}, {"description", Value("过人")},
                            {"show_time", N(2)}, {"category", N(4)}, {"s_category", N(6)}})},
                  {"40", D({{"quality", N(4)}, {"tools", Value("{401,402,403,404}")}})},
                  {"50", D({{"quality", N(5)}, {"tools", Value("{501,502,503,504}")}})},
                  {"60", D({{"quality", N(6)}, {"tools", Value("{601,602,603,604}")}})}}));
    struct Row {
        int skill;
        int level;
        int grade;
        const char* img;
        int item;
    } rows[] = {
        {21, 1, 3, "21.png", 700},     {21, 20, 3, "21.png", 700},    {40, 1, 4, "40_4.png", 401},
        {40, 7, 4, "40_4.png", 401},   {40, 8, 5, "40_5.png", 402},   {40, 10, 5, "40_5.png", 402},
        {40, 11, 6, "40_6.png", 403},  {40, 13, 6, "40_6.png", 403},  {40, 14, 7, "40_7.png", 404},
        {50, 9, 5, "50_5.png", 501},   {50, 10, 5, "50_5.png", 501},  {50, 11, 7, "50_7.png", 503},
        {50, 12, 7, "50_7.png", 503},  {50, 14, 8, "50_8.png", 504},  {60, 13, 6, "60_6.png", 601},
        {60, 14, 9, "60_9.png", 604},
    };
    // The item's place in the "tools" list equals the grade minus the table quality. Skill 50 at
    // level 11 has grade 7, and 7 - 5 = 2 picks the third item, 503; skill 60 at level 14 has 9 -
    // 6 = 3, which picks 604.
    for (const Row& r : rows) {
        SkillDes d = PlayerAttributeUtils::getSkNameBySkillId(r.skill, r.level);
        EXPECT_EQ(d.iQuailty, r.grade) << r.skill << " at " << r.level;
        EXPECT_EQ(d.sImg, r.img) << r.skill << " at " << r.level;
        EXPECT_EQ(PlayerAttributeUtils::getUseIdBySkillId(r.skill, r.level), r.item) << r.skill << " at " << r.level;
    }
    SkillDes named = PlayerAttributeUtils::getSkNameBySkillId(21, 1);
    EXPECT_EQ(named.sName, "突破");
    EXPECT_EQ(named.sDes, "过人");
    EXPECT_EQ(named.iShowTime, 2);
    EXPECT_EQ(named.iCategory, 4);
    EXPECT_EQ(named.iCategory_s, 6);
    EXPECT_EQ(named.iQuailtyBase, 3);
    // Compared at level 1, below the first step, where the base quality and the reached grade are
    // still the same number.
    EXPECT_EQ(PlayerAttributeUtils::getSkNameBySkillId(50, 1).iQuailtyBase, 5);
}

// Covers the two shapes of "effects" and the two ways an icon is named. A plain number goes to
// effects, while a braced list goes to equips and leaves effects at 0.
TEST_F(TablesTest, ItemRecords) {
    writeTable("Tool.plist",
               D({{"10230", D({{"id", N(10230)}, {"type", N(7)}, {"effects", N(15)}, {"quality", N(2)},
                               {"price", N(300)}, {"name", Value("饮料")}, {"stacked_nums", N(99)},
                               {"is_use", N(1)}, {"use_nums", N(3)}, {"sub_type", N(8)}, {"description", Value("回体")}})},
                  {"10500", D({{"id", N(10500)}, {"type", N(12)}, {"effects", Value("{3,5,7,9}")}})},
                  {"10501", D({{"id", N(10501)}, {"type", N(5)}, {"effects", Value("{2,4,6,8}")}})},
                  {"20001", D({{"id", N(20001)}, {"type", N(2)}, {"sub_type", N(2101)}, {"quality", N(5)}})},
                  {"20002", D({{"id", N(20002)}, {"type", N(2)}, {"sub_type", N(2101)}, {"quality", N(3)}})}}));
    ToolInfo drink = PlayerAttributeUtils::getToolInfoById(10230);
    // This icon name is "ET" followed by the last three digits of the id, so 10230 gives ET230.png
    // and 10501 gives ET501.png.
    EXPECT_EQ(drink.sImg, "ET230.png");
    EXPECT_EQ(drink.effects, 15);
    EXPECT_EQ(drink.iEquipNum, 0);
    EXPECT_EQ(drink.price, 300);
    EXPECT_EQ(drink.stackedNums, 99);
    EXPECT_EQ(drink.sName, "饮料");
    EXPECT_EQ(drink.sDes, "回体");
    EXPECT_EQ(drink.toolId, 10230);
    EXPECT_EQ(drink.type, 7);
    EXPECT_EQ(drink.subType, 8);
    EXPECT_EQ(drink.isUse, 1);
    EXPECT_EQ(drink.useNums, 3);
    EXPECT_EQ(drink.quality, 2);

    ToolInfo equip = PlayerAttributeUtils::getToolInfoById(10500);
    // Four numbers in the list fill four places and set iEquipNum to 4; the fifth place stays 0,
    // so readers should go by iEquipNum.
    EXPECT_EQ(std::vector<int>(equip.equips, equip.equips + 5), (std::vector<int>{3, 5, 7, 9, 0}));
    EXPECT_EQ(equip.iEquipNum, 4);
    EXPECT_EQ(equip.effects, 0);
    ToolInfo five = PlayerAttributeUtils::getToolInfoById(10501);
    EXPECT_EQ(std::vector<int>(five.equips, five.equips + 4), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(five.iEquipNum, 4);
    EXPECT_EQ(five.sImg, "ET501.png");

    // Items of type 2 take their icon from sub_type and not from the id. Quality 5 adds a suffix
    // and quality 3 does not, so two items of one sub_type can show different pictures.
    EXPECT_EQ(PlayerAttributeUtils::getToolInfoById(20001).sImg, "2101_5.png");
    EXPECT_EQ(PlayerAttributeUtils::getToolInfoById(20002).sImg, "2101.png");
}

// A store row becomes a flat array of twelve numbers whose meaning depends on position: the row's
// key comes first, then type, status, item_id, category, price and price_10 at index 6, with
// discount at index 9. Fields the row lacks stay 0.
TEST_F(TablesTest, StoreEntries) {
    writeTable("Store.plist", D({{"4", D({{"type", N(1)}, {"status", N(2)}, {"item_id", N(10230)}, {"category", N(3)},
                                          {"price", N(50)}, {"price_10", N(450)}, {"discount", N(8)}})}}));
    StoreItem item = PlayerAttributeUtils::getStoreInfo(4);
    EXPECT_EQ(std::vector<int>(item.arr, item.arr + 12),
              (std::vector<int>{4, 1, 2, 10230, 3, 50, 450, 0, 0, 8, 0, 0}));
    StoreItem none = PlayerAttributeUtils::getStoreInfo(5);
    // An unknown id is marked by -1 in the first place, with zeros after it. Callers can test
    // arr[0], since a found row has its own key there.
    EXPECT_EQ(std::vector<int>(none.arr, none.arr + 12), (std::vector<int>{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TablesTest, TagTextOutlivesTheCache) {
    writeTable("Player_Tag.plist", D({{"3", D({{"id", N(3)}, {"attack_add", N(10)}, {"defense_add", N(5)},
                                               {"assist_add", N(2)}, {"tag", Value("神射手")}})}}));
    TagInfo tag = PlayerAttributeUtils::getPlayerTagById(3);
    // Cache and file are both gone before the record is read, so its text must be the record's own
    // copy and not a view into the table.
    PlayerAttributeUtils::destoryPlist();
    removeTable("Player_Tag.plist");
    EXPECT_EQ(tag.sName, "神射手");
    EXPECT_EQ(tag.tagId, 3);
    EXPECT_EQ(tag.att_add, 10);
    EXPECT_EQ(tag.def_add, 5);
    EXPECT_EQ(tag.ass_add, 2);
    // The same id now finds neither cache nor file and gives a zeroed record, which also confirms
    // that the first record did not depend on a reload.
    TagInfo missing = PlayerAttributeUtils::getPlayerTagById(3);
    EXPECT_EQ(missing.tagId, 0);
    EXPECT_EQ(missing.att_add, 0);
    EXPECT_EQ(missing.sName, "");
}

TEST_F(TablesTest, ColourTableLookups) {
    writeTable("PlayerColorProperty.plist",
               D({{"2", D({{"salary", N(12)}, {"etneed", A({N(4), N(5), N(6)})}})}}));
    EXPECT_EQ(PlayerAttributeUtils::getSalaryByColor(2), 12);
    PlayerAttributeUtils::EtNeed need = PlayerAttributeUtils::getEtNeedByColor(2);
    // The needs come back rotated by one, not in file order: {4, 5, 6} is returned as {5, 6, 4},
    // with the first number of the file moved to the end.
    EXPECT_EQ(std::vector<int>(need.arr, need.arr + 3), (std::vector<int>{5, 6, 4}));
}


// Adds three linked tables to the fixture. The tactic numbers in a Trainer row are keys into
// Trainer_Tactic, and Trainer_TacticsAdd uses those same keys for the bonuses.
class TrainerTablesTest : public TableFixture {
protected:
    void SetUp() override {
        // Has to run first: it creates the folder and sets dir_, which writeTable puts in front of
        // the file name.
        TableFixture::SetUp();
        writeTable("Trainer.plist",
                   D({{"20100", D({{"name", Value("教练甲")}, {"quality", N(3)}, {"tactic1", N(1)}, {"tactic2", N(2)},
                                   {"strength1", Value("{3,20}")}, {"strength2", Value("{3,35}")},
                                   {"strength3", Value("{1,40}")}, {"strength4", Value("{5,60}")},
                                   {"strength5", Value("{5,80}")}})},
                      // Innate tactics under keys 2 and 3 only.
                      {"20101", D({{"quality", N(2)}, {"tactic2", N(2)}, {"tactic3", N(3)}})}}));
        writeTable("Trainer_Tactic.plist",
                   D({{"1", D({{"name", Value("快攻")}, {"is_all", N(1)}, {"quality", N(1)}, {"type", N(1)},
                               {"attack", A({N(1), N(2), N(3), N(4), N(5)})},
                               {"defense", A({N(6), N(7), N(8), N(9), N(10)})},
                               {"assist", A({N(11), N(12), N(13), N(14), N(15)})}})},
                      {"2", D({{"name", Value("联防")}, {"quality", N(2)}, {"type", N(2)}})},
                      {"3", D({{"name", Value("紧逼")}, {"quality", N(4)}, {"type", N(2)}})},
                      {"9", D({{"name", Value("学来的")}, {"quality", N(3)}, {"type", N(1)}})}}));
        writeTable("Trainer_TacticsAdd.plist",
                   D({{"1", D({{"buff1", Value("攻击")}, {"buff_type1", N(1)}, {"buff_num1", N(5)},
                               {"buff2", Value("助攻")}, {"buff_type2", N(3)}, {"buff_num2", N(2)}})},
                      {"2", D({{"buff1", Value("防守")}, {"buff_type1", N(2)}, {"buff_num1", N(4)},
                               {"buff_type2", N(3)}})}}));
    }
};

// One record is joined from two tables under the same id, with name, type and the three
// five-number rows from Trainer_Tactic and the bonuses from Trainer_TacticsAdd.
TEST_F(TrainerTablesTest, TacticRecords) {
    TacticsInfo t = PlayerAttributeUtils::getTacticsInfo(1);
    EXPECT_EQ(t.name, "快攻");
    EXPECT_EQ(t.is_all, 1);
    EXPECT_EQ(t.type, 1);
    EXPECT_EQ(std::vector<int>(t.attack, t.attack + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<int>(t.defense, t.defense + 5), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(std::vector<int>(t.assist, t.assist + 5), (std::vector<int>{11, 12, 13, 14, 15}));
    // Ends the test if the count is off, because the second bonus is read next.
    ASSERT_EQ(t.buffNum, 2);
    EXPECT_EQ(t.buffs[1].text, "助攻");
    EXPECT_EQ(t.buffs[1].type, 3);
    EXPECT_EQ(t.buffs[1].num, 2);
    // The bonus list stops at the first absent text.
    TacticsInfo two = PlayerAttributeUtils::getTacticsInfo(2);
    // Tactic 2 has a buff_type2 but no buff2 text, so the second bonus is not counted. Tactic 3
    // has no bonus row at all and gives 0.
    EXPECT_EQ(two.buffNum, 1);
    EXPECT_EQ(PlayerAttributeUtils::getTacticsInfo(3).buffNum, 0);
    // The record is the trainer screens' tactic record too.
    TrainerSkillDetail detail = PlayerAttributeUtils::getTacticsInfo(3);
    // Dropping the tables before the name is read shows that the record keeps its own text.
    PlayerAttributeUtils::destoryPlist();
    EXPECT_EQ(detail.name, "紧逼");
}

// Innate tactics are listed first and packed without gaps, but each level is taken by the tactic's
// key number, not by its place in the list. Trainer 20101 has tactic2 and tactic3, so the levels
// come from sk[1] = 8 and sk[2] = 9, and sk[0] = 7 must not appear. Learned tactics from the card
// follow.
TEST_F(TrainerTablesTest, TrainerTacticsInnateThenLearned) {
    MSG_CARDINFO_RESPONSE card;
    card.modelId = 20101;
    card.sk[0] = 7;
    card.sk[1] = 8;
    card.sk[2] = 9;
    card.arrTacticId[1] = 9;
    card.arrTacticLv[1] = 4;
    TrainerSkillInfo info = PlayerAttributeUtils::getTrainerSkillInfo(20101, &card);
    ASSERT_EQ(info.iNum, 3);
    EXPECT_EQ(info.iInnateNum, 2);
    // A slot of -1 marks an innate tactic. A learned one carries its place on the card counted
    // from one, so index 1 of arrTacticId becomes slot 2.
    struct Row {
        int id, level, slot;
    } rows[] = {{2, 8, -1}, {3, 9, -1}, {9, 4, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info.arrTactics[i].id, rows[i].id) << i;
        EXPECT_EQ(info.arrTactics[i].level, rows[i].level) << i;
        EXPECT_EQ(info.arrTactics[i].slot, rows[i].slot) << i;
    }
    // Without a card the innate tactics are still listed from the table, with level 0 and nothing
    // learned.
    TrainerSkillInfo bare = PlayerAttributeUtils::getTrainerSkillInfo(20101, nullptr);
    EXPECT_EQ(bare.iNum, 2);
    EXPECT_EQ(bare.arrTactics[0].level, 0);
}

// Even steps from 2 to 10 select strength1 to strength5, each a pair of position and value. The
// previous position is that of the pair before, but its value is filled in only when the position
// changes. Step 4 stays on position 3, so preValue is 0; step 6 moves from 3 to 1 and reports 35.
// Step 2 has no predecessor and repeats its own position. The odd step 3 and step 12, past the
// last pair, give an empty record.
TEST_F(TrainerTablesTest, StrengthenSteps) {
    struct Row {
        int step;
        int now, value, pre, preValue;
        const char* nowName;
        const char* preName;
    } rows[] = {
        {2, 3, 20, 3, 0, "小前", "小前"},  {4, 3, 35, 3, 0, "小前", "小前"}, {6, 1, 40, 3, 35, "控卫", "小前"},
        {8, 5, 60, 1, 40, "中锋", "控卫"}, {10, 5, 80, 5, 0, "中锋", "中锋"}, {3, 0, 0, 0, 0, "", ""},
        {12, 0, 0, 0, 0, "", ""},
    };
    for (const Row& r : rows) {
        TrainerStrengthADD s = PlayerAttributeUtils::getTrainerStrengthAddByModelId(20100, r.step);
        EXPECT_EQ(s.arrNow[0], r.now) << r.step;
        EXPECT_EQ(s.iValue, r.value) << r.step;
        EXPECT_EQ(s.arrPre[0], r.pre) << r.step;
        EXPECT_EQ(s.iPreValue, r.preValue) << r.step;
        EXPECT_EQ(s.sNowPosName, r.nowName) << r.step;
        EXPECT_EQ(s.sPrePosName, r.preName) << r.step;
    }
    EXPECT_EQ(PlayerAttributeUtils::getTrainerNameByModelId(20100), "教练甲");
    EXPECT_EQ(PlayerAttributeUtils::getTrainerQualityByModelId(20100), 3);
}

// Covers both directions: building a screen view from two kinds of record, and building a new
// career record from a card. The position is in neither source record; it is p_pos of the model,
// which is why PlayerModel is written first.
TEST_F(TablesTest, CareerPlayerViewAndNewRecord) {
    writeTable("PlayerModel.plist", D({{"3002", D({{"p_pos", N(2)}, {"type", N(255)}})}}));
    MSG_CAREERPLAYER_INFO career;
    career.cardId = 900;
    career.modelId = 3002;
    career.color = 4;
    career.iLevel = 33;
    // A fraction is used on purpose of the comparison below: the view's experience is an integer
    // and expects 1234, so the value is cut off and not rounded up to 1235.
    career.exp = 1234.9;
    career.sName = "生涯";
    career.sLook = "{1,2,3,4,5,6,7,8,9,10,11,1005,23}";
    MSG_GAMECARD_INFO matchCard;
    matchCard.cardId = 902;
    matchCard.modelId = 3002;
    matchCard.color = 6;
    matchCard.iLevel = 50;
    matchCard.sName = "客场";
    matchCard.sLook = "{1,1,1,1,1,1,1,1,1,1,7,2002,11}";
    // These three become the free attack, defence and assist points of the view, in that order.
    matchCard.iGameValue3 = 4;
    matchCard.iGameValue4 = 5;
    matchCard.iGameValue5 = 6;

    // The career record carries the experience; a match card carries the
    // free points instead. The look text gives 11 look numbers, team and number.
    struct Row {
        const char* from;
        CareerPlayerInfo view;
        int cardId, color, level, exp, pos, look0, look10, teamId, number;
        int freeAtt, freeDef, freeAss;
        const char* name;
    } rows[] = {
        {"career record", PlayerAttributeUtils::getCareerPlayerInfo(&career), 900, 4, 33, 1234, 2, 1, 11, 1005, 23, 0, 0, 0, "生涯"},
        {"match card", PlayerAttributeUtils::getCareerPlayerInfo(&matchCard), 902, 6, 50, 0, 2, 1, 7, 2002, 11, 4, 5, 6, "客场"},
    };
    for (const Row& r : rows) {
        const CareerPlayerInfo& v = r.view;
        EXPECT_EQ(v.iCardId, r.cardId) << r.from;
        EXPECT_EQ(v.iModelId, 3002) << r.from;
        EXPECT_EQ(v.iColor, r.color) << r.from;
        EXPECT_EQ(v.iLevel, r.level) << r.from;
        EXPECT_EQ(v.iExp, r.exp) << r.from;
        EXPECT_EQ(v.iPos, r.pos) << r.from;
        EXPECT_EQ(v.arrLook[0], r.look0) << r.from;
        EXPECT_EQ(v.arrLook[10], r.look10) << r.from;
        EXPECT_EQ(v.iTeamID, r.teamId) << r.from;
        EXPECT_EQ(v.iNumber, r.number) << r.from;
        EXPECT_EQ(v.iFreeatt, r.freeAtt) << r.from;
        EXPECT_EQ(v.iFreedef, r.freeDef) << r.from;
        EXPECT_EQ(v.iFreeass, r.freeAss) << r.from;
        EXPECT_EQ(v.sName, r.name) << r.from;
    }
    // The cast selects the overload, since a bare nullptr would fit both pointer types. A null
    // record gives a view with card id 0 instead of a crash.
    EXPECT_EQ(PlayerAttributeUtils::getCareerPlayerInfo(static_cast<const MSG_CAREERPLAYER_INFO*>(nullptr)).iCardId, 0);
    EXPECT_EQ(PlayerAttributeUtils::getCareerPlayerInfo(static_cast<const MSG_GAMECARD_INFO*>(nullptr)).iCardId, 0);

    // The screens set the free points before a new record is built.
    CareerPlayerInfo info;
    info.iFreeatt = 10;
    info.iFreedef = 20;
    info.iFreeass = 30;
    MSG_CARDINFO_RESPONSE card;
    card.cardId = 901;
    card.modelId = 3002;
    card.color = 5;
    card.iLevel = 40;
    card.exp = 55.5;
    card.iSkNum = 2;
    card.skId[0] = 11;
    card.skId[1] = 12;
    card.sk[0] = 3;
    card.sk[1] = 4;
    card.iStrengthenNum = 6;
    card.tag = 2;
    card.tagId[0] = 7;
    card.tagId[1] = 8;
    // Non-zero so that the closing check can tell a field left out from one that was copied.
    card.bUsed = 3;
    std::unique_ptr<MSG_CAREERPLAYER_INFO> made =
        PlayerAttributeUtils::getCareerPlayerMsg(&card, "新人", "{0,0,0,0,0,0,0,0,0,0,0,1,9}", info);
    // The caller owns the returned record; the test ends on null because the following lines
    // dereference it.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->cardId, 901u);
    EXPECT_EQ(made->modelId, 3002);
    EXPECT_EQ(made->color, 5);
    EXPECT_EQ(made->iLevel, 40);
    EXPECT_DOUBLE_EQ(made->exp, 55.5);
    EXPECT_EQ(made->iSkNum, 2);
    EXPECT_EQ(made->skId[1], 12);
    EXPECT_EQ(made->sk[1], 4);
    EXPECT_EQ(made->iStrengthenNum, 6);
    EXPECT_EQ(made->tag, 2);
    EXPECT_EQ(made->tagId[1], 8);
    EXPECT_EQ(made->iFreeatt, 10);
    EXPECT_EQ(made->iFreedef, 20);
    EXPECT_EQ(made->iFreeass, 30);
    EXPECT_EQ(made->sName, "新人");
    EXPECT_EQ(made->sLook, "{0,0,0,0,0,0,0,0,0,0,0,1,9}");
    EXPECT_EQ(made->bUsed, 0);  // the lineup position is left for the caller
    // Feeds the new record back through the view: the last of the thirteen look numbers, 9, must
    // come out as the shirt number.
    EXPECT_EQ(PlayerAttributeUtils::getCareerPlayerInfo(made.get()).iNumber, 9);
}

}  // namespace
