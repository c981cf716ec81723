/*
 * Runs Lua code against the game's own objects and compares what the script sees with what the C++
 * side holds. The fixture prepares tables, a role record and a career player, then starts a script
 * runtime over them. One test shows that cached records are shared both ways, one that formulas
 * give the same numbers from either language, and one that records read from tables are separate
 * copies. Scripts leave their results in globals, which later eval() calls read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../formulas/PowerFixture.h"
#include "ScriptFixture.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"

namespace {

// The design tables of the formula tests (models 101-107, two tags) plus
// one item, a cached role record and the career player.
class ScriptAppTest : public PowerFixture {
protected:
    void SetUp() override {
        PowerFixture::SetUp();
        // The effects text fills the item's equips from slot 0, so the copy test expects 3 there
        // and 0 in slot 19, far past the four values given.
        writeTable("Tool.plist", D({{"10500", D({{"id", N(10500)}, {"type", N(12)}, {"name", Value("护腕")},
                                                 {"effects", Value("{3,5,7,9}")}})}}));
        auto role = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        // Starting values for the arithmetic of the first test: 500 - 200 leaves 300 money and 20
        // + 5 gives 25 diamonds.
        role->iMoney = 500;
        role->iDiamond = 20;
        role->iLevel = 12;
        app()->roleInfo = std::move(role);
        app()->careerPlayerInfo = careerRecord();
        script = std::make_unique<ScriptRuntime>();
    }
    void TearDown() override {
        // The runtime goes first, so its last collection runs while the game's objects are still
        // there.
        script.reset();
        PowerFixture::TearDown();
    }

    // The assertion returns from this helper only; the calling test goes on to its own checks
    // after a script error.
    void run(const std::string& code) { ASSERT_TRUE(script->run(code)) << script->error; }
    static GameApp* app() { return GameApp::getInstance(); }

    std::unique_ptr<ScriptRuntime> script;
};

TEST_F(ScriptAppTest, ValuesAndCachedRecordsAreSharedWithTheGame) {
    // Names without local are globals and outlast the chunk, which is how eval() can reach them
    // afterwards; the local app is gone when the run ends.
    run("local app = GameApp:getInstance()\n"
        "money = app:getMoney()\n"
        "app:chgMoney(-200)\n"
        "app:chgDiamond(5)\n"
        "level = app:getLv()\n"
        "app:setIntValue(14, 3)\n"
        "app:setIntValue(25, 200)\n"
        "selector = app:getInt(25)\n"
        "app.roleInfo.iThreeGameTimes = 4\n"
        "app.roleInfo.arrRedList[10] = 1\n"
        "noCards = app.allCardList\n");
    // Still 500 although the script then spent 200: the number was read before the change and does
    // not follow the record.
    EXPECT_EQ(script->eval("money").intValue(), 500);
    EXPECT_EQ(app()->getMoney(), 300);
    EXPECT_EQ(app()->getDiamond(), 25);
    EXPECT_EQ(script->eval("level").intValue(), 12);
    EXPECT_EQ(app()->storedInt(14), 3);
    EXPECT_EQ(script->eval("selector").intValue(), 200);
    EXPECT_EQ(app()->roleInfo->iThreeGameTimes, 4);
    EXPECT_EQ(app()->roleInfo->arrRedList[10], 1);
    // No card list was cached, and the null pointer arrives in Lua as nil.
    EXPECT_TRUE(script->eval("noCards").isNil());
    // The game's changes are what the script reads next.
    app()->roleInfo->iMoney = 42;
    // The script's own write of 4 and the 42 just set from C++ add up to 46, so both sides work on
    // one record.
    EXPECT_EQ(script->eval("GameApp:getInstance().roleInfo.iThreeGameTimes + GameApp:getInstance():getMoney()")
                  .intValue(),
              46);
}

TEST_F(ScriptAppTest, FormulasGiveTheGamesNumbers) {
    // The expected values come from the same formula called directly, so the comparison tests how
    // arguments and results cross into Lua.
    PlayerAttribute native = PlayerAttributeUtils::getAttributeUtils(103, 3, 70, 3);
    int careerPower = PlayerAttributeUtils::getCareerPower(app()->careerPlayerInfo.get(), 1);
    run("local a = PlayerAttributeUtils:getAttributeUtils(103, 3, 70, 3)\n"
        "attack, defence, assist = a.iAttack, a.iDefence, a.iAssist\n"
        "power = PlayerAttributeUtils:getCareerPower(GameApp:getInstance().careerPlayerInfo, 1)\n"
        "same = PlayerAttributeUtils:comparePlayerSame(103, 103)\n"
        "quality = PlayerAttributeUtils:sharePlist(PLIST_MODEL):objectForKey('103'):valueForKey('quality')\n"
        "local tag = PlayerAttributeUtils:getPlayerTagById(1)\n"
        "tagText = tag.tagId .. ',' .. tag.att_add .. ',' .. tag.def_add .. ',' .. tag.ass_add\n");
    EXPECT_EQ(script->eval("attack").intValue(), native.iAttack);
    EXPECT_EQ(script->eval("defence").intValue(), native.iDefence);
    EXPECT_EQ(script->eval("assist").intValue(), native.iAssist);
    EXPECT_EQ(script->eval("power").intValue(), careerPower);
    // A fixed number beside the comparison, so a change that moved both sides alike would still
    // show.
    EXPECT_EQ(script->eval("power").intValue(), 841);
    EXPECT_EQ(script->eval("same").intValue(), 1);
    // The table value reaches the script as text, not as a number.
    EXPECT_EQ(script->eval("quality").stringValue(), "3");
    EXPECT_EQ(script->eval("tagText").stringValue(), "1,8,4,3");
}

TEST_F(ScriptAppTest, TableRecordsAreTheScriptsOwnCopies) {
    // The script changes its copy and then fetches the record again; the second fetch must still
    // hold the table's values. The variable again stays global because the range check further
    // down indexes it in a separate run.
    run("local item = PlayerAttributeUtils:getToolInfoById(10500)\n"
        "item.equips[0] = 99\n"
        "item.sName = '改名'\n"
        "last = item.equips[19]\n"
        "again = PlayerAttributeUtils:getToolInfoById(10500)\n"
        "firstAgain, nameAgain, renamed = again.equips[0], again.sName, item.sName\n");
    EXPECT_EQ(script->eval("firstAgain").intValue(), 3);
    EXPECT_EQ(script->eval("nameAgain").stringValue(), "护腕");
    EXPECT_EQ(script->eval("renamed").stringValue(), "改名");
    EXPECT_EQ(script->eval("last").intValue(), 0);
    // The lookup from C++ is untouched by the script's write of 99 as well.
    EXPECT_EQ(PlayerAttributeUtils::getToolInfoById(10500).equips[0], 3);

    // Slot 19 was readable above, so 20 is the first index past the end.
    EXPECT_FALSE(script->run("local x = again.equips[20]"));
    EXPECT_NE(script->error.find("array indexing out of range."), std::string::npos) << script->error;
    // Three refusals, each known by its message: an index out of range, a write to a field the
    // record does not let scripts set, and a call with two arguments too few.
    EXPECT_FALSE(script->run("PlayerAttributeUtils:getPlayerTagById(1).sName = 'x'"));
    EXPECT_NE(script->error.find("cannot assign 'sName'"), std::string::npos) << script->error;
    EXPECT_FALSE(script->run("PlayerAttributeUtils:getAttributeUtils(103, 3)"));
    EXPECT_NE(script->error.find("error in function 'getAttributeUtils'."), std::string::npos) << script->error;
    // Copies left to the collector are freed with the runtime (the leak
    // checker watches this test).
    EXPECT_TRUE(script->run("collectgarbage('collect')"));
}

}  // namespace
