// The evolution tab: the material pick rule, the preview of items and
// material, the local checks, the request under both ids, the daily
// message, the drop finder and the merge animation's end.
#include "EvolutionFixture.h"

#include "modes/MainGameGuideLayer.h"
#include "net/records/ModeRecords.h"
#include "net/records/CardRecords.h"

namespace evolutiontest {
namespace {

using EvolutionTabTest = EvolutionTest;

// One card of a list built in memory. A nonzero position puts it in the line-up and a nonzero lock
// locks it; both default to 0, so a row names them only when the rule under test looks at them.
struct Listed {
    uint16_t model;
    int colour;
    double exp;
    int position = 0;
    int lock = 0;
};

// Builds the card list the game would otherwise have received from the server. Card ids run from
// kFirstId in list order, so cardId - kFirstId gives back the list index, which the pick test
// relies on.
std::unique_ptr<MSG_CARDINFO_LIST> listOf(const std::vector<Listed>& cards) {
    auto list = std::make_unique<MSG_CARDINFO_LIST>();
    for (size_t i = 0; i < cards.size(); ++i) {
        MSG_CARDINFO_RESPONSE c;
        c.cardId = kFirstId + unsigned(i);
        c.modelId = cards[i].model;
        c.color = uint8_t(cards[i].colour);
        c.iLevel = 1;
        c.exp = cards[i].exp;
        c.bUsed = uint8_t(cards[i].position);
        c.bLock = uint8_t(cards[i].lock);
        list->arrCard.push_back(c);
    }
    // The record keeps its count apart from the vector, so it has to be set once all cards are in.
    list->iNum = uint16_t(list->arrCard.size());
    return list;
}

// Drives a bare PlayerEtLayer without the hub: each row installs a card list, names card 0 as the
// target, lets the tab count its candidates and then reads which one it preselected.
TEST_F(EvolutionTabTest, TheMaterialPickRule) {
    // The target is always card 0 (model 101, colour 2).
    struct Row {
        const char* name;
        std::vector<Listed> others;
        int count;
        // Counted in the whole list, where the target takes index 0, so the first of the others is
        // 1.
        int picked;  // list index, -1 none
    };
    // Wildcards alone are preselected only if the first in list order has the least experience: 10
    // before 50 picks index 1, while 50 before 10 picks nothing. A lone candidate is taken whether
    // it is a copy or a wildcard. Candidates must share the target's colour, so the colour 1 copy
    // gives a count of 0.
    const Row rows[] = {
        {"two wildcards, the first with less experience", {{10001, 2, 10}, {10001, 2, 50}}, 2, 1},
        {"two wildcards, the second with less experience", {{10001, 2, 50}, {10001, 2, 10}}, 2, -1},
        // A copy makes the pick the user's once there is more than one candidate.
        {"a copy and a wildcard", {{10001, 2, 0}, {101, 2, 0}}, 2, -1},
        {"a copy alone", {{101, 2, 0}}, 1, 1},
        {"one wildcard", {{10001, 2, 0}}, 1, 1},
        {"only a lower-colour copy", {{101, 1, 0}}, 0, -1},
        {"locked and line-up cards never count", {{101, 2, 0, 0, 1}, {10001, 2, 0, 3, 0}}, 0, -1},
        {"another player of the colour", {{102, 2, 0}}, 0, -1},
    };
    GameApp* app = GameApp::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Listed> cards = {{101, 2, 0}};
        cards.insert(cards.end(), row.others.begin(), row.others.end());
        // Replacing the list frees the previous row's cards. The tab of that row was emptied of
        // its target and material before this point, so it keeps no pointer into the old list.
        app->allCardList = listOf(cards);
        PlayerEtLayer* tab = PlayerEtLayer::create();
        ASSERT_NE(tab, nullptr);
        tab->setSameNameTarget(app->allCardList->getCard(0));
        // The material is read only after this call, because the counting run is also what
        // preselects a candidate.
        EXPECT_EQ(tab->getSameNameCard(true), row.count);
        const MSG_CARDINFO_RESPONSE* chosen = tab->material();
        // A missing material becomes -1, the same value the rows use for no pick.
        EXPECT_EQ(chosen ? int(chosen->cardId - kFirstId) : -1, row.picked);
        // Done counting, the tab holds neither a target nor a material.
        tab->setSameNameTarget(nullptr);
        EXPECT_EQ(tab->target(), nullptr);
        EXPECT_EQ(tab->material(), nullptr);
        tab->doChosePlay(-1);  // without a target: nothing
        EXPECT_EQ(tab->getChildByTag(PlayerEtLayer::kTagFace), nullptr);
    }
}

// The target slot's picker borrows the tab's own target and material while it marks its cards, so
// both must be empty while it is open and be set again by the choice. The test follows one target
// through preselection, picker, renewed preselection and a material chosen by hand.
TEST_F(EvolutionTabTest, ThePickersMarkingRunLeavesNoTargetOrMaterial) {
    // Two wildcards of the target's colour, the first with less experience: it is preselected.
    cards = {Card{2, 1, 0, 0, 101}, Card{2, 1, 0, 0, 10001}, Card{2, 1, 50, 0, 10001}};
    lists[0] = {{kGradeTwoItem, 9}};
    // The preset record gets id kFirstId because openTab's place defaults to 0, which matches card
    // 0 of the list.
    openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
    ASSERT_NE(etTab(), nullptr);
    ASSERT_NE(etTab()->target(), nullptr);
    ASSERT_NE(etTab()->material(), nullptr);
    EXPECT_EQ(etTab()->material()->cardId, kFirstId + 1);
    // The real picker marks every card it lists through the tab.
    pressTab(PlayerEtLayer::kTagSlot);
    ASSERT_NE(etTab()->getChildByTag(DevelopmentTab::kTagPicker), nullptr);
    EXPECT_EQ(etTab()->target(), nullptr);
    EXPECT_EQ(etTab()->material(), nullptr);
    // Choosing the same target again has to repeat the preselection: the wildcard with 0
    // experience at index 1 comes back without a press on the material button.
    chooseCard(0);
    ASSERT_NE(etTab()->target(), nullptr);
    EXPECT_EQ(etTab()->target()->cardId, kFirstId);
    ASSERT_NE(etTab()->material(), nullptr);
    EXPECT_EQ(etTab()->material()->cardId, kFirstId + 1);
    // The material picker replaces the preselection.
    pressAnywhere(PlayerEtLayer::kTagMaterialButton);
    // The index addresses the full card list, not the candidates alone, so 2 is the second
    // wildcard, the one with 50 experience that the rule would not pick by itself.
    chooseCard(2);
    ASSERT_NE(etTab()->material(), nullptr);
    EXPECT_EQ(etTab()->material()->cardId, kFirstId + 2);
    EXPECT_TRUE(etTab()->materialReady());
    // Candidates owned over materials needed: two wildcards for the one material of colour 2.
    // Choosing one by hand leaves the owned figure at 2.
    EXPECT_EQ(text(etTab()->getChildByTag(PlayerEtLayer::kTagMaterial), PlayerEtLayer::kTagMaterialCount), "2/1");
}

// Each row opens the tab on card 0, reads the item counter and presses the evolve button. A
// shortage must be answered by a toast with no request sent; only the row with five items and a
// copy of the same colour reaches the server.
TEST_F(EvolutionTabTest, ThePreviewAndTheLocalChecks) {
    struct Row {
        const char* name;
        std::vector<Card> cards;  // card 0 the target
        unsigned items;
        std::string itemText;     // "(none)": no item layer
        std::string answer;       // the toast of the evolve button, empty: sent
    };
    // Colour 2 needs five items of grade 2, hence 3/5 and 5/5. In the third row the colour 1 copy
    // does not serve as material. Colour 4 is the top for a quality 1 model, so the last row has
    // no item layer, and the button asks for a material although a copy of the same colour is
    // owned.
    const Row rows[] = {
        {"three of five items", {{2, 1, 0, 0, 101}, {2, 1, 0, 0, 101}}, 3, "3/5", "道具不足!"},
        {"enough items and a copy", {{2, 1, 0, 0, 101}, {2, 1, 0, 0, 101}}, 5, "5/5", ""},
        {"no material", {{2, 1, 0, 0, 101}, {1, 1, 0, 0, 101}}, 5, "5/5", "请选择要使用的同名卡或百搭卡!"},
        {"the top colour", {{4, 1, 0, 0, 101}, {4, 1, 0, 0, 101}}, 5, "(none)", "请选择要使用的同名卡或百搭卡!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cards = row.cards;
        lists[0] = {{kGradeTwoItem, row.items}};
        // Both caches go, so that the tab works from this row's items and cards instead of those
        // of the row before.
        GameApp::getInstance()->cleanPropsList();
        GameApp::getInstance()->cleanCardList();
        // The log of sent requests grows over the rows, so each row compares against its own
        // starting count.
        const size_t before = count(20003);
        openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
        ASSERT_NE(etTab(), nullptr);
        EXPECT_NE(etTab()->getChildByTag(PlayerEtLayer::kTagFace), nullptr) << dump();
        // With no item layer the lookup starts from null, and text() then returns "(none)", the
        // value the top colour row expects.
        EXPECT_EQ(text(etTab()->getChildByTag(PlayerEtLayer::kTagItems), PlayerEtLayer::kTagItemCount), row.itemText);
        pressTab(PlayerEtLayer::kTagEvolve);
        if (row.answer.empty()) {
            EXPECT_EQ(count(20003) - before, 1u);
            settleAll();
        } else {
            EXPECT_TRUE(showsText(row.answer)) << testing::PrintToString(dialogTexts());
            EXPECT_EQ(count(20003) - before, 0u);
        }
    }
    // A wildcard target shows nothing.
    cards = {Card{2, 1, 0, 0, 10001}};
    openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
    EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagFace), nullptr);
    EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagPreview), nullptr);
}

