#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BagFixture.h"
#include "bag/SaleBuyOwner.h"
#include "bag/SaleLayer.h"
#include "base/Retained.h"
#include "label/TextLabel.h"
#include "net/records/StoreRecords.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

using bagtest::BagTest;
using bagtest::Bytes;
using bagtest::Item;

class SaleTest : public BagTest {
public:
    // Asks the tab again on each call, because the dialog goes away after a successful sale or
    // use; null then means that it has closed.
    SaleLayer* sale() const {
        engine::Node* t = tab();
        return t ? dynamic_cast<SaleLayer*>(t->getChildByTag(BagListTab::kTagPanel)) : nullptr;
    }
    // The tags from the scene down to a button of the dialog, as tap() takes them.
    std::string salePath(int button) const { return "10000/1000/9000/1000/" + std::to_string(button); }
    // Opens the quantity dialog on the first item and lets it slide in.
    void openSale(const Item& item, unsigned held) {
        items({item});
        lists[0] = {{item.id, held}};
        // The item table and the list must be set before this, since the press acts on the first
        // item listed.
        openBag();
        press();
        ASSERT_NE(sale(), nullptr);
        settle();
    }
    void pressSale(int button, int times = 1) {
        for (int i = 0; i < times; ++i) tap(salePath(button));
    }
    // Long enough for every coin and box picture to land and the dialog to slide out.
    void animations() { ASSERT_TRUE(play("wait 3\n")); }
};

// The dialog starts at 1, so two presses of plus make 3.
TEST_F(SaleTest, ASaleCreditsExactlyItsTotalAndSlidesOutOnce) {
    openSale({10110, 1, 0, 7}, 5);
    pressSale(SaleLayer::kTagPlus, 2);
    EXPECT_EQ(sale()->iNum, 3);
    // For a sale 1 means success and 0 a refusal, the reverse of a use or a purchase, where 0 is
    // success.
    result[22001] = 1;
    pressSale(SaleLayer::kTagSell);
    settleReplies();
    ASSERT_EQ(sent(22001).size(), 1u);
    EXPECT_EQ(moretest::payloadOf(sent(22001)[0]), FrameBuilder(0).u32(10110).u16(3).payload());
    // In whole numbers 21 / 15 is 1, and 15 coins of 1 would come to 15, so the credit cannot rest
    // on the coins' shares alone.
    EXPECT_EQ(sale()->iCoinNum, 15);
    animations();
    // 3 x 7 = 21, though each of the 15 coins carries 21 / 15.
    EXPECT_EQ(GameApp::getInstance()->getMoney(), 1000 + 21);
    EXPECT_EQ(sale(), nullptr);
    // The cached count drops by what was sold, 5 - 3 = 2, without a new list from the server.
    EXPECT_EQ(GameApp::getInstance()->propsList->arrTool[0].toolNum, 2u);
    EXPECT_EQ(tab()->getChildByTag(SaleLayer::kTagBlocker), nullptr);
    EXPECT_EQ(find<engine::Node>(tab(), {BagListTab::kTagMenu, BagListTab::kTagAction}) != nullptr, true);
}

// After a refusal nothing may have moved: the count stays at 5, the balance at 1000, and the
// dialog stays open.
TEST_F(SaleTest, ARefusedSaleKeepsTheCountAndTheDialog) {
    openSale({10110, 1, 0, 7}, 5);
    result[22001] = 0;
    pressSale(SaleLayer::kTagSell);
    settleReplies();
    EXPECT_EQ(dialogs(), std::vector<std::string>{"出售物品错误"});
    EXPECT_EQ(GameApp::getInstance()->propsList->arrTool[0].toolNum, 5u);
    EXPECT_EQ(GameApp::getInstance()->getMoney(), 1000);
    EXPECT_NE(sale(), nullptr);
}

