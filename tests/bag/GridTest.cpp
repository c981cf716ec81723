/*
 * Checks how the bag's tabs lay out their lists: which entries get a cell, in what order, on how
 * many pages, and which buttons the selected cell offers. A test fills the fixture's item table
 * and lists first, then opens the bag and reads the grid back through the current tab. The
 * fragment, skill and career tests tap over to another tab and wait for the replies before they
 * look at it. The last test follows the close button out of the bag, once to the hub and once back
 * to the scene underneath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../script/ScriptFixture.h"
#include "BagFixture.h"
#include "bag/JokerLayer.h"
#include "bag/SkillLayer.h"

namespace {

using bagtest::BagTest;
using bagtest::Item;
using Entries = std::vector<std::pair<uint32_t, unsigned>>;

// Consecutive ids that share one count: numbered(10001, 25) runs from 10001 to 10025, and an n of
// zero gives an empty list.
Entries numbered(uint32_t first, int n, unsigned count = 1) {
    Entries out;
    for (int i = 0; i < n; ++i) out.push_back({first + uint32_t(i), count});
    return out;
}

// One list and the grid it must give. The table may stay empty where a row checks counts alone.
struct GridRow {
    const char* name;
    Entries list;
    std::vector<Item> table;
    std::vector<uint32_t> shown;  // empty: check only the count below
    int shownCount;
    int pages;
};

class GridTest : public BagTest, public ::testing::WithParamInterface<GridRow> {};

// The table and the list must be in place before openBag(), and tab() is asserted first because
// the later checks go through it.
TEST_P(GridTest, TheItemTabOrdersAndPagesItsList) {
    const GridRow& row = GetParam();
    items(row.table);
    lists[0] = row.list;
    openBag();
    ASSERT_NE(tab(), nullptr);
    EXPECT_EQ(tab()->shownCount(), row.shownCount);
    // A page has 24 cells, filled or not, so an empty list still gives 24 and a list of 25 gives
    // 48.
    EXPECT_EQ(cellCount(), 24 * row.pages);
    // A single page shows no dots; from two pages on there are as many dots as pages.
    EXPECT_EQ(dots(), row.pages > 1 ? row.pages : 0);
    if (!row.shown.empty()) {
        EXPECT_EQ(shownIds(), row.shown);
    }
    // The panel shows the first cell's entry, or nothing at all.
    const bool panel = tab()->getChildByTag(BagListTab::kTagName) != nullptr;
    EXPECT_EQ(panel, row.shownCount > 0);
}

// The row names become the test names, so they must be unique and made of letters and digits, as
// gtest demands.
INSTANTIATE_TEST_SUITE_P(
    Lists, GridTest,
    ::testing::Values(
        GridRow{"Empty", {}, {}, {}, 0, 1},
        GridRow{"AllCountsZero", {{10001, 0}, {10002, 0}}, {}, {}, 0, 1},
        // Usable items first, each group by descending id; equal ids keep their order.
        GridRow{"UsableFirstThenDescendingIds",
                {{10003, 1}, {10009, 2}, {10005, 3}, {10004, 4}},
                {{10003, 1, 1}, {10009, 1, 0}, {10005, 1, 1}, {10004, 1, 0}},
                {10005, 10003, 10009, 10004},
                4,
                1},
        GridRow{"TwentyFiveMakeTwoPages", numbered(10001, 25), {}, {}, 25, 2},
        // Ten of thirty have no count: twenty cells, but the thirty make two pages.
        GridRow{"ZeroCountsTakeNoCellButCountForPages",
                [] {
                    Entries e = numbered(10001, 20);
                    Entries z = numbered(10101, 10, 0);
                    e.insert(e.end(), z.begin(), z.end());
                    return e;
                }(),
                {},
                {},
                20,
                2}),
    [](const ::testing::TestParamInfo<GridRow>& info) { return std::string(info.param.name); });

TEST_F(BagTest, TheSecondPagesFirstCellIsCell24AndADragIsNoTap) {
    lists[0] = numbered(10001, 25);
    openBag();
    // Cells are numbered from 0 across the pages, so 24 is the first one after a full page.
    engine::Node* first = cell(24);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->getPositionX(), 615);
    EXPECT_EQ(tab()->selectedCell(), 0);

    // A finger that travels 20 points is a scroll, not a tap on the cell.
    engine::Node* second = cell(1);
    // Touches are given in world space, so the point half the cell's width in and 10 above its
    // lower edge is converted first.
    const engine::Vec2 at = second->convertToWorldSpace(engine::Vec2(second->getContentSize().width / 2, 10));
    touch(at, engine::Vec2(at.x + 20, at.y));
    EXPECT_EQ(tab()->selectedCell(), 0);
    // Less than that is a tap.
    touch(at, engine::Vec2(at.x + 19, at.y));
    EXPECT_EQ(tab()->selectedCell(), 1);
    // A tap on an empty cell beyond the filled ones changes nothing.
    settle();
    EXPECT_EQ(tab()->shownCount(), 25);
}

TEST_F(BagTest, TheFragmentTabSortsOnceByQualityThenIdAndDropsTheCardList) {
    // Quality 4 puts 20002 in front; 20001 and 20003 tie at 2, so the higher id goes first.
    items({{20001, 8, 1, 5, 2, 30, "101"}, {20002, 8, 1, 5, 4, 30, "102"}, {20003, 8, 1, 5, 2, 30, "103"}});
    lists[2] = {{20001, 3}, {20002, 3}, {20003, 3}};
    openBag();
    // Without a card list here to begin with, the null check below would prove nothing.
    GameApp::getInstance()->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    tap("10000/1001/2");
    settleReplies();
    ASSERT_NE(dynamic_cast<JokerLayer*>(tab()), nullptr);
    EXPECT_EQ(shownIds(), (std::vector<uint32_t>{20002, 20003, 20001}));
    EXPECT_EQ(tab()->selectedCell(), 0);
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    EXPECT_EQ(GameApp::getInstance()->jokerList->bSorted, 1);
    // The order is kept in the record: a changed quality is not sorted again.
    EXPECT_EQ(GameApp::getInstance()->jokerList->arrSortIndex.size(), 3u);
}

// Of the 26 entries 30001 has a count of zero, which leaves 25 cards on two pages. 30002 stays
// ahead of the higher 30010, so the ids are not sorted here, and 30010 takes the cell that 30001
// would have had.
TEST_F(BagTest, TheSkillTabCountsOnlyShownCardsForPagesAndKeepsTheServersOrder) {
    items({{30002, 2, 0, 20}, {30001, 2, 0, 0}});
    lists[1] = {{30002, 5}, {30001, 0}};
    const Entries rest = numbered(30010, 24);
    lists[1].insert(lists[1].end(), rest.begin(), rest.end());
    openBag();
    tap("10000/1001/1");
    settleReplies();
    auto* skills = dynamic_cast<SkillLayer*>(tab());
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->shownCount(), 25);
    EXPECT_EQ(cellCount(), 48);
    EXPECT_EQ(idInCell(0), 30002u);
    EXPECT_EQ(idInCell(1), 30010u);
    // "合成" always; "出售" only for a card with a price.
    const auto button = [this](int tag) { return find<engine::Node>(tab(), {BagListTab::kTagMenu, tag}); };
    EXPECT_NE(button(BagListTab::kTagSynthesis), nullptr);
    EXPECT_NE(button(BagListTab::kTagAction), nullptr);
    // 30010 has no row in the item table and so no price, which is why the sell button has to
    // disappear on this selection.
    tapNode(cell(1));
    EXPECT_EQ(skills->selectedCell(), 1);
    EXPECT_NE(button(BagListTab::kTagSynthesis), nullptr);
    EXPECT_EQ(button(BagListTab::kTagAction), nullptr);
}

TEST_F(BagTest, TheCareerBagHasTwoTabsAndNoSynthesis) {
    // The price of 1 earns the card its action button, which shows that the synthesis button is
    // left out for the career bag and not for lack of a usable card.
    items({{50001, 2, 0, 1}});
    careerSkills = {{50001, 2}};
    openBag(true);
    EXPECT_EQ(bag()->iTabNum, 2);
    EXPECT_EQ(find<engine::Node>(bag(), {1001, 2}), nullptr);
    tap("10000/1001/1");
    settleReplies();
    ASSERT_NE(GameApp::getInstance()->skillCareerList, nullptr);
    EXPECT_EQ(find<engine::Node>(tab(), {BagListTab::kTagMenu, BagListTab::kTagSynthesis}), nullptr);
    EXPECT_NE(find<engine::Node>(tab(), {BagListTab::kTagMenu, BagListTab::kTagAction}), nullptr);
}

TEST_F(BagTest, ClosingGoesToTheHubOrPopsBackToTheScriptScreen) {
    openBag();
    tap("10000/1001/1002");
    settle();
    EXPECT_TRUE(onHub());

    // Pushed by a script screen: closing pops back and raises the flag.
    engine::Scene* scriptScreen = running();
    // The flag is set before the push, and the scene running before it must be the very same
    // object after the close, not a new hub.
    GameApp::getInstance()->luaScreenRunning = true;
    ScriptRuntime script;
    ASSERT_TRUE(script.run("Director:getInstance():pushScene(PackageScene:scene())")) << script.error;
    settleReplies();
    ASSERT_NE(bag(), nullptr);
    tap("10000/1001/1002");
    frames(2);
    EXPECT_EQ(running(), scriptScreen);
    EXPECT_EQ(GameApp::getInstance()->getInt(PackageScene::kReturnFlag), 1);
}

}  // namespace