// With no usable candidate the material layer still tells the player about a copy of a lower
// colour.
TEST_F(EvolutionTabTest, NoCandidateNamesTheColourOfALowerCopy) {
    cards = {Card{2, 1, 0, 0, 101}, Card{1, 1, 0, 0, 101}};
    lists[0] = {{kGradeTwoItem, 5}};
    openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
    engine::Node* material = etTab()->getChildByTag(PlayerEtLayer::kTagMaterial);
    ASSERT_NE(material, nullptr);
    // The grey named here is colour 1, the colour of the copy at index 1, not the target's colour
    // 2.
    EXPECT_EQ(text(material, PlayerEtLayer::kTagOwned), "已有:灰色");
    EXPECT_EQ(text(material, PlayerEtLayer::kTagMaterialCount), "0/1");
}

// Covers the local salary check and the bytes of the request, first under 20003 and then under the
// guide's 12005.
TEST_F(EvolutionTabTest, TheRequestFramesAndTheSalaryCheck) {
    GameApp* app = GameApp::getInstance();
    // Colour 1 needs two grade-1 items and a material: the copy at place 1.
    cards = {Card{1, 1, 0, 3, 101}, Card{1, 1, 0, 0, 101}};
    lists[0] = {{kGradeOneItem, 2}};
    struct Row {
        const char* name;
        bool lineup;
        int level;  // the salary cap is level x 100 + 1900
        bool sent;
    };
    // At level 1 the cap is 100 + 1900 = 2000. Twenty colour 1 cards already cost 2000, and
    // raising one to colour 2 adds 100, so 2100 is refused. At level 60 the cap is 7900 and the
    // same line-up passes.
    const Row rows[] = {
        {"no cached line-up: the server checks", false, 1, true},
        {"a line-up over the cap after it", true, 1, false},
        {"a line-up within the cap", true, 60, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app->roleInfo->iLevel = uint8_t(row.level);
        app->cleanLineList();
        app->cleanPropsList();
        if (row.lineup) {
            app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
            for (int i = 0; i < 20; ++i) {
                MSG_CARDINFO_RESPONSE c;
                c.color = 1;
                app->lineList->arrCard.push_back(c);  // 20 x 100 of salary
            }
        }
        app->cleanCardList();
        const size_t before = count(20003);
        openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
        pressTab(PlayerEtLayer::kTagEvolve);
        EXPECT_EQ(count(20003) - before, row.sent ? 1u : 0u);
        if (!row.sent) EXPECT_TRUE(showsText("进化后超出工资帽"));
        if (row.sent) {
            // Target id, then material id, each as four bytes with the high byte first: 0x0384 is
            // 900, card 0, and 0x0385 is 901, the copy. The last request is taken because earlier
            // rows also sent one.
            EXPECT_EQ(moretest::payloadOf(sent(20003).back()), (Bytes{0, 0, 0x03, 0x84, 0, 0, 0x03, 0x85}));
            settleAll();
        }
    }
    // The guide's lesson: under 12005, the target from the picker first.
    app->guideStep = PlayerEtLayer::kGuideStep;
    app->cleanCardList();
    app->cleanLineList();
    app->cleanPropsList();
    // Opened without a preset card, since the lesson has the player choose the target in the
    // picker.
    openTab(PlayerFosterLayer::kTabEvolve);
    pressTab(PlayerEtLayer::kTagEvolve);  // sub-step 0: only the slot reacts
    EXPECT_EQ(count(12005), 0u);
    pressTab(PlayerEtLayer::kTagSlot);
    EXPECT_EQ(etTab()->helpStep(), 1);
    chooseCard(0);
    pressTab(PlayerEtLayer::kTagEvolve);
    ASSERT_EQ(count(12005), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(12005)[0]), (Bytes{0, 0, 0x03, 0x84, 0, 0, 0x03, 0x85}));
    settleAll();
    // The lesson moves on only with the reply, which the fixture frames as 20003 for a 12005
    // request too. The hub's mark has to follow the tab's step.
    EXPECT_EQ(etTab()->helpStep(), 2);
    EXPECT_EQ(hub()->guideMark(), 2);
}