// Energy: 118 of 120 takes one drink at the most; "MAX" gives at least one.
TEST_F(SaleTest, EnergyDrinksStopAtTheCapAndTheUseCutsToIt) {
    struct Row {
        int energy;
        int plusPresses;
        int expected;
    };
    // Nine drinks are held, so the cap sets the limit and not the stock. With 20 points of room
    // four fit; with 2 points one is still allowed, and at a full 120 the button still gives one.
    for (const Row& row : {Row{118, 3, 1}, Row{100, 10, 4}, Row{120, 0, 1}}) {
        GameApp::getInstance()->roleInfo->iEnergy = row.energy;
        // Drops the cached list, so the bag opens with the nine drinks from lists[0].
        GameApp::getInstance()->propsList.reset();
        openSale({10144, 11, 1, 0}, 9);
        pressSale(SaleLayer::kTagPlus, row.plusPresses);
        pressSale(SaleLayer::kTagMore);
        EXPECT_EQ(sale()->iNum, row.expected) << row.energy;
    }
    // The use itself is tried at 118: one drink would go past the cap, so the energy ends at 120,
    // and the count goes from 9 to 8.
    GameApp::getInstance()->roleInfo->iEnergy = 118;
    GameApp::getInstance()->propsList.reset();
    openSale({10144, 11, 1, 0}, 9);
    result[22002] = 0;
    pressSale(SaleLayer::kTagUse);
    settleReplies();
    animations();
    EXPECT_EQ(GameApp::getInstance()->roleInfo->iEnergy, 120);
    EXPECT_EQ(GameApp::getInstance()->propsList->arrTool[0].toolNum, 8u);
    EXPECT_EQ(sale(), nullptr);
}

TEST_F(SaleTest, UsesEndByTheirAnimationOrSlideOutAndRefusalsShowTheirText) {
    struct Row {
        const char* name;
        Item item;
        unsigned result;
        int presses;
        int goldAfter;
        int diamondsAfter;
        const char* text;
    };
    // Where presses is 0 the quantity stays at the initial 1. A result of 0 is success; the
    // refusals show that 1 has a text of its own, while 3 is appended to a general one.
    const std::vector<Row> rows = {
        // 3 boxes of 7 gold: 21 exactly, though paid out in five steps.
        {"GoldBox", {10101, 3, 1, 0, 2, 1, "7"}, 0, 2, 1021, 50, ""},
        {"JewelBox", {10102, 4, 1, 0, 2, 1, "4"}, 0, 0, 1000, 54, ""},
        {"EquipmentBox", {10103, 5, 1, 0, 2, 1, "{10110,10144,10101,10102}"}, 0, 0, 1000, 50, ""},
        // A type with no animation of its own slides out as an energy use does.
        {"OtherType", {10120, 12, 1, 0}, 0, 0, 1000, 50, ""},
        {"RefusedWithThree", {10121, 12, 1, 0}, 3, 0, 1000, 50, "数据验证错误3"},
        {"RefusedWithOne", {10122, 12, 1, 0}, 1, 0, 1000, 50, "使用失败,没有对应的物品"},
    };
    // One item table for all rows: the tables are read once.
    std::vector<Item> table;
    for (const Row& row : rows) table.push_back(row.item);
    items(table);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The balances carry over from row to row, so they go back to their starting values before
        // the next use.
        GameApp::getInstance()->roleInfo->iMoney = 1000;
        GameApp::getInstance()->roleInfo->iDiamond = 50;
        lists[0] = {{row.item.id, 5}};
        GameApp::getInstance()->propsList.reset();
        openBag();
        press();
        ASSERT_NE(sale(), nullptr);
        settle();
        pressSale(SaleLayer::kTagPlus, row.presses);
        result[22002] = row.result;
        pressSale(SaleLayer::kTagUse);
        settleReplies();
        animations();
        // Replies are awaited a second time, for requests sent while the animations ran.
        settleReplies();
        EXPECT_EQ(GameApp::getInstance()->getMoney(), row.goldAfter);
        EXPECT_EQ(GameApp::getInstance()->getDiamond(), row.diamondsAfter);
        if (std::string(row.text).empty()) {
            EXPECT_EQ(sale(), nullptr);
            EXPECT_EQ(tab()->getChildByTag(SaleLayer::kTagBlocker), nullptr);
            // The count falls by the quantity used, presses plus one: the gold box goes from 5 to
            // 2. The equipment box, type 5, ends at 5 again, the count that lists[0] still gives.
            EXPECT_EQ(GameApp::getInstance()->propsList ? GameApp::getInstance()->propsList->arrTool[0].toolNum : 0u,
                      row.item.type == 5 ? 5u : 5u - unsigned(row.presses + 1));
        } else {
            EXPECT_EQ(dialogs(), std::vector<std::string>{row.text});
            // A refused use leaves the dialog up, so the user can still close it or try again.
            EXPECT_NE(sale(), nullptr);
        }
    }
}

