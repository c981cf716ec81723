/*
 * Tests the line-up rules on LineupModel alone, with no scene and no server. setPositions puts the
 * cached card list in a known state and takes it as saved; a test then edits through resetLineup
 * (one card into one slot) or doChoseCard (a picker's whole choice) and checks the positions, the
 * answer of saveLineup or close, or the frame to send. Edits live twice, as bUsed in the shared
 * card list and as slot-to-card dictionaries in the model, and the two have to agree. Expected
 * line-ups are vectors that give each card's position by its place.
 */
#include <vector>

#include "../formulas/TableFixture.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "team/LineupModel.h"

namespace {

// Ten cards over small tables: card i is model 101 + i. Its positions and
// "sameid" come from kModels; colour c earns c x 100, and the club level 1
// caps the salary at 2000.
struct ModelRow {
    int primary;
    int secondary;
    int same;
};
// Rows 0 and 9 (models 101 and 110) are one player. Rows 1 and 3 play 2 and 4 in opposite order,
// so those two cards can swap; a second position of 0 matches no slot.
const ModelRow kModels[] = {{1, 2, 1}, {2, 4, 2}, {3, 0, 3}, {4, 2, 4}, {5, 0, 5},
                            {1, 0, 6}, {2, 0, 7}, {3, 0, 8}, {4, 0, 9}, {5, 0, 1}};
constexpr int kCards = 10;
// Cards 0-4 start at 1-5, card 5 at 6, card 6 at 7.
const std::vector<int> kStart = {1, 2, 3, 4, 5, 6, 7, 0, 0, 0};

// The role and the card list sit in the shared GameApp, so SetUp puts in new ones for each test.
class LineupModelTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        Value::Dictionary models, colours;
        for (int i = 0; i < kCards; ++i) {
            models[std::to_string(101 + i)] =
                D({{"p_pos", N(kModels[i].primary)}, {"s_pos", N(kModels[i].secondary)},
                   {"sameid", N(kModels[i].same)}, {"quality", N(1)}, {"attack_r", N(50)}, {"defense_r", N(50)},
                   {"assist_r", N(50)}, {"type", N(1)}});
        }
        for (int c = 1; c <= 7; ++c) {
            colours[std::to_string(c)] = D({{"attack_Max", N(1000)}, {"defense_Max", N(1000)},
                                            {"assist_Max", N(1000)}, {"salary", N(c * 100)}});
        }
        writeTable("PlayerModel.plist", Value(models));
        writeTable("PlayerColorProperty.plist", Value(colours));
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        app->roleInfo->iLevel = 1;
        // 32 equal bytes, which the frame test looks for as the key.
        app->setSessionKey(std::string(32, 'k'));
        setPositions(kStart, 3);
    }

    static MSG_CARDINFO_LIST& cards() { return *GameApp::getInstance()->allCardList; }

    // A fresh list in those positions and colour, taken as the saved state.
    void setPositions(const std::vector<int>& positions, int colour) {
        auto list = std::make_unique<MSG_CARDINFO_LIST>();
        for (int i = 0; i < kCards; ++i) {
            MSG_CARDINFO_RESPONSE card;
            card.cardId = uint32_t(500 + i);
            card.modelId = uint16_t(101 + i);
            card.color = uint8_t(colour);
            card.iLevel = 1;
            card.bUsed = uint8_t(positions[size_t(i)]);
            list->arrCard.push_back(card);
        }
        list->iNum = kCards;
        GameApp::getInstance()->allCardList = std::move(list);
        // Reads the list from GameApp, so it has to follow the move above. The edited and the
        // saved dictionaries then agree, and checkChanged() is false.
        model.updateListToTemp();
        model.benchPlaced = 0;
        // Counts the taken bench slots. kStart has 6 and 7, so the count is 2 and the next bench
        // card goes to 8.
        for (int p : positions) model.benchPlaced += p >= 6 && p <= 10 ? 1 : 0;
    }
    static std::vector<int> positions() {
        std::vector<int> out;
        for (const auto& card : cards().arrCard) out.push_back(card.bUsed);
        return out;
    }
    // Every key of both edited dictionaries names a card standing there.
    void expectDictionariesMatchCards() const {
        // This pass finds a key with the wrong card but not a placed card that has no key; the
        // count below finds that one. kStart has 7 placed cards against 7 + 0 keys.
        for (const auto* slots : {&model.mainTemp, &model.streetTemp}) {
            for (const auto& [p, index] : *slots) EXPECT_EQ(cards().arrCard[size_t(index)].bUsed, p) << "key " << p;
        }
        int placed = 0;
        for (const auto& card : cards().arrCard) placed += card.bUsed != 0 ? 1 : 0;
        EXPECT_EQ(size_t(placed), model.mainTemp.size() + model.streetTemp.size());
    }

    LineupModel model;
};

