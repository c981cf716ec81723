/*
 * Checks the level rules on their own, then the skills tab that applies them. A press on a slot's
 * plus raises the level and spends a card in the cached list at once, without asking the server;
 * confirm sends the new levels, while undo or leaving puts levels and stock back from a snapshot.
 * Reset and confirm can be refused, and the code decides which cached lists are dropped. The last
 * tests cover two cases of shared state: a cached list swapped under the snapshot, and a replaced
 * skill copied to other lists.
 */
#include "SkillsFixture.h"

#include "public/cards/PlayerSelectOwner.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/SkillDes.h"

namespace skillstest {
namespace {

TEST(SkillRulesTest, CapBySkillQualityStrengtheningAndSlot) {
    struct Row {
        int quality, slot, strengthen, cap;
    };
    // The cap is 7, or 19 for quality 4, and strengthening adds one level. The rows place that
    // step at 3 for slot 0, at 6 for slot 1 and at 9 for slot 2: quality 5 at strengthening 3
    // gives 8 in slot 0 but still 7 in slot 1.
    const Row rows[] = {
        {2, 0, 0, 7},  {3, 2, 0, 7},  {4, 0, 0, 19}, {5, 0, 0, 7},  {6, 1, 0, 7},
        {5, 0, 3, 8},  {5, 1, 3, 7},  {5, 1, 6, 8},  {5, 2, 8, 7},  {4, 2, 9, 20},
        {2, 2, 12, 8}, {4, 0, 2, 19},
    };
    for (const Row& r : rows) {
        SkillDes des;
        des.iQuailtyBase = r.quality;
        EXPECT_EQ(PlayerSkillLayer::skillCap(des, r.slot, r.strengthen), r.cap)
            << "quality " << r.quality << " slot " << r.slot << " strengthening " << r.strengthen;
    }
}

TEST(SkillRulesTest, AdvanceLevelsAsThePickerAnswers) {
    // The levels 6-14 at which the next raise is an advance, by quality.
    const std::map<int, std::vector<int>> advances = {{3, {}}, {4, {7, 10, 13}}, {5, {10, 13}}, {6, {13}}, {7, {}}};
    // The tab and the picker are held to one table, so a change to the advance levels has to show
    // in both answers.
    PlayerSelectOwner picker;
    for (const auto& [quality, levels] : advances) {
        SkillDes des;
        des.iQuailtyBase = quality;
        for (int level = 6; level <= 14; ++level) {
            const int expected = std::count(levels.begin(), levels.end(), level) ? 1 : 0;
            EXPECT_EQ(PlayerSkillLayer::getSkBtnShowType(des, level), expected) << quality << " at " << level;
            EXPECT_EQ(picker.getSkBtnShowType(des, level), expected) << quality << " at " << level;
        }
    }
}

class SkillsTabTest : public SkillsTest {};

TEST_F(SkillsTabTest, TheCardButtonLoadsTheCardsThenPicks) {
    // Without a cached list the button has to ask for the cards, which is the single 20000 request
    // counted below.
    GameApp::getInstance()->cleanCardList();
    openSkills();
    EXPECT_EQ(sent(22000).size(), 1u);
    press(tabButton(PlayerSkillLayer::kTagCardButton));
    EXPECT_EQ(sent(20000).size(), 1u);
    ASSERT_NE(skills()->getChildByTag(PlayerSkillLayer::kTagScreen), nullptr);
    chooseCard(1);
    ASSERT_NE(skills()->card(), nullptr);
    EXPECT_EQ(skills()->card()->cardId, kFirstCard + 1);
    // Three 501 cards in stock against the one that a press costs.
    EXPECT_EQ(slotCount(0), "3/1");
}

TEST_F(SkillsTabTest, PressesThenUndoOrLeaveRestoreAndSendNothing) {
    lists[1] = {{501, 3}};
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving" : "重置");
        // Makes the second round load the list anew, so its starting stock does not depend on what
        // the first round left.
        GameApp::getInstance()->cleanSkillList();
        openSkills(0);
        EXPECT_EQ(potential(), "9/10");
        press(plus(0));
        press(plus(0));
        EXPECT_EQ(skills()->card()->sk[0], 3);
        EXPECT_EQ(stock(), std::vector<unsigned>{1});
        EXPECT_EQ(slotCount(0), "1/1");
        // Potential left is the maximum less the sum of levels: 10 - 3 = 7 after two presses.
        EXPECT_EQ(potential(), "7/10");
        EXPECT_TRUE(tabButton(PlayerSkillLayer::kTagUndo)->isVisible());
        if (leave) {
            pressHub(0);
        } else {
            press(tabButton(PlayerSkillLayer::kTagUndo));
            EXPECT_EQ(skills()->card()->sk[0], 1);
            EXPECT_EQ(slotCount(0), "3/1");
            EXPECT_FALSE(tabButton(PlayerSkillLayer::kTagUndo)->isVisible());
        }
        // Both ways out end here: the two spent cards are back in the cached list.
        EXPECT_EQ(stock(), std::vector<unsigned>{3});
    }
    EXPECT_TRUE(sent(20005).empty());
}

TEST_F(SkillsTabTest, ConfirmSendsThreeLevelsAndKeepsThePresses) {
    // Two entries of the same card. The slot shows their sum, 2 + 1 = 3, while stock() keeps them
    // apart and so shows which one pays.
    lists[1] = {{501, 2}, {501, 1}};
    cacheCards();
    openSkills(0);
    press(tabButton(PlayerSkillLayer::kTagConfirm));
    EXPECT_TRUE(sent(20005).empty()) << "nothing pressed";
    EXPECT_EQ(slotCount(0), "3/1");
    press(plus(0));
    press(plus(0));
    EXPECT_EQ(stock(), (std::vector<unsigned>{0, 1})) << "the first entry with stock pays";
    EXPECT_EQ(slotCount(0), "1/1");
    press(plus(0));
    EXPECT_EQ(stock(), (std::vector<unsigned>{0, 0}));
    // Level 4 is below the cap of 7 and potential is left, so it is the empty stock that disables
    // the button.
    EXPECT_FALSE(enabled(plus(0)));
    press(tabButton(PlayerSkillLayer::kTagConfirm));
    ASSERT_EQ(sent(20005).size(), 1u);
    // Card 900 is 0x0384, then one byte for each slot. The bytes are the levels reached, not the
    // presses made: 1 + 3 = 4, and 0 for the two empty slots.
    EXPECT_EQ(lastPayload(20005), (Bytes{0, 0, 0x03, 0x84, 4, 0, 0}));
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr) << "the picker reloads the cards";
    // Confirmed presses stay spent when the tab is left.
    pressHub(0);
    EXPECT_EQ(stock(), (std::vector<unsigned>{0, 0}));
}

