/*
 * Pins the helpers of GameUtil: splitting and counting text, writing durations, reading the clock,
 * converting charsets, and the energy, title, trainer and storage rules of the game. The text
 * tests need no setup. The others derive from TableFixture, write small tables, set the clock with
 * setClockMs and fill the records of the shared GameApp, from which the helpers take the role, the
 * trainers and the energy state. Title rewards are strings such as "4|10", a type and then its
 * value, and they feed both the energy maximum and the attribute bonuses.
 */
#include <memory>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "net/records/CardRecords.h"
#include "public/toolkit/GameUtil.h"

namespace {

using Pieces = std::vector<std::string>;

// A separator at the start of the remaining text ends the splitting, and the rest becomes one last
// piece. For "a||b" the first cut gives "a", the rest "|b" begins with the separator and is kept
// whole. An empty rest adds no piece, so "a|" gives one piece and "" gives none.
TEST(SplitStringTest, StopsWhereTheRestBeginsWithTheSeparator) {
    struct Row {
        const char* text;
        const char* separator;
        Pieces pieces;
    } rows[] = {
        {"a|b|c", "|", {"a", "b", "c"}},
        {"a||b", "|", {"a", "|b"}},
        {"|a", "|", {"|a"}},
        {"a|", "|", {"a"}},
        {"", "|", {}},
        {"abc", "|", {"abc"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"2|0,10,10,10", "|", {"2", "0,10,10,10"}},
        {"甲,乙", ",", {"甲", "乙"}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GameUtil::splitString(r.text, r.separator), r.pieces) << r.text;
    }
}

// Hits may overlap, since the search resumes one character further on and not behind the whole
// separator: "aaa" holds "aa" at 0 and at 1, which counts 2.
TEST(SplitStringTest, CountsSeparatorsOneCharacterAfterEachHit) {
    EXPECT_EQ(GameUtil::getCharCountByString("a|b|c", "|"), 2);
    EXPECT_EQ(GameUtil::getCharCountByString("aaa", "aa"), 2);
    EXPECT_EQ(GameUtil::getCharCountByString("", "|"), 0);
}

// Smaller units are cut off, not rounded: 3599 seconds are 59 minutes and 59 seconds and show as
// 59 minutes, and 90061 seconds show as one day.
TEST(TimeTextTest, LargestWholeUnit) {
    struct Row {
        int seconds;
        const char* text;
    } rows[] = {{86399, "23小时"}, {3600, "1小时"}, {3599, "59分"}, {60, "1分"}, {59, "59秒"},
                {0, "0秒"},       {86400, "1天"},   {172805, "2天"}, {90061, "1天"}};
    for (const Row& r : rows) {
        EXPECT_EQ(GameUtil::getTimeBySec(r.seconds), r.text) << r.seconds;
    }
}

// Hours do not roll over into days: 90061 = 25 x 3600 + 61 shows 25:01:01. A negative time shows
// as zero.
TEST(TimeTextTest, ClockText) {
    struct Row {
        int seconds;
        const char* text;
    } rows[] = {{90061, "25:01:01"}, {-5, "00:00:00"}, {0, "00:00:00"},
                {59, "00:00:59"},    {3600, "01:00:00"}, {36610, "10:10:10"}};
    for (const Row& r : rows) {
        EXPECT_EQ(GameUtil::getTimeStrBySec(r.seconds), r.text) << r.seconds;
    }
}

class ClockTest : public TableFixture {};

TEST_F(ClockTest, SecondsAndTheMillisecondCounter) {
    setClockMs(1700000000123LL);
    // The 123 milliseconds are dropped, not rounded.
    EXPECT_EQ(GameUtil::getTimes(), 1700000000);
    // The counter is the low 32 bits of the clock read as a signed number, without its sign. For
    // 1700000000123 the remainder by 2^32 is 3487918203, which reads as -807049093 and gives
    // 807049093. The counter therefore does not grow steadily with time.
    struct Row {
        int64_t ms;
        int counter;
    } rows[] = {
        {1234, 1234},
        {2147483647LL, 2147483647},
        {2147483649LL, 2147483647},       // wrapped to -2147483647: its magnitude
        {4294967296LL + 5, 5},            // a full turn of the 32-bit counter
        {1700000000123LL, 807049093},     // today's clock, wrapped
        {2147483648LL, 0},                // lands on the lowest int, which has no magnitude
    };
    for (const Row& r : rows) {
        setClockMs(r.ms);
        EXPECT_EQ(GameUtil::currentTimeInMS(), r.counter) << r.ms;
    }
}

// The result is serverTimeSync plus the local seconds since syncLocalTime: 5000 + (1300 - 1000) =
// 5300. The extra 999 ms do not count.
TEST_F(ClockTest, ServerTimeMovesWithTheLocalClock) {
    GameApp* app = GameApp::getInstance();
    app->serverTimeSync = 5000;
    app->syncLocalTime = 1000;
    setClockMs(1300 * 1000LL + 999);
    EXPECT_EQ(GameUtil::getNowServerTime(), 5300);
}

// The direction comes from the two charset arguments and not from the function's name: here the
// text goes from UTF-8 to GB2312. It is converted in place, and the result is 0 on success and -1
// on failure.
TEST(CharsetTest, ConvertsOrReportsWithoutTouchingTheText) {
    std::string inside = "中文";
    EXPECT_EQ(GameUtil::GBKToUTF8(inside, "utf-8", "gb2312"), 0);
    // Two bytes for each character, where UTF-8 takes three.
    EXPECT_EQ(inside, "\xd6\xd0\xce\xc4");

    struct Row {
        const char* text;
        const char* from;
        const char* to;
    } failures[] = {
        {"\xe2\x82\xac", "utf-8", "gb2312"},           // the euro sign has no GB2312 form
        {"名字\xf0\x9f\x98\x80", "utf-8", "gb2312"},    // nor has an emoji
        {"abc\xe4\xb8", "utf-8", "gb2312"},            // a character cut short
        {"abc", "utf-8", "no-such-charset"},
    };
    for (const Row& r : failures) {
        // A fresh copy for each row, because the call works on the string it is given. Two of the
        // rows begin with text that does convert, so a half-finished result must not reach the
        // caller's string.
        std::string text = r.text;
        EXPECT_EQ(GameUtil::GBKToUTF8(text, r.from, r.to), -1) << r.text;
        EXPECT_EQ(text, r.text);
    }

    // Empty text counts as converted, not as a failure.
    std::string empty;
    EXPECT_EQ(GameUtil::GBKToUTF8(empty, "utf-8", "gb2312"), 0);
    EXPECT_EQ(empty, "");
}

// Energy tests share three titles and an empty role record. Reward type 4 raises the energy
// maximum; title 2 has none of that type, and title 3 has two with a value and one without.
class EnergyTest : public TableFixture {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called by hand.
        TableFixture::SetUp();
        writeTable("TitleModel.plist",
                   D({{"1", D({{"ID", N(1)}, {"rewards1", Value("4|10")}, {"rewards2", Value("2|0,5,5,5")}})},
                      {"2", D({{"ID", N(2)}, {"rewards1", Value("2|0,5,5,5")}})},
                      {"3", D({{"ID", N(3)}, {"rewards1", Value("4|10")}, {"rewards2", Value("4")},
                               {"rewards3", Value("4|7")}})}}));
        app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
    }
    // The cast comes before the multiplication: as an int the product would overflow from 2147484
    // seconds on.
    void at(int seconds) { setClockMs(static_cast<int64_t>(seconds) * 1000); }
    // Points at the shared instance and does not own it; it is null until SetUp has run.
    GameApp* app = nullptr;
};

TEST_F(EnergyTest, MaximumByVipAndTitle) {
    // The rows without a title bonus fit 120 + 5 x vip: 135 at 3 and 270 at 30. Title 3 adds 10 +
    // 7 and skips the reward "4" that has no value, giving 152. Title 99 is not in the table and
    // adds nothing.
    struct Row {
        int vip;
        uint32_t title;
        int max;
    } rows[] = {{3, 0, 135}, {3, 1, 145}, {3, 2, 135}, {3, 3, 152}, {3, 99, 135}, {0, 0, 120}, {30, 0, 270}};
    for (const Row& r : rows) {
        app->roleInfo->iVip = r.vip;
        app->roleInfo->iRoleValue13 = r.title;
        EXPECT_EQ(GameUtil::getMaxEnergy(), r.max) << r.vip << "/" << r.title;
    }
    app->roleInfo->iRoleValue13 = 0xFFFFFFFFu;  // a negative id: no title
    app->roleInfo->iVip = 0;
    EXPECT_EQ(GameUtil::getMaxEnergy(), 120);
}

// The carried seconds and the elapsed ones are added and divided by 300: the quotient is the
// points gained, the remainder is carried on. Two days make 576 points, of which the maximum of
// 120 lets 110 through.
TEST_F(EnergyTest, RegenerationPerFiveMinutes) {
    struct Row {
        int vip;
        int energy, remain, elapsed;
        int energyAfter, remainAfter;
    } rows[] = {
        {0, 10, 100, 1000, 13, 200},            // 1100 s: three points, 200 s carried
        {0, 10, 0, 2 * 86400, 120, 0},          // two days away: capped at the maximum
        {0, 130, 0, 1000, 130, 100},            // above the maximum: kept, only the remainder moves
        {30, 250, 0, 300 * 100, 270, 0},        // a maximum above 255 is held
        {0, 50, 250, -600, 50, 0},              // a clock set back gives nothing and takes nothing
    };
    for (const Row& r : rows) {
        app->roleInfo->iVip = r.vip;
        app->roleInfo->iEnergy = static_cast<decltype(app->roleInfo->iEnergy)>(r.energy);
        app->energyTime = 100000;
        app->energyRemain = r.remain;
        at(100000 + r.elapsed);
        EXPECT_EQ(GameUtil::updateEnergy(), r.energyAfter) << r.elapsed;
        // The stored field is checked as well as the return value, so a field too narrow for 270
        // would show here.
        EXPECT_EQ(static_cast<int>(app->roleInfo->iEnergy), r.energyAfter) << r.elapsed;
        EXPECT_EQ(app->energyRemain, r.remainAfter) << r.elapsed;
        // The time stamp moves to the present on every row, even when the clock went back or no
        // point was gained. Otherwise the next call would count the same seconds again.
        EXPECT_EQ(app->energyTime, 100000 + r.elapsed);
    }
}

// 700 seconds are two full steps and 100 seconds over. With no record to hold them the two points
// are lost, while the time stamp and remainder still advance.
TEST_F(EnergyTest, WithoutARoleRecordOnlyTheClockValuesMove) {
    app->cleanRoleInfo();
    app->energyTime = 100;
    app->energyRemain = 0;
    at(800);
    EXPECT_EQ(GameUtil::updateEnergy(), 0);
    EXPECT_EQ(app->energyTime, 800);
    EXPECT_EQ(app->energyRemain, 100);
}

// The role wears title 5. Its rewards of type 2 read "position,attack,defence,assist", where
// position 0 means every position; title 6 serves position 4 alone.
class TitleTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        writeTable("TitleModel.plist",
                   D({{"5", D({{"bagID", N(9)}, {"ID", N(5)}, {"quality", N(3)}, {"Category", N(2)}, {"Type", N(1)},
                               {"showtype", N(4)}, {"name", Value("常胜")}, {"description", Value("说明")},
                               {"requirement", Value("赢")}, {"rewards1", Value("2|0,5,6,7")},
                               {"rewards2", Value("2|3,1,2,3")}, {"rewards3", Value("6|15")}})},
                      {"6", D({{"ID", N(6)}, {"rewards1", Value("2|4,8,8,8")}})}}));
        GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        GameApp::getInstance()->roleInfo->iRoleValue13 = 5;
    }
};