TEST_F(SaleTest, ARandomBoxGoesOneAtATime) {
    items({{10104, 6}});
    lists[0] = {{10104, 7}};
    openBag();
    // The dialog is built directly and gets no parent, so the Retained holds the reference that
    // keeps it alive for the check. Seven boxes are held, yet the limit must be 1.
    engine::Retained<SaleLayer> layer(SaleLayer::createWithChoseIndex(0, SaleLayer::kModeItems));
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->iMaxNum, 1);
}

// The store's item tab, as far as the quantity dialog needs it.
class StoreStandIn : public engine::Layer, public SaleBuyOwner {
public:
    static StoreStandIn* create() { return engine::createAutoreleased<StoreStandIn>(); }
    void chgTopInfo() override { ++topBars; }
    void setScrollLayer() override { ++grids; }
    // Both counters record calls, so a test can tell that the owner was notified once and not
    // twice.
    int topBars = 0;
    int grids = 0;
};

// Opens the dialog in its buying role on a scene of its own, without the bag. The dialog receives
// a pointer to entry, so the stock it lowers can be read back from this fixture.
class BuyTest : public SaleTest {
public:
    // Shows a new dialog for the given offer and returns it, or null if none could be created. The
    // scene owns owner and built, and a further call replaces both, so pointers from an earlier
    // call must not be used afterwards.
    SaleLayer* openBuy(int price, int type, int status, uint16_t stock) {
        items({{10144, 11, 1, 0}});
        storeItem = {};
        // Slot 0 is the id that the request names, slot 1 picks the balance (1 is diamonds, 4 is
        // money), slot 2 at 5 makes the stock count, slot 3 is the item and slot 5 the price.
        storeItem.arr[0] = 77;
        storeItem.arr[1] = type;
        storeItem.arr[2] = status;
        storeItem.arr[3] = 10144;
        storeItem.arr[5] = price;
        entry.stockNum = stock;
        const auto build = [this] {
            engine::Scene* scene = engine::Scene::create();
            owner = StoreStandIn::create();
            // The tags 10000 and 9000 are what buyPath() and moreCaption() look for.
            scene->addChild(owner, 0, 10000);
            built = SaleLayer::createWithToolInfo(storeItem, &entry, owner);
            if (built) {
                built->setPosition(960, 0);
                owner->addChild(built, 1, 9000);
            }
            return scene;
        };
        // The first call starts the app on the new scene; later ones in the same test find it
        // running and swap the scene.
        if (runner) {
            engine::Director::getInstance()->replaceScene(build());
            frames(1);
            settle();
        } else {
            open(build);
        }
        return built;
    }
    std::string buyPath(int button) const { return "10000/9000/1000/" + std::to_string(button); }
    // Empty when the button or its caption is not there, so a comparison fails instead of
    // crashing.
    std::string moreCaption() const {
        auto* more = find<MyMenuItem>(running(), {10000, 9000, 1000, SaleLayer::kTagMore});
        auto* caption = more ? find<engine::TextLabel>(more, {MyMenuItem::kTagCaption}) : nullptr;
        return caption ? caption->getString() : "";
    }

    StoreItem storeItem;
    MSG_STORE_ITEM entry;
    StoreStandIn* owner = nullptr;
    SaleLayer* built = nullptr;
};

