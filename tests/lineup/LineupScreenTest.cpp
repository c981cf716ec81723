/*
 * Drives the lineup editor with scripted taps and checks the result in three places: the nodes on
 * screen, the editor's model and the requests the test server received. A typical case opens the
 * editor, presses a slot to bring up a picker, ticks cards by index, then confirms or cancels and
 * reads the cached positions. Card data and reply codes are fixture state, so a case changes them
 * before it opens the editor. A confirmed pick changes only the cached lineup; the save button is
 * what sends it.
 */
#include "LineupFixture.h"

#include "node/Scene.h"

namespace {

using namespace lineuptest;

class LineupScreenTest : public LineupTest {};

TEST_F(LineupScreenTest, TheEditorLoadsEveryCardThenTheTrainingListAndDrawsTheLineup) {
    openLineup();
    const std::vector<Bytes> cardsAsked = sent(20000), teamsAsked = sent(54000);
    ASSERT_EQ(cardsAsked.size(), 1u);
    ASSERT_EQ(teamsAsked.size(), 1u);
    EXPECT_EQ(moretest::payloadOf(teamsAsked[0]), Bytes({0, 0, 0, 0}));
    // Positions 1 to 5 are the starters and 6 and 7 the two bench cards. The remaining slots up to
    // 14 must have no card node at all.
    for (int p = 1; p <= 14; ++p) {
        EXPECT_EQ(slots()->getChildByTag(LineupLayer::kTagCard + p) != nullptr, p <= 7) << p;
    }
    EXPECT_EQ(editor()->model.benchPlaced, 2);
    EXPECT_EQ(picker(), nullptr);
    // The starters stand in the columns 1, 2, 5, 4, 3 from the left.
    std::vector<float> x;
    // x is indexed from 0, so x[i] belongs to position i + 1. The checks below therefore read
    // x[0], x[1], x[4], x[3], x[2] from left to right.
    for (int p = 1; p <= 5; ++p) x.push_back(slots()->getChildByTag(LineupLayer::kTagCard + p)->getPositionX());
    EXPECT_LT(x[0], x[1]);
    EXPECT_LT(x[1], x[4]);
    EXPECT_LT(x[4], x[3]);
    EXPECT_LT(x[3], x[2]);
}

TEST_F(LineupScreenTest, EachSlotButtonOpensItsPickerAndASecondTapWhileOneIsOpenDoesNothing) {
    struct Case {
        int tag;
        bool camp;
        int benchMode;  // -1: the single-card picker
        // Compared only for the single-card picker; the bench rows leave it at 0.
        int slot;
    };
    const Case cases[] = {
        {2003, false, -1, 3}, {2001, false, -1, 1}, {3000, false, 0, 0}, {6111, true, 1, 0}, {6113, true, 1, 0},
        {7101, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        openLineup();
        if (c.camp) toCampPage();
        pressSlot(c.tag);
        ASSERT_NE(picker(), nullptr) << dump();
        if (c.benchMode < 0) {
            auto* single = dynamic_cast<PlayerSelectLayer*>(picker());
            ASSERT_NE(single, nullptr);
            EXPECT_EQ(single->getSlot(), c.slot);
        } else {
            ASSERT_NE(benchPicker(), nullptr);
            EXPECT_EQ(benchPicker()->getMode(), c.benchMode);
            EXPECT_EQ(editor()->benchMode, c.benchMode);
        }
        engine::Node* first = picker();
        // Calls the handler directly because a tap could no longer reach the covered button. The
        // same pointer afterwards shows that the open picker was neither replaced nor closed.
        editor()->doMenu(slotButton(c.tag));  // the button is under the picker now
        EXPECT_EQ(picker(), first);
    }
}

TEST_F(LineupScreenTest, EveryBenchFrameOpensTheBenchPickerWithTheBenchTicked) {
    openLineup();
    pressSlot(3000);
    BenchSelectLayer* p = benchPicker();
    ASSERT_NE(p, nullptr);
    // The chosen entries are card indices, not positions: indices 5 and 6 hold positions 6 and 7.
    EXPECT_EQ(editor()->iChosenNum, 2);
    EXPECT_EQ(editor()->arrChosenIndex[0], 5);
    EXPECT_EQ(editor()->arrChosenIndex[1], 6);
    // The bench cards come first, then those outside; no starter is listed.
    const std::vector<int> shown = p->shownIndices();
    // Twelve cards less the five starters leave seven.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_TRUE((shown[0] == 5 || shown[0] == 6) && (shown[1] == 5 || shown[1] == 6));
    for (int index : shown) EXPECT_FALSE(index <= 4) << index;
}

TEST_F(LineupScreenTest, BenchTicksStopAtFiveAndTheFiguresFollow) {
    openLineup();
    pressSlot(3000);
    BenchSelectLayer* p = benchPicker();
    ASSERT_NE(p, nullptr);
    const int salary = p->salary;
    EXPECT_EQ(salary, 700);  // seven colour-1 cards placed
    // Two cards are ticked on opening, so three more reach the limit of five and raise the salary
    // from 700 to 1000.
    for (int index : {7, 8, 9}) tickCard(index);
    EXPECT_EQ(editor()->iChosenNum, 5);
    EXPECT_EQ(p->salary, salary + 300);
    tickCard(10);  // past the page: the second page shows it
    EXPECT_EQ(editor()->iChosenNum, 5);
    // Unticking takes its salary back.
    tickCard(7);
    EXPECT_EQ(editor()->iChosenNum, 4);
    EXPECT_EQ(p->salary, salary + 200);
    pressPicker(BenchSelectLayer::kTagConfirm);
    EXPECT_EQ(picker(), nullptr);
    // Positions are handed out without a gap: with index 7 unticked, indices 8 and 9 take
    // positions 8 and 9. Index 10 was refused and stays at 0.
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 0, 0}));
    EXPECT_TRUE(editor()->model.checkChanged());
}