TEST_F(TitleTest, TitleRecords) {
    TitleInfo t = GameUtil::getTitleInfoByID(5);
    EXPECT_EQ(t.bagID, 9);
    EXPECT_EQ(t.ID, 5);
    EXPECT_EQ(t.quality, 3);
    EXPECT_EQ(t.Category, 2);
    EXPECT_EQ(t.Type, 1);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.showtype, 4);
    EXPECT_EQ(t.name, "常胜");
    EXPECT_EQ(t.description, "说明");
    EXPECT_EQ(t.requirement, "赢");
    EXPECT_EQ(t.rewards1, "2|0,5,6,7");
    EXPECT_EQ(t.rewards2, "2|3,1,2,3");
    EXPECT_EQ(t.requirementNow, "");
    EXPECT_EQ(t.rewards3, "6|15");
    // An unknown id is reported by ID -1 and empty texts, so a caller can tell it from a real
    // record.
    TitleInfo none = GameUtil::getTitleInfoByID(77);
    EXPECT_EQ(none.ID, -1);
    EXPECT_EQ(none.name, "");
    // A row handed in is read in place of the table, so id 77 yields a name here although the
    // table has no such title.
    Value given = D({{"ID", N(8)}, {"name", Value("给定")}});
    EXPECT_EQ(GameUtil::getTitleInfoByID(77, &given).name, "给定");
}