TEST_F(SkillsTabTest, PotentialAndAnAdvance) {
    // A quality-4 skill at level 7 advances with the card of level 8 and
    // raises the potential by 3.
    skillCards[0] = SkillCard{{{7, 7}, {1, 2}}};
    // 702 is the second card in skill 7's list and the only one of that skill in stock, so the
    // press on slot 0 can be paid by nothing else.
    lists[1] = {{702, 1}, {501, 5}};
    openSkills(0);
    EXPECT_EQ(potential(), "1/10");
    press(plus(0));
    EXPECT_EQ(skills()->card()->sk[0], 8);
    // The maximum grew to 10 + 3 = 13 and the levels add up to 8 + 2 = 10, which leaves 3.
    EXPECT_EQ(potential(), "3/13");
    press(plus(1));
    press(plus(1));
    press(plus(1));
    EXPECT_EQ(potential(), "0/13");
    // Used-up potential blocks this button, since 8 + 5 = 13. Two 501 cards are left, and level 5
    // is under the cap of 7.
    EXPECT_FALSE(enabled(plus(1)));
    EXPECT_EQ(stock(), (std::vector<unsigned>{0, 2}));
}

TEST_F(SkillsTabTest, ResetNeedsAHundredDiamondsAndLevelsAboveOne) {
    skillCards[0] = SkillCard{{{1, 3}}};
    GameApp::getInstance()->roleInfo->iDiamond = 99;
    openSkills(0);
    press(tabButton(PlayerSkillLayer::kTagReset));
    EXPECT_TRUE(showsText("钻石不足!"));
    EXPECT_TRUE(sent(20017).empty());
    GameApp::getInstance()->roleInfo->iDiamond = 150;
    // The toast has to be gone first, or tapDialogOk() could meet it instead of the confirmation.
    waitToasts();
    press(tabButton(PlayerSkillLayer::kTagReset));
    tapDialogOk();
    settleAll();
    ASSERT_EQ(sent(20017).size(), 1u);
    EXPECT_EQ(lastPayload(20017), (Bytes{0, 0, 0x03, 0x84}));
    // 150 - 100. The price is taken with the successful answer, and the levels go back to 1.
    EXPECT_EQ(GameApp::getInstance()->getDiamond(), 50);
    EXPECT_EQ(skills()->card()->sk[0], 1);
    EXPECT_FALSE(enabled(tabButton(PlayerSkillLayer::kTagReset))) << "levels 1, 1, 1";
}