TEST_F(BuyTest, TheQuantityIsWhatTheBalancePaysForAtMost250AndTheStockLeft) {
    struct Row {
        const char* name;
        int balance;
        int price;
        int status;
        uint16_t stock;
        int max;
    };
    // 95 / 10 gives 9, 10000 / 1 is cut to 250, and a stock of 3 with status 5 cuts it to 3; with
    // status 0 a stock of 0 sets no limit. The negative balance must stay the last row, as the tap
    // after the loop relies on its dialog.
    for (const Row& row : {Row{"Diamonds95Price10", 95, 10, 0, 0, 9}, Row{"LargeBalance", 10000, 1, 0, 0, 250},
                           Row{"PriceZeroNeverDivides", 50, 0, 0, 0, 250}, Row{"ThreeLeft", 10000, 1, 5, 3, 3},
                           Row{"NegativeBalance", -1, 10, 0, 0, 0}}) {
        GameApp::getInstance()->roleInfo->iDiamond = row.balance;
        SaleLayer* layer = openBuy(row.price, 1, row.status, row.stock);
        ASSERT_NE(layer, nullptr) << row.name;
        EXPECT_EQ(layer->iMaxNum, row.max) << row.name;
        EXPECT_EQ(layer->iNum, row.max > 0 ? 1 : 0) << row.name;
    }
    // Nothing affordable (the last row): the buy button only says so.
    tap(buyPath(SaleLayer::kTagBuy));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"您的钻石不足！"});
    EXPECT_TRUE(sent(50003).empty());
}

// The counts run 1 + 10 = 11, + 10 = 21, + 20 = 41, + 50 = 91. The caption read after a press
// announces the next step, so it is one ahead of the count.
TEST_F(BuyTest, ThePlusTenButtonStepsTenTenTwentyFifty) {
    GameApp::getInstance()->roleInfo->iDiamond = 100000;
    SaleLayer* layer = openBuy(1, 1, 0, 0);
    std::vector<int> counts;
    std::vector<std::string> captions;
    for (int i = 0; i < 4; ++i) {
        tap(buyPath(SaleLayer::kTagMore));
        counts.push_back(layer->iNum);
        captions.push_back(moreCaption());
    }
    EXPECT_EQ(counts, (std::vector<int>{11, 21, 41, 91}));
    EXPECT_EQ(captions, (std::vector<std::string>{"+10", "+20", "+50", "+50"}));

    // With 95 diamonds at a price of 10 the limit is 9: the step from 1 to 11 is cut to 9, and the
    // caption stays at its first step.
    GameApp::getInstance()->roleInfo->iDiamond = 95;
    layer = openBuy(10, 1, 0, 0);
    tap(buyPath(SaleLayer::kTagMore));
    EXPECT_EQ(layer->iNum, 9);
    EXPECT_EQ(moreCaption(), "+10");
}

TEST_F(BuyTest, APurchaseSpendsTheBalanceAndLowersTheStockByTheQuantity) {
    GameApp::getInstance()->roleInfo->iMoney = 1000;
    SaleLayer* layer = openBuy(10, 4, 5, 8);
    for (int i = 0; i < 4; ++i) tap(buyPath(SaleLayer::kTagPlus));
    ASSERT_EQ(layer->iNum, 5);
    // A list is put in the cache so that finding null later proves the purchase dropped it.
    GameApp::getInstance()->propsList = std::make_unique<MSG_TOOLINFO_LIST>();
    result[50003] = 0;
    tap(buyPath(SaleLayer::kTagBuy));
    // The lookups go through the dialog's tag, so this wait holds only because a purchase leaves
    // the dialog on the screen.
    until("the purchase", [this] { return idle() && !running()->getChildByTag(10000)->getChildByTag(9000)->getChildByTag(21000); });
    ASSERT_EQ(sent(50003).size(), 1u);
    // The quantity is a single byte here, while a sale sends two; the limit of 250 fits in it.
    EXPECT_EQ(moretest::payloadOf(sent(50003)[0]), FrameBuilder(0).u32(77).u8(5).payload());
    // Five at 10 cost 50, leaving 950, and the stock goes from 8 to 3. That stock is the new
    // limit, and the quantity starts again at 1.
    EXPECT_EQ(GameApp::getInstance()->getMoney(), 950);
    EXPECT_EQ(entry.stockNum, 3u);
    EXPECT_EQ(layer->iMaxNum, 3);
    EXPECT_EQ(layer->iNum, 1);
    EXPECT_EQ(owner->topBars, 1);
    EXPECT_EQ(owner->grids, 1);
    EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"购买成功,请到包裹查看！"});
}

}  // namespace
