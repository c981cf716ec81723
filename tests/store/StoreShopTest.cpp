/*
 * Checks the store's item grid: which items it shows, in what order and at what price, how its
 * countdowns run, and which buttons act while records are missing or the guide is on. An item
 * needs both an entry in the store table and a place in the server's list, so tests write the
 * table, fill the list and only then open the store. Countdowns change the received records
 * themselves, and the grid is drawn from those, so tests compare records as well as labels. Time
 * moves only through the fixture's wall clock, except where a played wait lets the screen's own
 * schedule run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "bag/SaleLayer.h"
#include "label/TextLabel.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"
#include "public/tables/StoreItem.h"
#include "store/StoreToolLayer.h"
#include "widgets/ScrollView.h"

namespace {

using storetest::Bytes;
using storetest::Entry;
using storetest::ListItem;
using storetest::StoreTest;

// The item tab of the normal store. The career store has its market at 0 and its items at 1.
constexpr int kItemTab = 2;

class StoreShopTest : public StoreTest {
public:
    // Null while another tab's content is showing, since the cast fails then.
    StoreToolLayer* shop() const { return dynamic_cast<StoreToolLayer*>(content()); }
    // Tiles are children of the scroll view's container, tagged 10000 plus their index in the
    // grid. Gives null for an index beyond the last tile.
    engine::Node* tile(int j) const {
        auto* view = shop() ? dynamic_cast<engine::ScrollView*>(shop()->getChildByTag(StoreToolLayer::kTagScroll)) : nullptr;
        return view ? view->getContainer()->getChildByTag(10000 + j) : nullptr;
    }
    // Returns "(none)" for a missing tile or label, so a test can also check that a label is
    // absent.
    std::string tileText(int j, int tag) const {
        engine::Node* t = tile(j);
        auto* label = t ? dynamic_cast<engine::TextLabel*>(t->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }
};

TEST_F(StoreShopTest, CountdownsFollowTheWallClockAndStopAtZero) {
    writeStoreTable({{11}});
    // Even places hold seconds and odd places hold counts. After 3 seconds 5 becomes 2 and 9
    // becomes 6, 2 stops at 0 instead of wrapping, and the 3 at place 1 stays.
    timers = {5, 3, 2, 0, 0, 1, 9, 1, 3, 1, 1, 1};
    list = {{11, 2, 10, 0, 80}};
    serveStore();
    openStore(kItemTab);
    advance(3);
    const MSG_RANDOM_TIME* t = store()->drawTimers();
    const std::vector<uint32_t> got(std::begin(t->arrValue), std::end(t->arrValue));
    // Seconds lose 3, stopping at 0; the free-draw counts stay.
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 3, 0, 0, 0, 1, 6, 1, 0, 1, 0, 1}));
    EXPECT_EQ(store()->storeList()->arrItem[0].saleTime, 0u);
    EXPECT_EQ(store()->storeList()->arrItem[0].discountTime, 7u);
    // No whole second passed: nothing moves.
    frames(30);
    EXPECT_EQ(store()->storeList()->arrItem[0].discountTime, 7u);
}

TEST_F(StoreShopTest, TheGridShowsWhatTheTableAndTheListAllow) {
    struct Row {
        const char* name;
        Entry entry;
        ListItem item;
        int level;
        int kind;
        int careerGuide;
        int shown;
    };
    // The entry's fifth value is its category, 2 for career items. Status 4 marks a limited-time
    // item, which needs sale time left. The level and guide rows sit on both sides of their
    // bounds: 39 and 40, 8 and 9.
    const std::vector<Row> rows = {
        {"a normal item", {11}, {11}, 50, 0, 0, 1},
        {"not in the table", {11}, {12}, 50, 0, 0, 0},
        {"a career item in the normal store", {11, 1, 0, 10001, 2}, {11}, 50, 0, 0, 0},
        {"a career item in the career store after its guide", {11, 1, 0, 10001, 2}, {11}, 50, 1, 9, 1},
        {"a career item during the career guide", {11, 1, 0, 10001, 2}, {11}, 50, 1, 8, 0},
        {"item 8 below level 40", {8}, {8}, 39, 0, 0, 0},
        {"item 8 at level 40", {8}, {8}, 40, 0, 0, 1},
        {"item 10 below level 40", {10}, {10}, 39, 0, 0, 0},
        {"a limited-time item whose sale ended", {11, 1, 4}, {11, 0}, 50, 0, 0, 0},
        {"a limited-time item on sale", {11, 1, 4}, {11, 30}, 50, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeStoreTable({row.entry});
        // Every row rewrites Store.plist, so the table read for the row before must be dropped or
        // the grid would still use it.
        PlayerAttributeUtils::destoryPlist();
        {
            std::lock_guard<std::mutex> lock(mutex);  // the server thread reads it
            list = {row.item};
        }
        role().iLevel = uint8_t(row.level);
        role().iCareerHelpStep = uint8_t(row.careerGuide);
        // The career store opens on its (empty) market; its items are tab 1.
        if (!server) serveStore([](unsigned, const Bytes&) { return FrameBuilder(55045).u16(0).u32(100).u8(0).frame(); });
        // Level, guide step, table and list are all set before this point, because the grid is
        // built from them while the store opens.
        openStore(row.kind == 0 ? kItemTab : 0, row.kind == 1);
        if (row.kind == 1) {
            tap("9999999/1001/1");
            settle();
        }
        ASSERT_NE(shop(), nullptr);
        EXPECT_EQ(shop()->tileCount(), row.shown);
    }
}

TEST_F(StoreShopTest, FifteenItemsMakeTwoPagesInArticleOrder) {
    std::vector<Entry> entries;
    list.clear();
    for (int i = 0; i < 15; ++i) {
        entries.push_back({100 + i, 1, 0, 10001, 1, 10 + i});
        // The ids arrive as 114 down to 100, so tile 0 holding 100 shows that the grid sorts them
        // itself.
        list.push_back({uint32_t(114 - i)});  // sent in reverse
    }
    writeStoreTable(entries);
    serveStore();
    openStore(kItemTab);
    ASSERT_EQ(shop()->tileCount(), 15);
    EXPECT_EQ(shop()->tileEntry(0).arr[0], 100);
    EXPECT_EQ(shop()->tileEntry(14).arr[0], 114);
    // 14 on the first page, the 15th at the top left of the second.
    EXPECT_FLOAT_EQ(tile(14)->getPositionX(), 855 + 70);
    // Tile 14 is back at the top row's height, 385, and one page width of 855 to the right. Tile
    // 13, the last of page one, sits a row of 220 lower.
    EXPECT_FLOAT_EQ(tile(14)->getPositionY(), 385);
    EXPECT_FLOAT_EQ(tile(13)->getPositionY(), 385 - 220);
    EXPECT_EQ(shop()->iPageNum, 2);
    // One page marker per page, from tag 4000 on: two pages have 4000 and 4001 but no 4002.
    EXPECT_NE(shop()->getChildByTag(4000), nullptr);
    EXPECT_NE(shop()->getChildByTag(4001), nullptr);
    EXPECT_EQ(shop()->getChildByTag(4002), nullptr);
}

TEST_F(StoreShopTest, ATapOpensTheQuantityDialogAtTheShownPriceExceptWhenSoldOut) {
    // The first item is discounted for 600 more seconds. The second is sold by stock and has none
    // left.
    writeStoreTable({{11, 1, 1, 10001, 1, 99}, {12, 4, 5, 10001, 1, 300}});
    list = {{11, 0, 600, 0, 80}, {12, 0, 0, 0, 100}};
    serveStore();
    openStore(kItemTab);
    ASSERT_EQ(shop()->tileCount(), 2);
    // 80 % of 99 in single precision, truncated.
    EXPECT_EQ(tileText(0, StoreToolLayer::kTagPrice), "79");
    EXPECT_EQ(tileText(1, StoreToolLayer::kTagCountdown), "个数:0");
    tapNode(tile(1));
    EXPECT_EQ(shop()->getChildByTag(StoreToolLayer::kTagSaleDialog), nullptr) << "a sold-out item ignores taps";
    tapNode(tile(0));
    auto* dialog = dynamic_cast<SaleLayer*>(shop()->getChildByTag(StoreToolLayer::kTagSaleDialog));
    ASSERT_NE(dialog, nullptr);
    // The dialog buys at the price the tile showed.
    EXPECT_EQ(dialog->storeItem.arr[5], 79);
    // The dialog points into the store's own list record instead of holding a copy, so that record
    // has to outlive it.
    EXPECT_EQ(dialog->pStoreItem, &store()->storeList()->arrItem[0]);
}

TEST_F(StoreShopTest, AnEndedDiscountRebuildsTheGridAtTheFullPrice) {
    writeStoreTable({{11, 1, 1, 10001, 1, 100}});
    list = {{11, 0, 2, 0, 80}};
    serveStore();
    openStore(kItemTab);
    EXPECT_EQ(tileText(0, StoreToolLayer::kTagPrice), "80");
    // This brings the discount time to 0; the grid is rebuilt during the wait that follows.
    advance(2);
    ASSERT_TRUE(play("wait 1.1\n"));
    EXPECT_EQ(tileText(0, StoreToolLayer::kTagPrice), "100");
    EXPECT_EQ(tileText(0, StoreToolLayer::kTagCountdown), "(none)");
}

TEST_F(StoreShopTest, ButtonsResendAMissingRecordAndCloseLeaves) {
    writeStoreTable({{11}});
    // Counted on the server's thread and read by the test, hence atomic.
    std::atomic<int> timerAnswers{0};
    // serveStore would answer every timers request, so this test scripts the server itself and
    // leaves the first one without an answer.
    serve([&](unsigned id, const Bytes&) -> Bytes {
        if (id == StoreTabLayer::kTimersRequest) return ++timerAnswers == 1 ? Bytes() : timersFrame({});
        if (id == StoreTabLayer::kStoreListRequest) return listFrame({{11}});
        return {};
    });
    // openStore would wait for the store list, which can't be relied on here, so the scene is
    // opened directly.
    open([] { return StoreTabLayer::sceneWithTab(kItemTab); });
    // The first answer never comes: the network error, then a tab button asks again.
    until("the network error", [this] { return idle() && shows("请检查网络环境"); });
    pressDialog(CCDialog::kTagOk);
    tap("9999999/1001/0");
    until("the records", [this] { return store()->storeList() != nullptr && idle(); });
    frames(2);
    // Two requests in all: the unanswered one and a single repeat caused by the tab button.
    EXPECT_EQ(timerAnswers, 2);
    tap("9999999/1001/1002");
    frames(3);
    EXPECT_TRUE(onHub());
}

TEST_F(StoreShopTest, DuringTheGuidedDrawNoStoreButtonActs) {
    writeStoreTable({{11}});
    serveStore();
    // Set before the store opens, so the guide is already in force when the buttons are tapped.
    GameApp::getInstance()->guideStep = StoreTabLayer::kGuideDrawStep;
    openStore(0);
    // Close, recharge and the item tab: none may leave the store, open the panel or change the
    // tab.
    for (const std::string& button : {"9999999/1001/1002", "9999999/1001/1004", "9999999/1001/2"}) {
        tap(button);
        frames(3);
        EXPECT_FALSE(onHub()) << button;
        EXPECT_EQ(store()->currentTab(), 0) << button;
        EXPECT_EQ(store()->getChildByTag(StoreTabLayer::kTagRechargePanel), nullptr) << button;
    }
    // Once the guided draw has shown, the close button leaves and the guide moves on.
    store()->setGuideShown();
    // Showing the guided draw frees only the close button; the tab button stays without effect.
    tap("9999999/1001/2");
    EXPECT_EQ(store()->currentTab(), 0);
    tap("9999999/1001/1002");
    frames(3);
    EXPECT_TRUE(onHub());
    EXPECT_EQ(GameApp::getInstance()->guideStep, StoreTabLayer::kGuideAfterDraw);
}

}  // namespace