TEST_F(TitleTest, RewardsByTypeAndPosition) {
    EXPECT_EQ(GameUtil::getTitleAddByType(6), 15);
    EXPECT_EQ(GameUtil::getTitleAddByType(2), 0);  // the attribute bonus never sums here
    EXPECT_EQ(GameUtil::getTitleAddByType(4), 0);
    // Title -1 stands for the one the role wears, 0 for none and 77 for one the table lacks.
    struct Row {
        int position, title;
        int attack, defence, assist;
    } rows[] = {
        {0, -1, 0, 0, 0},   // the own title serves lineup positions only
        {6, -1, 0, 0, 0},
        {3, -1, 6, 8, 10},  // every position, plus position 3's own bonus
        {2, -1, 5, 6, 7},
        {4, 6, 8, 8, 8},
        {3, 6, 0, 0, 0},
        {0, 5, 5, 6, 7},    // a title by id serves any position its rewards name
        {3, 0, 0, 0, 0},
        {3, 77, 0, 0, 0},
    };
    for (const Row& r : rows) {
        PlayerAttribute a = GameUtil::getPlayerTitleAddByPos(r.position, r.title);
        EXPECT_EQ(a.iAttack, r.attack) << r.position << "/" << r.title;
        EXPECT_EQ(a.iDefence, r.defence) << r.position << "/" << r.title;
        EXPECT_EQ(a.iAssist, r.assist) << r.position << "/" << r.title;
    }
}

