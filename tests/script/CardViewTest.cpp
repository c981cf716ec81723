/*
 * Checks that the card views scripts create through the PlayerCardItem bindings match what the
 * game's own C++ creators draw. The fixture prepares pictures, a model table, a cached list of one
 * card and a script runtime, and fromScript runs a piece of script and returns the view it staged.
 * A view is compared in two ways: its record as the text made by fieldsOf, and its node tree as a
 * scene dump. Further tests cover opacity, the display type constants scripts see, and the error
 * raised by a call with a missing argument.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "ScriptFixture.h"
#include "SceneDump.h"
#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"

namespace {

// The view built for comparison gets this tag too, so the two scene dumps cannot differ by tag
// alone.
constexpr int kTagScriptCard = 77;

// The card record as one line, so a script's card reads against the one meant.
std::string fieldsOf(const MSG_CARDINFO_RESPONSE& c) {
    // The int() casts make byte-sized fields print as numbers; an unsigned char streamed as it is
    // comes out as a character.
    std::ostringstream out;
    out << "id=" << c.cardId << " model=" << c.modelId << " colour=" << int(c.color) << " level=" << c.iLevel
        << " exp=" << c.exp << " used=" << int(c.bUsed) << " lock=" << int(c.bLock) << " skills=" << c.iSkNum;
    // Goes over all the slots, not just the first iSkNum, so a stray value in a slot that should
    // be empty also shows as a difference.
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) out << ' ' << c.skId[i] << '/' << int(c.sk[i]);
    out << " tags=" << int(c.tag);
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kTagSlots; ++i) out << ' ' << int(c.tagId[i]);
    out << " trainer=" << c.iModel << " strengthen=" << int(c.iStrengthenNum) << " division=" << int(c.iDivisionUse)
        << " training=" << c.iBuffAdd;
    return out.str();
}

// The record expected when a script gives only a model and a colour: level 1, with the fields not
// set here left as the record's constructor makes them.
MSG_CARDINFO_RESPONSE plainCard(int model, int colour) {
    MSG_CARDINFO_RESPONSE c;
    c.modelId = uint16_t(model);
    c.color = uint8_t(colour);
    c.iLevel = 1;
    c.iBuffAdd = 0;
    return c;
}

// Every value its own, so a value passed in the wrong place shows.
MSG_CARDINFO_RESPONSE looseCard(int model) {
    MSG_CARDINFO_RESPONSE c;
    c.cardId = 4001;
    c.modelId = uint16_t(model);
    c.color = 3;
    c.iLevel = 12;
    c.exp = 345;
    c.bUsed = 6;
    c.bLock = 1;
    c.iSkNum = 2;
    c.skId[0] = 7;
    c.skId[1] = 8;
    c.sk[0] = 3;
    c.sk[1] = 4;
    c.tag = 1;
    c.tagId[0] = 9;
    c.iStrengthenNum = 5;
    c.iDivisionUse = 1;
    c.iBuffAdd = 0;
    return c;
}
// The same card as a script passes it.
std::string looseValues(int model) {
    // The order is that of fieldsOf: card id, model, colour, level, exp, used, lock and skill
    // count 2, then skill ids 7, 8, 0, skill values 3, 4, 0, tag 1, the tag ids starting with 9,
    // trainer 0, strengthen 5 and division 1. iBuffAdd is not among them, so looseCard holds 0
    // there. A value changed in looseCard has to change here as well.
    return "4001, " + std::to_string(model) + ", 3, 12, 345, 6, 1, 2, 7, 8, 0, 3, 4, 0, 1, 9, 0, 0, 0, 0, 5, 1";
}

// The card faces of a plain and a career model, a cached card list of one
// card, and a script runtime with the game's bindings.
class ScriptCardViewTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* name : {"card_bg_3.png", "card_player_1.png", "card_top_3.png", "pos_bg.png", "scard_bg_3.png",
                                 "scard_player_1.png", "mcard_bg_3.png", "mcard_player_1.png", "mcard_top.png"})
            addPicture(name);
        addTable("PlayerModel.plist",
                 {{"100", "<key>name</key><string>甲</string><key>resid</key><integer>100</integer>"
                          "<key>p_pos</key><integer>1</integer><key>quality</key><integer>3</integer>"},
                  {"3001", "<key>name</key><string>生涯</string><key>type</key><integer>255</integer>"
                           "<key>p_pos</key><integer>3</integer>"}});
        auto cards = std::make_unique<MSG_CARDINFO_LIST>();
        cards->arrCard.push_back(looseCard(100));
        // The count is a field of its own, so it has to be kept equal to the size of arrCard by
        // hand.
        cards->iNum = 1;
        // The application owns the list from here on; scripts only borrow it through allCardList.
        GameApp::getInstance()->allCardList = std::move(cards);
        start();
        script = std::make_unique<ScriptRuntime>();
    }
    void TearDown() override {
        // The runtime ends first, so the references its handles hold on views are given back
        // before the base class takes the stage down.
        script.reset();
        ScreenTest::TearDown();
    }

    // Runs code that leaves a view in `card` and puts it on stage.
    PlayerCardItem* fromScript(const std::string& code) {
        // Gives null both when no view was made and when it is of another class, so callers assert
        // on the result before using it.
        return dynamic_cast<PlayerCardItem*>(script->onStage(running(), code, "card", 0, kTagScriptCard));
    }

    std::unique_ptr<ScriptRuntime> script;
};

// Takes each script creator through the same steps: stage the view, check its type and record,
// then build a second view in C++ from the expected record and compare the trees.
TEST_F(ScriptCardViewTest, EachCreatorBuildsTheViewOfTheCardItWasGiven) {
    struct Row {
        const char* name;
        std::string code;
        MSG_CARDINFO_RESPONSE card;  // the record the view must hold
        int type;
        bool career;  // drawn as the career player "新秀" of kLook with free points 10, 20, 30
    };
    const std::string kLook = "[1,0,0,2,0,0,0,0,0,0,0,0,9,]";
    const Row rows[] = {
        {"a model and colour", "card = PlayerCardItem:createByLua(100, 3, PLAYERITEM_MODEL_CARDBIG)", plainCard(100, 3),
         PlayerCardItem::PLAYERITEM_MODEL_CARDBIG, false},
        {"a card of a cached list",
         "card = PlayerCardItem:createWithInfo(GameApp:getInstance().allCardList:getCard(0), PLAYERITEM_MODEL_CARDSML)",
         looseCard(100), PlayerCardItem::PLAYERITEM_MODEL_CARDSML, false},
        {"loose values",
         "card = PlayerCardItem:createWithParaByLua(" + looseValues(100) + ", PLAYERITEM_MODEL_CARDBIG)",
         looseCard(100), PlayerCardItem::PLAYERITEM_MODEL_CARDBIG, false},
        {"loose values of the career player",
         "card = PlayerCardItem:createCareerWithParaByLua(" + looseValues(3001) + ", 10, 20, 30, '新秀', '" +
             kLook + "', PLAYERITEM_MODEL_CARDMID)",
         looseCard(3001), PlayerCardItem::PLAYERITEM_MODEL_CARDMID, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerCardItem* item = fromScript(row.code);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getType(), row.type);
        EXPECT_EQ(fieldsOf(item->getCard()), fieldsOf(row.card));

        // The same tree as the game's own creators draw for that record.
        PlayerCardItem* expected = nullptr;
        if (row.career) {
            CareerPlayerInfo points;
            // The same 10, 20, 30 the script passes in its career row, in the order attack,
            // defence, assist of the field names.
            points.iFreeatt = 10;
            points.iFreedef = 20;
            points.iFreeass = 30;
            const auto career =
                PlayerAttributeUtils::getCareerPlayerMsg(&row.card, "新秀", kLook, points);
            // The career record is local to this branch and the trees are dumped after it, so the
            // view must have taken what it draws by then.
            expected = PlayerCardItem::createWithCareerInfo(&row.card, career.get(), row.type);
            // Drawn from the career record given, not the application's.
            EXPECT_NE(host::dumpScene(item).find("新秀"), std::string::npos) << host::dumpScene(item);
        } else {
            expected = PlayerCardItem::createWithInfo(&row.card, row.type);
        }
        ASSERT_NE(expected, nullptr);
        expected->setTag(kTagScriptCard);
        EXPECT_EQ(host::dumpScene(item), host::dumpScene(expected));
    }
}

TEST_F(ScriptCardViewTest, OpacityReachesTheCardAndEachOfItsParts) {
    PlayerCardItem* item = fromScript("card = PlayerCardItem:createByLua(100, 3, PLAYERITEM_MODEL_CARDBIG)\n"
                                      "card:setOpt(128)");
    ASSERT_NE(item, nullptr);
    // Without a child the loop below would check nothing and still pass.
    ASSERT_FALSE(item->getChildren().empty());
    EXPECT_EQ(item->getOpacity(), 128);
    for (const engine::Node* child : item->getChildren()) EXPECT_EQ(child->getOpacity(), 128) << child->describe();
}

TEST_F(ScriptCardViewTest, DisplayTypesAreTheCardViewsOwnAndWrongArgumentsNameTheCreator) {
    const std::vector<std::pair<const char*, int>> constants = {
        {"PLAYERITEM_MODEL_SELECTBENCH", 1000}, {"PLAYERITEM_MODEL_SELECTMAIN", 1001},
        {"PLAYERITEM_MODEL_SELECTUP", 2000},    {"PLAYERITEM_MODEL_CARDBIG", 3000},
        {"PLAYERITEM_MODEL_CARDSML", 3001},     {"PLAYERITEM_MODEL_CARDMID", 3002},
        {"PLAYERITEM_MODEL_TRAINERBIG", 3003},  {"PLAYERITEM_MODEL_TRAINERMID", 3004},
        {"PLAYERITEM_MODEL_TRAINERSML", 3005},  {"PLAYERITEM_MODEL_CAREEREFFCARDSML", 3007},
    };
    for (const auto& [name, value] : constants) EXPECT_EQ(script->eval(name).intValue(), value) << name;

    // The display type is left out here. The call must fail with a script error naming the creator
    // instead of building a view of some default type.
    EXPECT_FALSE(script->run("card = PlayerCardItem:createByLua(100, 3)"));
    EXPECT_NE(script->error.find("error in function 'createByLua'."), std::string::npos) << script->error;
    // A failed call must leave the runtime able to run further code.
    EXPECT_TRUE(script->run("after = 1"));
}

}  // namespace