TEST_F(SkillsTabTest, ResetRefusedForADonatedCardStillLetsALaterResetSend) {
    skillCards[0] = SkillCard{{{1, 3}}};
    result[20017] = 4;
    openSkills(0);
    press(tabButton(PlayerSkillLayer::kTagReset));
    tapDialogOk();
    settleAll();
    EXPECT_TRUE(showsText("捐献给球会副本的球员不能使用。"));
    // The first OK confirmed the reset; this one closes the notice. It must not lead home, unlike
    // the refusals in the next test.
    tapDialogOk();
    waitToasts();
    EXPECT_FALSE(onHub()) << "that notice reports to nobody";
    result[20017] = 0;
    press(tabButton(PlayerSkillLayer::kTagReset));
    tapDialogOk();
    settleAll();
    // A second request proves that the refusal left no pending state behind that would block the
    // button.
    EXPECT_EQ(sent(20017).size(), 2u);
    EXPECT_FALSE(onHub());
    EXPECT_EQ(skills()->card()->sk[0], 1);
}

TEST_F(SkillsTabTest, RefusalsShowTheirTextAndLeaveForHomeWithTheStaleLists) {
    struct Row {
        unsigned id, code;
        const char* text;
        bool skillsDropped, cardsDropped;
    };
    // The skill list is dropped when the server reports missing cards, the card list when it
    // rejects the card or the data. For codes 8 and 5 the text ends in the code itself.
    const Row rows[] = {
        {20005, 1, "升级失败,没有对应的资源", true, false},
        {20005, 7, "目标不能是生涯球员", false, true},
        {20005, 8, "数据验证错误8", false, true},
        {20017, 5, "数据验证错误5", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        skillCards[0] = SkillCard{{{1, 3}}};
        // Replaces the whole map, so no code from an earlier row stays in force.
        result = {{row.id, row.code}};
        // Opening the tab loads the skill list again, which row 2 relies on: row 1 dropped it, and
        // row 2 expects it to be there at the end.
        openSkills(0);
        GameApp* app = GameApp::getInstance();
        cacheCards();
        if (row.id == 20005) {
            press(plus(0));
            press(tabButton(PlayerSkillLayer::kTagConfirm));
        } else {
            press(tabButton(PlayerSkillLayer::kTagReset));
            tapDialogOk();
            settleAll();
        }
        EXPECT_TRUE(showsText(row.text));
        // Read before OK is tapped, because OK leaves the tab.
        EXPECT_EQ(skills()->keptErrorCode(), int(row.code));
        tapDialogOk();
        EXPECT_TRUE(onHub());
        EXPECT_EQ(app->skillList == nullptr, row.skillsDropped);
        EXPECT_EQ(app->allCardList == nullptr, row.cardsDropped);
    }
}

TEST_F(SkillsTabTest, WithoutACard) {
    openSkills();
    press(tabButton(PlayerSkillLayer::kTagConfirm));
    EXPECT_TRUE(showsText("请选择需升级技能的卡牌"));
    // With no card there is no snapshot to restore; undo has to cope with that and change nothing.
    press(tabButton(PlayerSkillLayer::kTagUndo));
    EXPECT_FALSE(tabButton(PlayerSkillLayer::kTagReset)->isVisible());
    EXPECT_EQ(potential(), "0/0");
    EXPECT_TRUE(sent(20005).empty());
}

}  // namespace
}  // namespace skillstest