// Two strengthenings make one step, and a step's entry reads "{position,percent}". Count 7 is step
// 3: strength3 serves position 1, while position 3 keeps the 35 of strength2, which replaces the
// 20 of strength1 and is not added to it. Count 12 is step 6, for which the row has no entry, and
// gives 0.
TEST_F(TitleTest, TrainerBonusByStrengthenStep) {
    writeTable("Trainer.plist", D({{"20100", D({{"strength1", Value("{3,20}")}, {"strength2", Value("{3,35}")},
                                                {"strength3", Value("{1,40}")}})}}));
    struct Row {
        int position, model, count, value;
    } rows[] = {
        {3, 20100, 1, 0},   {3, 20100, 2, 20}, {1, 20100, 2, 0},  {3, 20100, 5, 35},
        {1, 20100, 7, 40},  {3, 20100, 7, 35}, {2, 20100, 7, 0},  {3, 20100, 12, 0},
        {0, 20100, 7, 0},   {3, -1, 7, 0},  // no trainer list: no coaching trainer
    };
    for (const Row& r : rows) {
        PlayerAttribute a = GameUtil::getPlayerTrainerAddByPos(r.position, r.model, r.count);
        EXPECT_EQ(a.iAttack, r.value) << r.position << "/" << r.count;
        EXPECT_EQ(a.iDefence, r.value) << r.position << "/" << r.count;
        EXPECT_EQ(a.iAssist, r.value) << r.position << "/" << r.count;
    }
    GameApp::getInstance()->trainerList = std::make_unique<MSG_TRAINER_LIST>();
    MSG_CARDINFO_RESPONSE assistant;
    assistant.modelId = 20100;
    assistant.bUsed = 2;
    assistant.iStrengthenNum = 2;
    MSG_CARDINFO_RESPONSE coach = assistant;
    coach.bUsed = 1;
    coach.iStrengthenNum = 7;
    // Model -1 looks for the trainer with bUsed 1. The assistant comes first in the list, so
    // taking the first entry would give 0 for position 1. The count passed as 0 is not used: the
    // coach's own 7 reaches strength3.
    GameApp::getInstance()->trainerList->arrCard = {assistant, coach};
    GameApp::getInstance()->trainerList->iNum = 2;
    EXPECT_EQ(GameUtil::getPlayerTrainerAddByPos(1, -1, 0).iAttack, 40);
}

TEST_F(TitleTest, TaskTeamAndStorageLookups) {
    writeTable("TaskDescription.plist", D({{"3", D({{"des", Value("赢两场")}})}}));
    writeTable("GameThreeTeam.plist", D({{"4", D({{"logo", N(12)}, {"name", Value("街头")}})}}));
    EXPECT_EQ(GameUtil::getTaskDesByID(3), "赢两场");
    EXPECT_EQ(GameUtil::getTaskDesByID(4), "");
    GameUtil::BuffTeamInfo team = GameUtil::getBuffTeamInfoByID(4);
    EXPECT_EQ(team.id, 4);
    EXPECT_EQ(team.logo, 12);
    EXPECT_EQ(team.name, "街头");
    // An unknown team has id 0, unlike an unknown title, whose ID is -1.
    GameUtil::BuffTeamInfo none = GameUtil::getBuffTeamInfoByID(5);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.logo, 0);
    EXPECT_EQ(none.name, "");
    // The rows sit on both sides of each step: 7 and 8, then 9 and 10.
    struct Row {
        int vip, cards;
    } rows[] = {{0, 200}, {7, 200}, {8, 240}, {9, 240}, {10, 300}};
    for (const Row& r : rows) {
        EXPECT_EQ(GameUtil::getCardMaxNumByVip(r.vip), r.cards) << r.vip;
    }
}

}  // namespace