TEST_F(LineupScreenTest, ASixthBenchCardIsRefusedWithItsToast) {
    // Together with positions 6 and 7 these fill the bench, so the picker opens with five ticks
    // and the next one is the sixth.
    cards[7].position = 8;
    cards[8].position = 9;
    cards[9].position = 10;
    openLineup();
    pressSlot(3000);
    ASSERT_EQ(editor()->iChosenNum, 5);
    tickCard(10);
    EXPECT_EQ(editor()->iChosenNum, 5);
    EXPECT_TRUE(shows("只能选择五名替补球员")) << dump();
}

TEST_F(LineupScreenTest, TheSubstitutesPickerReplacesItsOneCardAndCancelLeavesTheLineup) {
    openLineup();
    toCampPage();
    pressSlot(7101);
    BenchSelectLayer* p = benchPicker();
    ASSERT_NE(p, nullptr);
    tickCard(7);
    const int onePower = p->power, oneSalary = p->salary;
    tickCard(8);
    // In this mode a second tick replaces the first instead of being added or refused.
    EXPECT_EQ(editor()->iChosenNum, 1);
    EXPECT_EQ(editor()->arrChosenIndex[0], 8);
    EXPECT_EQ(p->power, onePower);  // equal cards: the figures of the new card alone
    EXPECT_EQ(p->salary, oneSalary);
    pressPicker(BenchSelectLayer::kTagCancel);
    // Cancelling drops the tick, so neither index 7 nor index 8 receives a position.
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(editor()->model.checkStreetChanged());
}

TEST_F(LineupScreenTest, TheSaveSendsTheFourteenIdsAndTheRepliesAreShownByTheirCode) {
    struct Case {
        unsigned result;
        const char* text;
    };
    // The last row has a code without a text of its own, so the number itself is appended to the
    // general message.
    const Case cases[] = {
        {0, "保存成功！"},
        {1, "验证失败:阵容有空位"},
        {7, "数据验证错误5v5中有3v3阵容中的球员"},
        {21, "数据验证错误特训中球员不能放入3V3阵容"},
        {22, "数据验证错误22"},
    };
    // Every row starts from this copy, so no row depends on what an earlier one did to the cards.
    const std::vector<Card> start = cards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        cards = start;
        result[42000] = c.result;
        openLineup();
        pressSlot(3000);
        tickCard(7);
        pressPicker(BenchSelectLayer::kTagConfirm);
        // The request log keeps growing over the rows, so each row compares with the counts taken
        // just before its save.
        const size_t before = count(42000), reads = count(11001);
        pressEditor(LineupLayer::kTagSave);
        const std::vector<Bytes> saves = sent(42000);
        ASSERT_EQ(saves.size(), before + 1);
        FrameBuilder want(42000);
        want.fixed(moretest::kKey);
        // The id is 700 plus the card index, in order of position. The newly ticked card 7 comes
        // eighth, and the six empty slots are sent as 0 to keep the count at fourteen.
        for (unsigned id : {700, 701, 702, 703, 704, 705, 706, 707, 0, 0, 0, 0, 0, 0}) want.u32(id);
        EXPECT_EQ(saves.back(), want.frame());
        EXPECT_TRUE(shows(c.text)) << dump();
        if (c.result == 0) {
            // Success reads the lineup once more and makes the saved state the new baseline, so
            // the model no longer reports a change.
            EXPECT_EQ(count(11001), reads + 1);
            ASSERT_NE(GameApp::getInstance()->lineList, nullptr);
            EXPECT_EQ(GameApp::getInstance()->lineList->arrCard.size(), 8u);
            EXPECT_FALSE(editor()->model.checkChanged());
        } else {
            // A refusal keeps its code in the editor. Closing the dialog returns to the hub and
            // drops both cached lists, so stale cards are not kept.
            EXPECT_EQ(editor()->saveError, int(c.result));
            tapDialogOk();
            frames(3);
            EXPECT_TRUE(onHub());
            EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
            EXPECT_EQ(GameApp::getInstance()->lineList, nullptr);
        }
    }
}

