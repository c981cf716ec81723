/*
 * Covers what the action button does for different item types, from the press through request
 * 22002 to the state after the reply. The table-driven test checks the types used straight from
 * the bag, some after a confirmation: the request's bytes, the cached count, the message and the
 * pop-up of what was won. The remaining tests follow a refusal to the hub, the choice between
 * rename screen, quantity dialog and no button, the combining of fragments, and the condition on
 * career items. Items and lists are set before the bag opens, the answers before the press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BagFixture.h"
#include "bag/ChangeNameLayer.h"
#include "bag/SaleLayer.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/SkillDetailLayer.h"

namespace {

using bagtest::BagTest;
using bagtest::Item;
using bagtest::Bytes;

// A use of the selected item (the item tab's button 3000) and what follows
// from the reply.
struct UseRow {
    const char* name;
    Item item;
    unsigned held;
    int level;
    bool confirm;         // the press opens a confirmation first
    unsigned result;      // the server's answer (none asked when no request)
    int requests;         // 22002s sent
    unsigned count;       // what the request asks for
    unsigned heldAfter;   // the cached count after, or kRefetched
    const char* text;     // the dialog or toast shown, "" for none
    bool cardShown;       // the card detail of what the use made
    bool itemShown;       // the item pop-up of what a box gave
};
// Differs from the held numbers in the rows, so this count in the cache can come only from a
// second fetch and not from subtraction.
constexpr unsigned kRefetched = 9999;

class UseTest : public BagTest, public ::testing::WithParamInterface<UseRow> {};

TEST_P(UseTest, EachTypeSendsItsUseAndHandlesTheReply) {
    const UseRow& row = GetParam();
    // Besides the used item the table needs the two things the random box can win in these rows,
    // item 10110 and skill card 30001.
    items({row.item, {10110, 1, 0, 7}, {30001, 2, 0, 20}});
    GameApp::getInstance()->roleInfo->iLevel = uint8_t(row.level);
    lists[0] = {{row.item.id, row.held}};
    result[22002] = row.result;
    openBag();
    // A refetched list holds what the server now lists.
    lists[0] = {{row.item.id, kRefetched}};
    // From here on the cached list is the one loaded by openBag(), with the row's own count,
    // unless the use fetches it again.
    press();
    if (row.confirm) {
        ASSERT_EQ(dialogs(), std::vector<std::string>{"是否合成百搭卡?"});
        tapDialogOk();
    }
    const std::vector<Bytes> uses = sent(22002);
    // Rows that are stopped before sending expect 0 requests, so the payload is compared only when
    // there is one to index.
    ASSERT_EQ(int(uses.size()), row.requests);
    if (row.requests > 0) {
        EXPECT_EQ(moretest::payloadOf(uses[0]), FrameBuilder(0).u32(row.item.id).u16(row.count).payload());
    }
    const MSG_TOOLINFO_LIST* list = GameApp::getInstance()->propsList.get();
    // Even a refusal leaves the cached list in place while its message is up; it is closing the
    // message that drops it, as a later test shows.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->arrTool[0].toolNum, row.heldAfter);
    if (std::string(row.text).empty()) {
        EXPECT_TRUE(dialogs().empty()) << dialogs()[0];
    } else {
        EXPECT_EQ(dialogs(), std::vector<std::string>{row.text});
    }
    EXPECT_EQ(childOf<PlayerCardDetailListLayerNew>(tab()) != nullptr, row.cardShown);
    EXPECT_EQ(childOf<SkillDetailLayer>(bag()) != nullptr, row.itemShown);
}

// What the result means depends on the type. For a random box it is the id won, and 0 is a
// refusal; for a combination 0 is success. The item box packs two numbers in one, 20003 * 10000 +
// 5 = 200030005. A combination takes 100 pieces at once, so 100 leave 0 and 99 send nothing.
// Levels 39 and 40 lie on either side of the trainer bag's limit.
INSTANTIATE_TEST_SUITE_P(
    Types, UseTest,
    ::testing::Values(
        UseRow{"RandomBoxWinsAnItemAndRefetches", {10104, 6}, 3, 45, false, 10110, 1, 1, kRefetched, "", false, true},
        UseRow{"RandomBoxWinsASkillCardAndKeepsTheList", {10104, 6}, 3, 45, false, 30001, 1, 1, 2, "", false, true},
        UseRow{"RandomBoxRefused", {10104, 6}, 3, 45, false, 0, 1, 1, 3, "使用物品错误", false, false},
        UseRow{"ItemBoxOfFragments", {10105, 10}, 2, 45, false, 20003u * 10000 + 5, 1, 1, 1, "", false, true},
        UseRow{"WildcardPiecesCombine", {10107, 7}, 100, 45, true, 0, 1, 100, 0, "", true, false},
        UseRow{"WildcardPiecesShort", {10107, 7}, 99, 45, false, 0, 0, 0, 99, "道具数量不足", false, false},
        UseRow{"CombinationWithFullStorage", {10107, 7}, 150, 45, true, 6, 1, 100, 150, "球员卡库数量已满,请及时清理。",
               false, false},
        UseRow{"CombinationRefusedWithThree", {10107, 7}, 150, 45, true, 3, 1, 100, 150, "使用出错。", false, false},
        UseRow{"CombinationRefusedWithNine", {10107, 7}, 150, 45, true, 9, 1, 100, 150, "数据验证错误9", false, false},
        UseRow{"TrainerBagBelowLevel40", {10106, 9}, 1, 39, false, 0, 0, 0, 1, "教练功能40级开放", false, false},
        UseRow{"TrainerBagAtLevel40", {10106, 9}, 2, 40, false, 2001, 1, 1, 1, "", true, false},
        UseRow{"TrainerBagWithTooManyTrainers", {10106, 9}, 2, 40, false, 255, 1, 1, 2,
               "教练卡数量超过200,请及时清理。", false, false}),
    [](const ::testing::TestParamInfo<UseRow>& info) { return std::string(info.param.name); });

TEST_F(BagTest, ClosingARefusalLeavesForTheHubWithTheItemListDropped) {
    items({{10104, 6}});
    lists[0] = {{10104, 3}};
    result[22002] = 0;
    openBag();
    press();
    ASSERT_EQ(dialogs(), std::vector<std::string>{"使用物品错误"});
    // Closing the message is what leaves the bag; the hub must then find no item list, so that the
    // next bag starts from a fresh one.
    tapDialogOk();
    settle();
    EXPECT_TRUE(onHub());
    EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
}

TEST_F(BagTest, TheRenameCardOpensTheRenameScreenAndOtherItemsTheQuantityDialog) {
    items({{10145, 16}, {10110, 1, 0, 7}, {10200, 13, 0, 0}});
    lists[0] = {{10145, 1}, {10110, 4}, {10200, 1}};
    openBag();
    // Usable first, then by descending id.
    ASSERT_EQ(shownIds(), (std::vector<uint32_t>{10145, 10200, 10110}));
    press();
    EXPECT_NE(dynamic_cast<ChangeNameLayer*>(tab()->getChildByTag(BagListTab::kTagPanel)), nullptr);

    // Opening the bag again gets rid of the rename screen, which would otherwise still be the
    // tab's panel.
    openBag();
    // Cell 2 holds 10110, which has a price but is not usable; the dialog's limit is the four
    // held.
    tapNode(cell(2));
    press();
    auto* sale = dynamic_cast<SaleLayer*>(tab()->getChildByTag(BagListTab::kTagPanel));
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->iMaxNum, 4);
    // An item that is neither usable nor priced has no button at all.
    openBag();
    tapNode(cell(1));
    EXPECT_EQ(tab()->selectedCell(), 1);
    EXPECT_EQ(find<engine::Node>(tab(), {BagListTab::kTagMenu, BagListTab::kTagAction}), nullptr);
}

// The sixth value of the item, 30, is how many fragments one card takes, so 29 and 30 lie on
// either side of the limit.
TEST_F(BagTest, FragmentsCombineFromTheirUseNumbers) {
    items({{20101, 8, 1, 5, 2, 30, "101"}});
    for (const auto& [held, text] : std::vector<std::pair<unsigned, std::string>>{{29, "道具数量不足!"}, {30, ""}}) {
        lists[2] = {{20101, held}};
        // Drops the fragment list of the round before, so that the tab loads the new count.
        GameApp::getInstance()->jokerList.reset();
        openBag();
        tap("10000/1001/2");
        settleReplies();
        press();
        if (!text.empty()) {
            EXPECT_EQ(dialogs(), std::vector<std::string>{text}) << held;
            // Too few fragments bring up the message without asking first, and the next round
            // opens a new bag over it.
            continue;
        }
        ASSERT_EQ(dialogs(), std::vector<std::string>{"是否合成球员卡?"});
        tapDialogOk();
        ASSERT_EQ(sent(22002).size(), 1u);
        // The request asks for the 30 fragments used, not for one card. That brings the cached
        // count to 0, and an entry with no count has no cell, so the tab ends up empty.
        EXPECT_EQ(moretest::payloadOf(sent(22002)[0]), FrameBuilder(0).u32(20101).u16(30).payload());
        EXPECT_EQ(GameApp::getInstance()->jokerList->arrTool[0].toolNum, 0u);
        EXPECT_NE(childOf<PlayerCardDetailListLayerNew>(tab()), nullptr);
        EXPECT_EQ(tab()->shownCount(), 0);
    }
}

// The same press is tried with iCareerModel at 0 and at 1. At 0 a message appears and no panel
// opens; at 1 the quantity dialog opens, in its mode for career items.
TEST_F(BagTest, CareerItemsNeedTheCareerPlayerAwayFromTheClub) {
    items({{40001, 24}});
    lists[3] = {{40001, 2}};
    GameApp::getInstance()->roleInfo->iCareerModel = 0;
    openBag(true);
    press();
    EXPECT_EQ(dialogs(), std::vector<std::string>{"球员已归队，不能使用生涯道具。"});
    EXPECT_EQ(tab()->getChildByTag(BagListTab::kTagPanel), nullptr);

    GameApp::getInstance()->roleInfo->iCareerModel = 1;
    // The role is changed first and the bag opened again, which also clears away the message from
    // the refused press.
    openBag(true);
    press();
    auto* sale = dynamic_cast<SaleLayer*>(tab()->getChildByTag(BagListTab::kTagPanel));
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->iMode, SaleLayer::kModeCareerItems);
}

}  // namespace