// Two successes in a row with different players. The second must run like the first except for the
// daily message, so whatever records that message has to outlast the first round.
TEST_F(EvolutionTabTest, ASuccessMergesTheFacesAndTheDailyMessageShowsOnce) {
    GameApp* app = GameApp::getInstance();
    // Each target has one copy: 101 at 0 and 1, 102 at 2 and 3.
    cards = {Card{1, 1, 0, 0, 101}, Card{1, 1, 0, 0, 101}, Card{1, 1, 0, 0, 102}, Card{1, 1, 0, 0, 102}};
    // Colour 1 takes two items, so four cover exactly both rounds.
    lists[0] = {{kGradeOneItem, 4}};
    const int money = app->getMoney();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app->cleanCardList();
        // The place doubles as index and id offset: round 1 opens card 2, model 102, whose copy
        // stands at 3.
        openTab(PlayerFosterLayer::kTabEvolve, &cards[size_t(2 * round)], 2 * round);
        ASSERT_TRUE(etTab()->materialReady() && etTab()->itemsReady());
        pressTab(PlayerEtLayer::kTagEvolve);
        settleAll();
        EXPECT_EQ(showsText("首次进化成功，恭喜您获得50钻，请到邮箱领取！"), round == 0);
        // The animation's end: the new face alone, at full opacity; no blocker.
        frames(150);
        // The old face is consumed by the merge and the preview stays as the result. A blocker
        // left behind would show that the animation's end did not run.
        EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagFace), nullptr);
        EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagBlocker), nullptr);
        EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagItems), nullptr);
        EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagMaterial), nullptr);
        ASSERT_NE(etTab()->getChildByTag(PlayerEtLayer::kTagPreview), nullptr);
        EXPECT_EQ(etTab()->getChildByTag(PlayerEtLayer::kTagPreview)->getOpacity(), 255);
        EXPECT_EQ(etTab()->target(), nullptr);
        // The cached card list is out of date after a success, so it is dropped and has to be
        // loaded again.
        EXPECT_EQ(app->allCardList, nullptr);
        // The fixture's reply carries a result byte and a text but no item counts, so the step
        // from 4 to 2 to 0 is the client's own deduction from its cached list.
        EXPECT_EQ(app->propsList->arrTool[0].toolNum, 4 - 2 * (round + 1));
        EXPECT_EQ(app->getMoney(), money - 3000 * (round + 1));  // colour 1: 1 x 1 x 3000
        EXPECT_EQ(tabText(PlayerEtLayer::kTagCost), "");
        // The dialog is closed for the next round.
        if (round == 0) tapDialogOk();
    }
}