TEST_F(LineupScreenTest, ARefusedLineupIsToastedAndNothingIsSent) {
    openLineup();
    pressSlot(3000);
    tickCard(11);  // the same player as the first starter
    pressPicker(BenchSelectLayer::kTagConfirm);
    pressEditor(LineupLayer::kTagSave);
    // The duplicate is found before a request is built, so the server sees nothing.
    EXPECT_TRUE(sent(42000).empty());
    EXPECT_TRUE(shows("阵容中有同名球员，无法保存阵容！")) << dump();
    // Unchanged: the toast without a request.
    pressEditor(LineupLayer::kTagRestore);
    // Restoring undoes the confirmed pick and brings back the positions the editor opened with.
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0}));
    pressEditor(LineupLayer::kTagSave);
    EXPECT_TRUE(sent(42000).empty());
    EXPECT_TRUE(shows("保存成功")) << dump();
}

}  // namespace

namespace {

using namespace lineuptest;

class BenchPickerTest : public LineupTest {};

TEST_F(BenchPickerTest, CardsGivenAwayWildcardsAndTheCareerCardInCareerModeAreNeverListed) {
    cards[7].division = 1;
    cards[8].model = 11005;  // a training wildcard
    cards[9].model = 3002;   // the career player's own card
    GameApp::getInstance()->roleInfo->iCareerModel = 1;
    openLineup();
    pressSlot(LineupLayer::kTagBenchButton);
    ASSERT_NE(benchPicker(), nullptr);
    std::vector<int> shown = benchPicker()->shownIndices();
    // Sorted because this case checks which cards are listed, not their order.
    std::sort(shown.begin(), shown.end());
    // Of the seven cards that are not starters, 5 to 11, the three altered above drop out.
    EXPECT_EQ(shown, std::vector<int>({5, 6, 10, 11}));
}

TEST_F(BenchPickerTest, TheFlipTurnsThePageAndBlocksTheButtonsUntilItsMiddle) {
    openLineup();
    pressSlot(LineupLayer::kTagBenchButton);
    BenchSelectLayer* p = benchPicker();
    ASSERT_NE(p, nullptr);
    tapNode(find<engine::Node>(p, {BenchSelectLayer::kTagMenu, BenchSelectLayer::kTagTurn}));
    // Mid-turn the confirm button does nothing.
    tapNode(find<engine::Node>(p, {BenchSelectLayer::kTagMenu, BenchSelectLayer::kTagConfirm}));
    // A confirm that got through would have closed the picker.
    EXPECT_EQ(picker(), p);
    ASSERT_TRUE(play("wait 1\n"));
    engine::Node* content = p->pScrollView->getContainer();
    for (int index : p->shownIndices()) {
        engine::Node* front = content->getChildByTag(BenchSelectLayer::kTagCard + index);
        engine::Node* back = content->getChildByTag(BenchSelectLayer::kTagCardBack + index);
        // Only cards on the first page are compared; one at or beyond the page width lies on a
        // later page.
        if (!front || front->getPositionX() >= BenchSelectLayer::kPageWidth) continue;
        ASSERT_NE(back, nullptr) << index;
        EXPECT_FALSE(front->isVisible());
        EXPECT_TRUE(back->isVisible());
    }
    // A tap on a turned card still ticks it.
    const int before = editor()->iChosenNum;
    tickCard(10);
    EXPECT_EQ(editor()->iChosenNum, before + 1);
}

}  // namespace