TEST_F(LineupModelTest, PlacingACardSwapsOrDropsTheDisplacedStarterAndFillsTheBenchFrom6) {
    struct Case {
        const char* name;
        int position;
        int card;
        std::vector<int> after;
    };
    // It is the displaced starter whose positions matter: card 0 plays 1 and 2 and still goes to
    // 4. Card 3 plays 4 and 2, so it can take slot 2 from card 1 but not slot 1 from card 0. For a
    // card from outside the exact bench slot does not count: asked for 10, card 8 lands in 8.
    const Case cases[] = {
        {"slot 2 to 4: the displaced card plays 2, so they swap", 4, 1, {1, 4, 3, 2, 5, 6, 7, 0, 0, 0}},
        {"slot 1 to 4: the displaced card cannot play 1 and leaves; 1 stays empty", 4, 0, {4, 2, 3, 0, 5, 6, 7, 0, 0, 0}},
        {"a card from outside takes the starter's place; he leaves", 3, 7, {1, 2, 0, 4, 5, 6, 7, 3, 0, 0}},
        {"a bench card into a starter slot sends the starter to exactly that bench slot", 1, 5,
         {6, 2, 3, 4, 5, 1, 7, 0, 0, 0}},
        {"the same from bench 7", 2, 6, {1, 7, 3, 4, 5, 6, 2, 0, 0, 0}},
        {"a bench placement takes the next free bench slot", 10, 8, {1, 2, 3, 4, 5, 6, 7, 0, 8, 0}},
        {"a camp slot", 12, 9, {1, 2, 3, 4, 5, 6, 7, 0, 0, 12}},
        {"a card back into its own slot stays", 3, 2, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPositions(kStart, 3);
        model.resetLineup(c.position, c.card);
        EXPECT_EQ(positions(), c.after);
        expectDictionariesMatchCards();
    }
}

TEST_F(LineupModelTest, ThePickersChoiceReplacesTheModesSlotsInTheOrderChosen) {
    struct Case {
        const char* name;
        std::vector<int> start;
        int mode;
        std::vector<int> chosen;
        std::vector<int> after;
    };
    const std::vector<int> camp = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};
    // A mode clears its own slots and fills them from the lowest in the order chosen: bench {8, 6}
    // puts card 8 at 6 and card 6 at 7, and card 5 leaves. Camp mode covers 11-13, so card 9 keeps
    // 14. The substitute mode covers 14, and card 7 gives up 11 when it moves there.
    const Case cases[] = {
        {"bench: outside card first, then one kept", kStart, LineupModel::kModeBench, {8, 6}, {1, 2, 3, 4, 5, 0, 7, 0, 6, 0}},
        {"bench emptied", kStart, LineupModel::kModeBench, {}, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
        {"bench unchanged keeps every slot", kStart, LineupModel::kModeBench, {5, 6}, kStart},
        {"camp starters", kStart, LineupModel::kModeCamp, {9, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 12, 13, 11}},
        {"camp starters from a partial camp", camp, LineupModel::kModeCamp, {8}, {1, 2, 3, 4, 5, 6, 7, 0, 11, 14}},
        {"camp substitute replaced", camp, LineupModel::kModeCampSubstitute, {7}, {1, 2, 3, 4, 5, 6, 7, 14, 12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPositions(c.start, 3);
        model.doChoseCard(c.mode, c.chosen);
        EXPECT_EQ(positions(), c.after);
        expectDictionariesMatchCards();
    }
}

TEST_F(LineupModelTest, ChangeChecksCompareTheEditedDictionariesWithTheSavedOnes) {
    EXPECT_FALSE(LineupModel().checkChanged());  // no dictionaries yet
    EXPECT_FALSE(model.checkChanged());
    EXPECT_FALSE(model.checkStreetChanged());

    model.resetLineup(4, 1);  // a swap
    EXPECT_TRUE(model.checkChanged());
    EXPECT_FALSE(model.checkStreetChanged());
    // Writes the saved state back into the cards and the edited dictionaries, undoing the swap.
    model.updateTempTolist();  // restore
    EXPECT_EQ(positions(), kStart);
    EXPECT_FALSE(model.checkChanged());

    model.resetLineup(11, 8);
    EXPECT_FALSE(model.checkChanged());
    EXPECT_TRUE(model.checkStreetChanged());

    // Card 0 leaves slot 1 and a bench card comes in: same count, and the
    // missing key 1 is not card 0 standing there.
    setPositions(kStart, 3);
    // Both dictionaries keep 7 entries, so their sizes tell nothing. The saved value under key 1
    // is 0, card 0's index, and a missing key read through operator[] would give 0 as well; the
    // check has to notice that the key is gone.
    model.mainTemp.erase(1);
    model.mainTemp[8] = 9;
    EXPECT_TRUE(model.checkChanged());
}

TEST_F(LineupModelTest, SaveChecksStopAtTheFirstFailureWithItsToast) {
    using Save = LineupModel::Save;
    struct Case {
        const char* name;
        std::vector<int> start;
        int colour;
        void (*edit)(LineupModel&);
        bool script;
        Save::Kind kind;
        const char* text;
    };
    const auto none = [](LineupModel&) {};
    // At colour 2 seven cards earn 1400 and eight 1600, both below the cap of 2000, so those cases
    // reach the other checks.
    const Case cases[] = {
        {"unchanged", kStart, 2, none, false, Save::kToast, "保存成功"},
        {"unchanged in script mode is uploaded", kStart, 2, none, true, Save::kUpload, ""},
        {"five starters and an empty bench", {1, 2, 3, 4, 5, 6, 7, 0, 0, 0}, 2,
         [](LineupModel& m) { m.doChoseCard(LineupModel::kModeBench, {}); }, false, Save::kSend, ""},
        {"four starters", kStart, 2, [](LineupModel& m) { m.resetLineup(4, 0); }, false, Save::kToast,
         "阵容有空位，无法保存阵容！"},
        {"a card at 7 but none at 6", kStart, 2,
         [](LineupModel& m) {
             // The picker fills the bench from 6, so the hole is made by hand, in the dictionary
             // and on the card, to keep the two in step.
             m.mainTemp.erase(6);
             LineupModel::cardList()->arrCard[5].bUsed = 0;
         },
         false, Save::kToast, "阵容有空位，无法保存阵容！"},
        {"two cards of one player", kStart, 2, [](LineupModel& m) { m.resetLineup(6, 9); }, false, Save::kToast,
         "阵容中有同名球员，无法保存阵容！"},
        {"a camp of two", kStart, 2, [](LineupModel& m) { m.doChoseCard(LineupModel::kModeCamp, {7, 8}); }, false,
         Save::kToast, "集训营主力阵容有空位，无法保存阵容！"},
        {"a camp with a gap", kStart, 2,
         [](LineupModel& m) {
             m.doChoseCard(LineupModel::kModeCamp, {7, 8});
             // Leaves 13 empty with 14 taken, which gives another toast than the camp of two.
             m.resetLineup(14, 9);
         },
         false, Save::kToast, "集训营阵容有空位，无法保存阵容！"},
        {"a whole camp", kStart, 2,
         [](LineupModel& m) {
             m.doChoseCard(LineupModel::kModeCamp, {7, 8});
             // Slots 11-13 are enough; 14 may stay empty. Card 9 is the same player as starter 0,
             // but that check does not cross between the five-a-side and the camp.
             m.resetLineup(13, 9);
         },
         false, Save::kSend, ""},
        // Seven cards of colour 3 earn 2100 against a cap of 2000.
        {"above the cap", kStart, 3, [](LineupModel& m) { m.resetLineup(11, 8); }, false, Save::kToast,
         "工资总和超出工资帽，无法保存阵容！"},
        {"above the cap from the camp page", kStart, 3,
         [](LineupModel& m) {
             // One camp card leaves 12 and 13 empty too, yet the cap's toast comes back: the cap
             // is checked before the camp's gaps.
             m.resetLineup(11, 8);
             // Sets model.salary to 0, so a save that relied on this field would let the 2100
             // through.
             m.calcSalary(LineupModel::kCampPage);
         },
         false, Save::kToast, "工资总和超出工资帽，无法保存阵容！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPositions(c.start, c.colour);
        c.edit(model);
        const Save save = model.saveLineup(c.script);
        EXPECT_EQ(save.kind, c.kind);
        EXPECT_EQ(save.text, c.text);
    }
}

TEST_F(LineupModelTest, SalaryExactlyAtTheCapSavesAndOneAboveIsRefused) {
    // Five colour-4 starters: 5 x 400 = 2000, the cap.
    setPositions({1, 2, 3, 4, 5, 6, 7, 0, 0, 0}, 4);
    // With the two bench cards the sum would be 7 x 400 = 2800.
    model.doChoseCard(LineupModel::kModeBench, {});
    model.calcSalary(LineupModel::kMainPage);
    EXPECT_EQ(model.salary, 2000);
    EXPECT_EQ(model.salaryCap, 2000);
    EXPECT_EQ(model.saveLineup(false).kind, LineupModel::Save::kSend);
    LineupModel::cardList()->arrCard[0].color = 5;
    // The stored salary has to be worked out again after a colour changes: 2000 - 400 + 500 =
    // 2100.
    model.calcSalary(LineupModel::kMainPage);
    EXPECT_EQ(model.salary, 2100);
    EXPECT_EQ(model.saveLineup(false).text, "工资总和超出工资帽，无法保存阵容！");
    // The camp page shows no salary, but the check still counts the five-a-side.
    model.calcSalary(LineupModel::kCampPage);
    EXPECT_EQ(model.salary, 0);
    EXPECT_EQ(model.saveLineup(false).kind, LineupModel::Save::kToast);
}

TEST_F(LineupModelTest, LeavingAsksByWhatChanged) {
    using Leave = LineupModel::Leave;
    struct Case {
        const char* name;
        int colour;
        void (*edit)(LineupModel&);
        Leave::Kind kind;
        const char* text;
        // Marks which dialog is shown; 0 in the cases that set no tag.
        int tag;
        // True in the cases that offer a save, false in those that only ask whether to leave or
        // show no dialog.
        bool frame;
    };
    const Case cases[] = {
        {"nothing changed", 2, [](LineupModel&) {}, Leave::kNone, "", 0, false},
        {"a starter gap", 2, [](LineupModel& m) { m.resetLineup(4, 0); }, Leave::kDialog, "阵容有空位未保存,是否退出！",
         LineupModel::kTagGapLeave, false},
        {"above the cap", 3, [](LineupModel& m) { m.resetLineup(8, 8); }, Leave::kDialog,
         "工资总和超出工资帽，阵容未保存，是否退出！", LineupModel::kTagSalaryLeave, false},
        // Models 101 and 110 differ but share "sameid".
        {"the same player twice", 2, [](LineupModel& m) { m.resetLineup(8, 9); }, Leave::kDialog,
         "阵容中有同名球员，阵容未保存，是否退出！", 0, false},
        {"a valid change", 2, [](LineupModel& m) { m.resetLineup(4, 1); }, Leave::kDialog, "阵容已经修改，是否保存?",
         LineupModel::kTagSaveMain, true},
        {"a whole camp", 2, [](LineupModel& m) { m.doChoseCard(LineupModel::kModeCamp, {7, 8, 9}); }, Leave::kDialog,
         "集训营阵容已经修改，是否保存?", LineupModel::kTagSaveCamp, true},
        {"a camp with a gap", 2, [](LineupModel& m) { m.doChoseCard(LineupModel::kModeCamp, {7, 8}); },
         Leave::kDialog, "集训营阵容有空位未保存,是否退出！", LineupModel::kTagGapLeave, false},
        {"a camp with one player twice", 2,
         [](LineupModel& m) {
             // Only the camp changed: the emptied bench is taken as saved.
             m.doChoseCard(LineupModel::kModeBench, {});
             m.mainSaved = m.mainTemp;
             m.doChoseCard(LineupModel::kModeCamp, {5, 7, 8});
             // Card 5 is model 101 + 5 = 106. Giving card 8 that model puts one player into slots
             // 11 and 13.
             LineupModel::cardList()->arrCard[8].modelId = 106;
         },
         Leave::kToast, "集训营阵容中有同名球员，无法保存阵容！", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPositions(kStart, c.colour);
        c.edit(model);
        const Leave leave = model.close();
        EXPECT_EQ(leave.kind, c.kind);
        EXPECT_EQ(leave.text, c.text);
        EXPECT_EQ(leave.tag, c.tag);
        EXPECT_EQ(leave.frameAnswers, c.frame);
    }
    // The model still holds the last case's edits, but without a card list there is nothing to ask
    // about.
    GameApp::getInstance()->cleanCardList();
    EXPECT_EQ(model.close().kind, Leave::kNone);
}

TEST_F(LineupModelTest, TheSaveFrameCarriesTheKeyAndFourteenCardIds) {
    model.doChoseCard(LineupModel::kModeCamp, {7, 8, 9});
    // Step 3 sends the same body under the id that the lesson's save uses.
    for (int step : {0, 3}) {
        SCOPED_TRACE(step);
        const auto frame = model.saveFrame(step);
        // Length, id, key and fourteen ids of 4 bytes make 92; the length field counts itself.
        constexpr int kLength = 2 + 2 + 32 + 14 * 4;
        ASSERT_EQ(frame->getLength(), kLength);
        // Hands the written bytes back for reading. Each getBytes takes the next ones, so the
        // reads below follow the frame's order.
        frame->setFrame(frame->getBuffer(), size_t(kLength));
        EXPECT_EQ(frame->getBytes(2), unsigned(kLength));
        EXPECT_EQ(frame->getBytes(2), step == 3 ? 12003u : 42000u);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(frame->getBytes(1), unsigned('k'));
        // Entry p - 1 is the card at position p: 506 stands at 7, 8-10 are empty, 507-509 are the
        // camp at 11-13, and 14 is empty.
        const unsigned ids[] = {500, 501, 502, 503, 504, 505, 506, 0, 0, 0, 507, 508, 509, 0};
        for (unsigned id : ids) EXPECT_EQ(frame->getBytes(4), id);
    }
}

TEST_F(LineupModelTest, RefusalTextsAreBoundedByTheTable) {
    // 21 is the highest code here with a text of its own. 22 and 255 get the general text with the
    // number added, so a reply byte cannot index past the table.
    const std::pair<int, const char*> cases[] = {
        {1, "验证失败:阵容有空位"},
        {6, "捐献给球会副本的球员不能设置上场。"},
        {7, "数据验证错误5v5中有3v3阵容中的球员"},
        {21, "数据验证错误特训中球员不能放入3V3阵容"},
        {22, "数据验证错误22"},
        {255, "数据验证错误255"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(LineupModel::resultText(code), text) << code;
}

}  // namespace