// The button of a needed item opens the drop finder, which has to load the progress record before
// it can show its panel.
TEST_F(EvolutionTabTest, TheDropFinderFillsFromTheProgressRecord) {
    cards = {Card{2, 1, 0, 0, 101}};
    lists[0] = {};
    // Without a cached record the finder must ask the server, which makes the single 41001 request
    // below certain.
    GameApp::getInstance()->teamInfo.reset();
    openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
    EXPECT_EQ(text(etTab()->getChildByTag(PlayerEtLayer::kTagItems), PlayerEtLayer::kTagItemCount), "0/5");
    // Item buttons are tagged by item id on top of a base, so the tag alone selects the grade 2
    // item.
    pressAnywhere(PlayerEtLayer::kItemButtonBase + int(kGradeTwoItem));
    settleAll();
    auto* finder = dynamic_cast<MainGameGuideLayer*>(etTab()->getChildByTag(PlayerEtLayer::kTagFinder));
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->iToolId, int(kGradeTwoItem));
    EXPECT_EQ(count(41001), 1u);
    EXPECT_NE(GameApp::getInstance()->teamInfo, nullptr);
    EXPECT_NE(finder->getChildByTag(MainGameGuideLayer::kTagPanel), nullptr);
    EXPECT_EQ(etTab()->getChildByTag(21000), nullptr);
}

