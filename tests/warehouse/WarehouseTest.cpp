/*
 * Checks the warehouse tab from the player's side: how cards are sorted, filtered, paged and
 * marked, how they are sold and locked, and what happens when a changed line-up is saved while the
 * tab is open. Each test arranges the server's stock and result codes, opens the scene, taps
 * through choosers and dialogs, and then compares the screen, the requests sent and the client's
 * cache with the server's state. Where a test loops over cases, the server's state carries over
 * from one round to the next, so the rounds set again what the earlier ones may have changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WarehouseFixture.h"
#include "node/Scene.h"

namespace {

using namespace warehousetest;

// ---- The list ----

TEST_F(WarehouseTest, ListsStartersThenBenchAndCampThenTheRestEachByCareerColourSumAndModel) {
    // The cards are shuffled so that each sort rule decides at least one pair; the numbers in the
    // remarks are the list indices expected below.
    stock = {
        {105, 2, 0},       // 0 outside
        {103, 1, 2},       // 1 starter, grey
        {104, 3, 12},      // 2 camp
        {102, 3, 1},       // 3 starter, blue
        {106, 2, 0, 20},   // 4 outside, level 20: a higher sum than card 0
        {3001, 1, 0},      // 5 outside: the career card goes first of its group
        {107, 2, 7},       // 6 bench
        {108, 2, 6},       // 7 bench, the same colour and sum, a higher model
        {101, 3, 3},       // 8 starter, blue, a lower model than card 3
    };
    openWarehouse();
    // Starters come first: 3 and 8 are both blue, so the higher model 102 leads, then grey 1. Next
    // are camp card 2 with colour 3, then 7 before 6 by model. Outside, career card 5 leads
    // despite its lower colour, and 4 beats 0 by its sum.
    EXPECT_EQ(warehouse()->listedIndices(), std::vector<int>({3, 8, 1, 2, 7, 6, 5, 4, 0}));
    EXPECT_EQ(label(CardStoreLayer::kTagCount), "9/200");

    // A career player in career mode keeps his card out of the list.
    GameApp::getInstance()->roleInfo->iCareerModel = 1;
    // Sorting again is enough to apply the changed role; no new list is fetched.
    warehouse()->sortList();
    // Only index 5, the career card, drops out, and the count shown follows the list.
    EXPECT_EQ(warehouse()->listedIndices(), std::vector<int>({3, 8, 1, 2, 7, 6, 4, 0}));
    EXPECT_EQ(label(CardStoreLayer::kTagCount), "8/200");
}

TEST_F(WarehouseTest, TheColourFilterNarrowsTheListAndItsCaption) {
    // Only cards 1 and 3 have colour 3. Colour 5 is there to show that the filter means exactly
    // blue, not blue and better.
    stock = {{101, 1, 1}, {102, 3, 2}, {103, 2, 0}, {104, 3, 0}, {105, 5, 0}};
    openWarehouse();
    pressStore(CardStoreLayer::kTagSort);
    auto* chooser = dynamic_cast<CCSortLayer*>(warehouse()->getChildByTag(CardStoreLayer::kTagSortChooser));
    ASSERT_NE(chooser, nullptr);
    // The blue toggle (colour 3), then confirm.
    tapNode(find<engine::Node>(chooser, {CCSortLayer::kTagMenu, CCSortLayer::kTagFirstButton + CCSortDelegate::kFirstColorFlag + 1}));
    tapNode(find<engine::Node>(chooser, {CCSortLayer::kTagMenu, CCSortLayer::kTagConfirm}));
    settleWarehouse();
    EXPECT_EQ(warehouse()->listedIndices(), std::vector<int>({1, 3}));
    EXPECT_TRUE(shows("排序")) << dump();
    // A filtered card has no view, and card 3 keeps its tag although it is now second in the list.
    EXPECT_EQ(cardView(0), nullptr);
    EXPECT_NE(cardView(3), nullptr);
}

TEST_F(WarehouseTest, PagesOfFourteenAreBuiltWithinTwentySevenOfThePage) {
    stock.clear();
    // All cards are outside and of one colour, so the falling level alone orders them: card 0 has
    // level 45 and card 44 has level 1. List index and place on the pages are therefore the same.
    for (int i = 0; i < 45; ++i) stock.push_back({101 + i % 12, 1, 0, 45 - i});  // listed in list order
    openWarehouse();
    ASSERT_EQ(warehouse()->listedIndices().front(), 0);
    // Three full pages hold 42 cards and the last three need a fourth.
    EXPECT_EQ(warehouse()->pageCount, 4);
    EXPECT_EQ(label(CardStoreLayer::kTagPageLabel), "1/4");
    // Finds the built cards by probing every index, so its first and last entries are the edges of
    // the built range.
    auto built = [this] {
        std::vector<int> out;
        for (int i = 0; i < 45; ++i) {
            if (cardView(i)) out.push_back(i);
        }
        return out;
    };
    EXPECT_EQ(built().front(), 0);
    // Page one starts at card 0, and 0 + 27 is the last card built.
    EXPECT_EQ(built().back(), 27);
    // The second card of the second row of page one.
    EXPECT_EQ(cardView(8)->getPosition(), engine::Vec2(170, 90));
    // Card 15 is the second card of page two: one page width of 800 further than column x 170, and
    // in the upper row at 260.
    EXPECT_EQ(cardView(15)->getPosition(), engine::Vec2(970, 260));
    turnPage(1);
    EXPECT_EQ(warehouse()->iCurPage, 1);
    turnPage(1);
    EXPECT_EQ(warehouse()->iCurPage, 2);
    EXPECT_EQ(label(CardStoreLayer::kTagPageLabel), "3/4");
    // Page three starts at card 28, so views reach from 28 - 27 = 1 up to 55, cut off at the last
    // card, 44. Card 0 was built at first and has been removed again.
    EXPECT_EQ(built().front(), 1);
    EXPECT_EQ(built().back(), 44);
}

TEST_F(WarehouseTest, CardsCarryTheirLineupDungeonAndLockMarks) {
    // Positions 1, 6, 11 and 14 stand for the line-up groups; the last two cards are outside, one
    // locked and one with its division set.
    stock = {{101, 1, 1}, {102, 1, 6}, {103, 1, 11}, {104, 1, 14}, {105, 1, 0, 1, 1}, {106, 1, 0, 1, 0, 1}};
    openWarehouse();
    struct Case {
        int index;
        const char* mark;
    };
    // Positions 11 and 14 share one mark. Card 4 is missing here because its lock is found by tag,
    // not by picture.
    const Case cases[] = {{0, "mainforce_tag.png"}, {1, "bench_tag.png"}, {2, "street_tag.png"}, {3, "street_tag.png"},
                          {5, "div_dungeon_give.png"}};
    for (const Case& c : cases) EXPECT_TRUE(hasPicture(cardView(c.index), c.mark)) << c.index << " " << c.mark;
    EXPECT_FALSE(hasPicture(cardView(4), "mainforce_tag.png"));
    EXPECT_NE(cardView(4)->getChildByTag(CardStoreLayer::kTagLockMark), nullptr);
    EXPECT_EQ(cardView(0)->getChildByTag(CardStoreLayer::kTagLockMark), nullptr);
}

// ---- Selling ----

TEST_F(WarehouseTest, TheSaleAsksAboutColourThenLevelThenGrade) {
    struct Case {
        std::vector<Stock> outside;  // the cards offered, all ticked
        const char* text;
    };
    // Each case also breaks a later rule, so the text shows which is asked first: colour 3 wins
    // over level 40, and level 31 wins over quality 3. Level 30 is not above thirty, so the third
    // case falls through to the grade, and the last breaks none.
    const Case cases[] = {
        {{{108, 3, 0}, {109, 2, 0, 40}}, "将有蓝色以上的球星卡被出售,是否继续?"},
        {{{108, 2, 0, 31}, {201, 1, 0}}, "将有超过三十级的球星卡被出售,是否继续?"},
        {{{108, 2, 0, 30}, {201, 1, 0}}, "将有档次A以上的球星卡被出售,是否继续?"},
        {{{108, 2, 0, 30}, {109, 1, 0}}, "确定要售出这些球员"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Keeps the seven line-up cards and drops the previous case's outside cards, so the new
        // ones always land at indices 7 and 8.
        stock.resize(7);
        for (const Stock& s : c.outside) stock.push_back(s);
        openWarehouse();
        pressStore(CardStoreLayer::kTagSell);
        std::vector<int> offered = chooser()->offeredIndices();
        // The chooser offers cards in its own order; only the set matters here.
        std::sort(offered.begin(), offered.end());
        ASSERT_EQ(offered, std::vector<int>({7, 8}));
        toggle(7);
        toggle(8);
        confirmChooser();
        EXPECT_EQ(dialogs(), std::vector<std::string>({c.text}));
        tapDialog(CCDialog::kTagCancel);
        // Cancelling must clear the choice as well as send nothing.
        EXPECT_EQ(warehouse()->iChosenNum, 0);
        EXPECT_EQ(count(21001), 0u);
    }
}

TEST_F(WarehouseTest, NothingChosenAsksNothing) {
    // The default stock has cards to sell, so the missing dialog is due to the empty choice, not
    // to an empty chooser.
    openWarehouse();
    pressStore(CardStoreLayer::kTagSell);
    confirmChooser();
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(WarehouseTest, ASaleTakesTheGoldFromTheReplyReleasesTheEditorAndTheLineupIsBuiltAgain) {
    // Opened step by step, not through openWarehouse(), so that the editor can be checked before
    // and after the tab changes.
    openLineup();
    ASSERT_NE(editor(), nullptr);
    pressFrame(1);
    settleWarehouse();
    EXPECT_NE(editor(), nullptr) << "the frame keeps its editor while the warehouse shows";
    pressStore(CardStoreLayer::kTagSell);
    // Twelve cards less the seven in the line-up.
    EXPECT_EQ(chooser()->offeredIndices().size(), 5u);
    toggle(9);
    toggle(11);
    confirmChooser();
    tapDialog(CCDialog::kTagOk);
    const std::vector<Bytes> sales = sent(21001);
    ASSERT_EQ(sales.size(), 1u);
    std::vector<uint32_t> ids = idsOf(sales[0]);
    // Sorted because the test does not fix the order in which the ids are sent.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<uint32_t>({lineuptest::kFirstId + 9, lineuptest::kFirstId + 11}));
    EXPECT_EQ(GameApp::getInstance()->getMoney(), int(kSoldGold));
    // The list was fetched again and shows what the server holds.
    EXPECT_EQ(count(20000), 2u);
    ASSERT_NE(GameApp::getInstance()->allCardList, nullptr);
    EXPECT_EQ(GameApp::getInstance()->allCardList->arrCard.size(), 10u);
    EXPECT_EQ(warehouse()->listedIndices().size(), 10u);
    EXPECT_EQ(frame()->editor(), nullptr) << "the editor pointed into the old list";
    // "阵容" builds a fresh editor from the new list.
    pressFrame(0);
    // Waits for the line-up tab; the warehouse is gone by then.
    settleLineup();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->getParent(), frame());
    EXPECT_EQ(warehouse(), nullptr);
    EXPECT_EQ(count(20000), 2u) << "the new list is the editor's";
    // The sold cards 9 and 11 were outside, so positions 1 to 7 stay and three of the five zeros
    // remain.
    EXPECT_EQ(cachedPositions(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 0, 0, 0}));
}

TEST_F(WarehouseTest, SaleRefusalsShowTheirTextOrTheToastAndTheDialogReturnsToTheHub) {
    struct Case {
        unsigned result;
        const char* text;
        bool toast;
    };
    // Code 8 is shown as a toast and leaves the player in the warehouse; the others open a dialog.
    // Code 9 has no text of its own, so the general one with the number appended appears.
    const Case cases[] = {
        {8, "不能出售生涯特训中的球员。", true},
        {1, "验证失败:没有此球员卡", false},
        {2, "验证失败:出售球员中有主力替补", false},
        {3, "验证失败:锁定的球员不能出售", false},
        {4, "验证失败:捐献给球会的球员不能出售", false},
        {5, "验证失败:集训阵容中球员不能出售", false},
        {6, "不能出售生涯球员", false},
        {7, "不能出售生涯阵容中的球员", false},
        {9, "数据验证错误9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        result[21001] = c.result;
        openWarehouse();
        pressStore(CardStoreLayer::kTagSell);
        toggle(8);
        confirmChooser();
        tapDialog(CCDialog::kTagOk);
        EXPECT_TRUE(shows(c.text)) << dump();
        // The refusal still carried kSoldGold, so an unchanged 1000 shows that the client ignored
        // it.
        EXPECT_EQ(GameApp::getInstance()->getMoney(), 1000);
        if (c.toast) {
            EXPECT_EQ(warehouse()->warehouseError, 0);
            EXPECT_NE(GameApp::getInstance()->allCardList, nullptr);
            continue;
        }
        // The code is kept until the dialog is confirmed; OK then leads to the hub and drops both
        // cached lists, so the next visit has to fetch them.
        EXPECT_EQ(warehouse()->warehouseError, int(c.result));
        tapDialog(CCDialog::kTagOk);
        EXPECT_TRUE(onHub()) << dump();
        EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
        EXPECT_EQ(GameApp::getInstance()->lineList, nullptr);
    }
}

// ---- Locking ----

TEST_F(WarehouseTest, TheLockChooserSendsOnlyAChangedSetAndTheWholeSet) {
    // Set on the server before opening, so the locks reach the client with the fetched list.
    stock[8].lock = 1;
    stock[10].lock = 1;
    openWarehouse();
    // Confirming the locked set as it opened sends nothing.
    pressStore(CardStoreLayer::kTagLock);
    ASSERT_NE(chooser(), nullptr);
    // The set as the chooser opened, against which the confirmed one is compared.
    EXPECT_EQ(warehouse()->lockedBefore, std::vector<int>({8, 10}));
    confirmChooser();
    EXPECT_EQ(count(21002), 0u);

    // One more: the request carries the whole new set.
    pressStore(CardStoreLayer::kTagLock);
    // Card 3 is a starter: unlike the sale, locking is offered for line-up cards too.
    toggle(3);
    confirmChooser();
    ASSERT_EQ(count(21002), 1u);
    std::vector<uint32_t> ids = idsOf(sent(21002)[0]);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<uint32_t>({lineuptest::kFirstId + 3, lineuptest::kFirstId + 8, lineuptest::kFirstId + 10}));
    EXPECT_TRUE(shows("锁定成功!")) << dump();
    EXPECT_EQ(cachedLocks(), serverLocks());
    EXPECT_NE(cardView(3)->getChildByTag(CardStoreLayer::kTagLockMark), nullptr);

    // Unticking every locked card sends an empty set, which unlocks them all.
    pressStore(CardStoreLayer::kTagLock);
    // Locked cards open already ticked, so toggling them takes the ticks away.
    for (int index : {3, 8, 10}) toggle(index);
    confirmChooser();
    ASSERT_EQ(count(21002), 2u);
    // Only the two-byte count, which is zero, with no ids after it.
    EXPECT_EQ(moretest::payloadOf(sent(21002)[1]), Bytes({0, 0}));
    EXPECT_EQ(serverLocks(), std::vector<int>(12, 0));
    EXPECT_EQ(cachedLocks(), serverLocks());
    for (int index : {3, 8, 10}) EXPECT_EQ(cardView(index)->getChildByTag(CardStoreLayer::kTagLockMark), nullptr);
}

TEST_F(WarehouseTest, ARefusedLockKeepsTheCachedFlags) {
    // The server leaves its stock alone for a nonzero code, so the client must not mark card 9 on
    // its own.
    result[21002] = 1;
    openWarehouse();
    pressStore(CardStoreLayer::kTagLock);
    toggle(9);
    confirmChooser();
    EXPECT_EQ(count(21002), 1u);
    EXPECT_TRUE(shows("验证失败,没有此球员卡")) << dump();
    EXPECT_EQ(cachedLocks(), std::vector<int>(12, 0));
    EXPECT_EQ(cardView(9)->getChildByTag(CardStoreLayer::kTagLockMark), nullptr);
    tapDialog(CCDialog::kTagOk);
    // Unlike a refused sale, a refused lock leaves the player in the warehouse after OK.
    EXPECT_FALSE(onHub());
}

// ---- A leave-save confirmed while the warehouse shows ----

TEST_F(WarehouseTest, ALeaveSaveFromTheWarehouseIsAnsweredThereAndReturnsToTheHub) {
    struct Case {
        unsigned result;
        const char* text;  // null: saved
    };
    // Code 5 has no text of its own and shows the general one with its number.
    const Case cases[] = {{0, nullptr}, {2, "验证失败:工资总和超过工资帽"}, {5, "数据验证错误5"}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        result[42000] = c.result;
        stock.resize(12);
        // The saved first round moved cards on the server, so every round puts back cards 0 to 6
        // at positions 1 to 7.
        for (size_t i = 0; i < stock.size(); ++i) stock[i].position = i < 7 ? int(i + 1) : 0;
        if (first) {
            openLineup();
            first = false;
        } else {
            // The saved round left a line-up list cached; it is cleared so that this round starts
            // from the positions just set.
            GameApp::getInstance()->cleanLineList();
            openLineup();
        }
        // Card 10 replaces the bench in the editor, then the warehouse tab.
        pressSlot(LineupLayer::kTagBenchButton);
        // Cards 5 and 6 open ticked as the bench, so these two taps remove them and the third adds
        // card 10.
        tickCard(5);
        tickCard(6);
        tickCard(10);
        pressPicker(BenchSelectLayer::kTagConfirm);
        pressFrame(1);
        settleWarehouse();
        ASSERT_NE(warehouse(), nullptr);
        // Opening the scene has already read the list, so the reads are counted from here.
        const size_t lineReads = count(11001);
        pressFrame(LineupTabLayer::kTagClose);
        EXPECT_TRUE(shows("阵容已经修改，是否保存?")) << dump();
        tapDialog(CCDialog::kTagOk);
        if (!c.text) {
            EXPECT_TRUE(onHub()) << dump();
            // An accepted save is followed by exactly one new read of the line-up.
            EXPECT_EQ(count(11001), lineReads + 1);
            // Starters 0 to 4 keep positions 1 to 5, cards 5 and 6 are outside, and card 10 takes
            // position 6. Position 7 is left empty, hence six cards in the list below.
            EXPECT_EQ(serverPositionsOfStock(), std::vector<int>({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 0}));
            ASSERT_NE(GameApp::getInstance()->lineList, nullptr);
            EXPECT_EQ(GameApp::getInstance()->lineList->arrCard.size(), 6u);
            continue;
        }
        EXPECT_TRUE(shows(c.text)) << dump();
        // The refusal arrives while the editor is not on show, so the warehouse takes the code and
        // shows the dialog itself.
        EXPECT_EQ(warehouse()->warehouseError, int(c.result));
        tapDialog(CCDialog::kTagOk);
        EXPECT_TRUE(onHub()) << dump();
        EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    }
}

}  // namespace
