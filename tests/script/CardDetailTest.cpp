/*
 * Compares card detail panels built from Lua with panels built by the same creators in C++. A
 * snippet leaves its panel in a global, the fixture puts it on stage, and the test compares the
 * card it holds and a dump of its whole scene with the native one. The arguments come from a
 * cached list of one card and from a fixed array of 22 loose values. A second test checks that
 * wrong arguments end in an error naming the creator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../detail/DetailFixture.h"
#include "ScriptFixture.h"
#include "SceneDump.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "public/cards/PlayerCardDetailLayer.h"

namespace {

// Given to both panels of a pair, so their dumps do not differ by the tag alone.
constexpr int kTagScriptPanel = 78;

// The card record as one line, so a script's card reads against the one meant.
std::string fieldsOf(const MSG_CARDINFO_RESPONSE& c) {
    std::ostringstream out;
    // The casts to int matter for char-sized fields, which a stream would otherwise print as
    // characters.
    out << "id=" << c.cardId << " model=" << c.modelId << " colour=" << int(c.color) << " level=" << c.iLevel
        << " exp=" << c.exp << " used=" << int(c.bUsed) << " lock=" << int(c.bLock) << " skills=" << c.iSkNum;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) out << ' ' << c.skId[i] << '/' << int(c.sk[i]);
    out << " tags=" << int(c.tag);
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kTagSlots; ++i) out << ' ' << int(c.tagId[i]);
    out << " trainer=" << c.iModel << " strengthen=" << int(c.iStrengthenNum) << " division=" << int(c.iDivisionUse)
        << " training=" << c.iBuffAdd;
    return out.str();
}

// Every value its own, so a value passed in the wrong place shows.
const int kValues[22] = {4001, 150, 3, 12, 345, 6, 1, 2, 7, 8, 0, 3, 4, 0, 1, 9, 0, 0, 0, 0, 5, 1};
// Writes the 22 values as a Lua argument list and puts the given model in place of index 1:
// looseValues(150) begins with 4001, 150, 3, 12.
std::string looseValues(int model) {
    std::string out;
    for (int i = 0; i < 22; ++i) out += (i ? ", " : "") + std::to_string(i == 1 ? model : kValues[i]);
    return out;
}

// The detail panel's pictures and tables, a cached card list of one card and
// a script runtime with the game's bindings.
class ScriptCardDetailTest : public detailtest::DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        auto cards = std::make_unique<MSG_CARDINFO_LIST>();
        // The only card in the list, which the snippets fetch with getCard(0).
        cards->arrCard.push_back(player(151, 4, 2));
        cards->iNum = 1;
        GameApp::getInstance()->allCardList = std::move(cards);
        start();
        script = std::make_unique<ScriptRuntime>();
    }
    void TearDown() override {
        // The runtime is dropped before the base class takes the game's state down, so its
        // collector does not run after that.
        script.reset();
        DetailTest::TearDown();
    }

    // Runs code that leaves a panel in `panel` and puts it on stage.
    PlayerCardDetailLayer* fromScript(const std::string& code) {
        // Gives null when the global does not hold a panel of this type, so callers assert on the
        // result first.
        return dynamic_cast<PlayerCardDetailLayer*>(script->onStage(running(), code, "panel", 0, kTagScriptPanel));
    }

    std::unique_ptr<ScriptRuntime> script;
};

TEST_F(ScriptCardDetailTest, EachCreatorBuildsThePanelTheGameBuildsFromTheSameValues) {
    int careerValues[22];
    std::copy(std::begin(kValues), std::end(kValues), careerValues);
    // The career creators get a model of their own here; the other 21 values stay the same, which
    // keeps the two loose-value rows comparable.
    careerValues[1] = 3001;
    // A copy for the native side, so the expected panel is built from the card's values as they
    // were before any snippet ran. The lambdas hold it by reference, which is fine while they are
    // called inside this test.
    const MSG_CARDINFO_RESPONSE cached = GameApp::getInstance()->allCardList->arrCard[0];
    struct Row {
        const char* name;
        std::string code;
        // A function and not a ready panel, so the native panel is made only when its row is
        // reached, after the script's one.
        std::function<PlayerCardDetailLayer*()> expected;
    };
    const Row rows[] = {
        {"a model and number", "panel = PlayerCardDetailLayer:createByLua(150, 35)",
         [] { return PlayerCardDetailLayer::createByLua(150, 35); }},
        {"a card of a cached list",
         "panel = PlayerCardDetailLayer:createWithCard(GameApp:getInstance().allCardList:getCard(0), false, 1)",
         [&cached] { return PlayerCardDetailLayer::createWithCard(&cached, false, 1); }},
        {"loose values", "panel = PlayerCardDetailLayer:createWithParaByLua(" + looseValues(150) + ")",
         [] { return PlayerCardDetailLayer::createWithParaByLua(kValues); }},
        {"a record", "panel = PlayerCardDetailLayer:createWithMsgByLua(GameApp:getInstance().allCardList:getCard(0), 0)",
         [&cached] { return PlayerCardDetailLayer::createWithMsgByLua(&cached, 0); }},
        {"loose values of the career player",
         "panel = PlayerCardDetailLayer:createCareerWithParaByLua(" + looseValues(3001) +
             ", 10, 20, 30, '新秀', '[1,0,0,2,0,0,0,0,0,0,0,0,9,]')",
         [&careerValues] {
             // The Lua snippet of this row spells out the same three numbers, name and list, so a
             // change to one has to be made in both.
             return PlayerCardDetailLayer::createCareerWithParaByLua(careerValues, 10, 20, 30, "新秀",
                                                                     "[1,0,0,2,0,0,0,0,0,0,0,0,9,]");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerCardDetailLayer* panel = fromScript(row.code);
        ASSERT_NE(panel, nullptr);
        PlayerCardDetailLayer* expected = row.expected();
        ASSERT_NE(expected, nullptr);
        expected->setTag(kTagScriptPanel);
        ASSERT_NE(panel->getCard(), nullptr);
        // The fields are compared before the scene because a wrong value is easier to read in one
        // line than in a dump.
        EXPECT_EQ(fieldsOf(*panel->getCard()), fieldsOf(*expected->getCard()));
        // The dump covers what the fields cannot show, such as arguments that alter the panel but
        // not its card.
        EXPECT_EQ(host::dumpScene(panel), host::dumpScene(expected));
    }
    // The loose values land in their own fields.
    PlayerCardDetailLayer* panel = fromScript("panel = PlayerCardDetailLayer:createWithParaByLua(" + looseValues(150) + ")");
    ASSERT_NE(panel, nullptr);
    // Unlike the pairs above, this holds the fields against fixed text, so a mix-up common to both
    // sides shows too. Index 7 is the skill count, 8 to 10 are the skill ids and 11 to 13 the
    // numbers printed after them, hence 7/3 8/4 0/0. Index 14 is the tag count, 15 to 18 the tags,
    // 19 the trainer, 20 the strengthening and 21 the division. Training is not among the values
    // and stays 0.
    EXPECT_EQ(fieldsOf(*panel->getCard()),
              "id=4001 model=150 colour=3 level=12 exp=345 used=6 lock=1 skills=2 7/3 8/4 0/0 tags=1 9 0 0 0 "
              "trainer=0 strengthen=5 division=1 training=0");
}

TEST_F(ScriptCardDetailTest, WrongArgumentsNameTheCreatorAndLeaveTheRuntimeUsable) {
    // Four of the calls pass too few arguments; the createWithMsgByLua row has the right number
    // but gives a plain number where a record belongs.
    const struct {
        const char* code;
        const char* creator;
    } rows[] = {
        {"PlayerCardDetailLayer:createByLua(150)", "createByLua"},
        {"PlayerCardDetailLayer:createWithParaByLua(1, 2, 3)", "createWithParaByLua"},
        {"PlayerCardDetailLayer:createCareerWithParaByLua(1, 2, 3, 'a', 'b')", "createCareerWithParaByLua"},
        {"PlayerCardDetailLayer:createWithMsgByLua(5, 0)", "createWithMsgByLua"},
        {"PlayerCardDetailLayer:createWithCard(nil, false)", "createWithCard"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_FALSE(script->run(std::string("x = ") + row.code));
        EXPECT_NE(script->error.find(std::string("error in function '") + row.creator + "'."), std::string::npos)
            << script->error;
    }
    // Run in the same runtime after five failed calls, so it shows that a refused call leaves
    // nothing behind that stops later code.
    EXPECT_TRUE(script->run("after = 1"));
}

}  // namespace