// Code 15 only shows its text and the tab stays usable. The other codes are kept by the tab until
// their dialog is confirmed, and that confirmation leads back to the hub.
TEST_F(EvolutionTabTest, RefusalCodes) {
    struct Row {
        unsigned code;
        std::string text;
        bool leaves;
    };
    const Row rows[] = {
        {15, "生涯特训中球员不能使用。", false},
        {16, "数据验证错误16", true},
        {4, "进化失败:进化后球员超过工资帽", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        cards = {Card{1, 1, 0, 0, 101}, Card{1, 1, 0, 0, 101}};
        lists[0] = {{kGradeOneItem, 2}};
        result[20003] = row.code;
        GameApp* app = GameApp::getInstance();
        app->cleanCardList();
        // A row that went home may have left no role data. Level 60 gives a cap of 7900 and the
        // money covers the 3000 of a colour 1 evolution, so the request gets as far as the
        // refusing reply.
        if (!app->roleInfo) {
            app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
            app->roleInfo->iMoney = 100000;
            app->roleInfo->iLevel = 60;
        }
        openTab(PlayerFosterLayer::kTabEvolve, &cards[0]);
        pressTab(PlayerEtLayer::kTagEvolve);
        settleAll();
        EXPECT_TRUE(showsText(row.text)) << testing::PrintToString(dialogTexts());
        // Zero means that no code is waiting for a confirmation, which is how the tab tells a
        // plain message from one that leaves.
        EXPECT_EQ(etTab()->keptErrorCode(), row.leaves ? int(row.code) : 0);
        if (!row.leaves) continue;
        tapDialogOk();
        EXPECT_TRUE(onHub());
        // A refusal that leaves also drops the cards, so the next visit loads them afresh.
        EXPECT_EQ(app->allCardList, nullptr);
    }
}

}  // namespace
}  // namespace evolutiontest