namespace skillstest {
namespace {

TEST_F(SkillsTabTest, TheSnapshotIsWrittenBackOnlyIntoItsOwnList) {
    lists[1] = {{501, 3}};
    openSkills(0);
    press(plus(0));
    EXPECT_EQ(stock(), std::vector<unsigned>{2});
    // Another list takes the cached one's place (as a picker's reload does).
    auto other = std::make_unique<MSG_TOOLINFO_LIST>();
    other->arrTool.push_back({0, 501, 7});
    // The list the snapshot was taken from is gone from the cache. Writing it back by position
    // would turn this list's 7 into the old 3.
    GameApp::getInstance()->skillList = std::move(other);
    press(tabButton(PlayerSkillLayer::kTagUndo));
    EXPECT_EQ(stock(), std::vector<unsigned>{7});
    // Leaving restores as undo does, so it has to make the same check of the list.
    pressHub(0);
    EXPECT_EQ(stock(), std::vector<unsigned>{7});
}

TEST_F(SkillsTabTest, AReplacedSkillPatchesTheCachedCardsFoundById) {
    skillCards = {SkillCard{{{4, 1}}}, SkillCard{{{1, 4}}, 3, 0, 2}};
    openSkills(1);
    GameApp* app = GameApp::getInstance();
    app->cleanCardList();
    app->lineList = std::make_unique<MSG_CARDINFO_LIST>();
    // In reverse order on purpose: the open card is entry 1 on the server but entry 0 here, so a
    // patch by position would hit the wrong card.
    app->lineList->arrCard = {cardRecord(1), cardRecord(0)};
    skills()->openSkillChoose(0);
    settleAll();
    ASSERT_NE(replacement(), nullptr);
    auto* view = dynamic_cast<engine::ScrollView*>(replacement()->getChildByTag(SkillChooseLayer::kTagScroll));
    // Skill 1 can be exchanged for 2 or 3, and the first cell holds 2.
    press(view->getContainer()->getChildByTag(MyScrollTool::kFirstCellTag));
    press(find<engine::Node>(replacement(), {SkillChooseLayer::kTagMenu, SkillChooseLayer::kTagReplace}));
    tapDialogOk();
    settleAll();
    ASSERT_EQ(replacement(), nullptr);
    EXPECT_EQ(skills()->card()->skId[0], 2);
    EXPECT_EQ(skills()->card()->sk[0], 1);
    EXPECT_EQ(app->lineList->arrCard[0].skId[0], 2) << "the lineup copy, found by its id";
    EXPECT_EQ(app->lineList->arrCard[0].sk[0], 1);
    // The other card keeps its skill, as its id is 900 and not 901.
    EXPECT_EQ(app->lineList->arrCard[1].skId[0], 4);
    // Patching skips a list that is not cached and does not create one.
    EXPECT_EQ(app->allCardList, nullptr);
}

}  // namespace
}  // namespace skillstest
