/*
 * Drives the career store's market through a scripted loopback server and checks the prices,
 * purchases, paid refreshes and special marks it shows. The fixture below answers list, buy and
 * refresh requests from its own fields, which the server's thread reads while the test changes
 * them, so both sides take the mutex. A test fills those fields, opens the market, taps by tag
 * path and then waits for the connection to go idle before it looks at labels, balances and the
 * recorded requests. Two plain tests check the price arithmetic without a server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "net/records/ModeRecords.h"
#include "store/StoreCareerLayer.h"

namespace {

using storetest::Bytes;
using storetest::StoreTest;

// One market slot as the server sends it. Tests build it positionally, so the field order matters:
// Slot{8, 0} is slot 8, not on sale, with the remaining fields at their defaults.
struct Slot {
    uint8_t slot = 1;
    uint8_t onSale = 1;
    uint32_t model = 101;
    uint8_t colour = 1;
    uint16_t level = 1;
    uint32_t gold = 0;
    uint32_t diamonds = 30;
    uint8_t discount = 100;
};

// Appends a market list in the order the client reads it: a 7-byte head, then 24 bytes a slot, so
// one slot makes 31 bytes. The list reply and a successful refresh reply share this layout. The
// count is written as one byte, which limits a list to 255 slots.
void writeList(FrameBuilder& out, uint16_t refreshes, uint32_t renew, const std::vector<Slot>& slots) {
    out.u16(refreshes).u32(renew).u8(uint32_t(slots.size()));
    for (const Slot& s : slots) {
        out.u8(s.slot).u8(s.onSale).u8(0).u32(s.model).u8(s.colour).u16(s.level).u8(0).u8(0).u8(1).u8(1).u8(1);
        out.u32(s.gold).u32(s.diamonds).u8(s.discount);
    }
}

// The server fields may be changed between requests; the next answer is built from their new
// values.
class StoreMarketTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        writeStoreTable({});
        // serveStore has released the mutex by the time it calls this handler, so locking it again
        // here does not deadlock.
        serveStore([this](unsigned id, const Bytes&) {
            std::lock_guard<std::mutex> lock(mutex);
            if (id == StoreCareerLayer::kListRequest) {
                FrameBuilder reply(StoreCareerLayer::kListRequest);
                writeList(reply, refreshes, renew, slots);
                return reply.frame();
            }
            // Any id that is neither the list nor the purchase gets refreshAnswer, which is empty
            // until a test sets it.
            return id == StoreCareerLayer::kBuyRequest ? buyAnswer : refreshAnswer;
        });
    }
    StoreCareerLayer* market() const { return dynamic_cast<StoreCareerLayer*>(content()); }
    // openStore waits only for the store's own two records. The market list is a further request,
    // so it needs its own wait before market()->market() may be dereferenced.
    void openMarket() {
        openStore(0, true);
        ASSERT_NE(market(), nullptr);
        until("the market", [this] { return idle() && market()->market() != nullptr; });
    }
    static std::string buyButton(int i) { return "9999999/1000/1000/2000/" + std::to_string(2100 + i); }
    // Replaces a reply while the server may be running, hence the lock.
    void set(Bytes& field, const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        field = bytes;
    }

    std::vector<Slot> slots = {Slot{}};
    uint16_t refreshes = 0;
    uint32_t renew = 3600;
    Bytes buyAnswer;
    Bytes refreshAnswer;
};

TEST(StoreMarketPrices, RefreshCostGrowsToItsCap) {
    // The n-th refresh costs 50 times n until the tenth reaches 500: 9 gives 450, while 11 and
    // 1000 both stay at 500.
    const std::pair<int, int> rows[] = {{1, 50}, {5, 250}, {9, 450}, {10, 500}, {11, 500}, {1000, 500}};
    for (const auto& [n, cost] : rows) EXPECT_EQ(StoreCareerLayer::getRefrashCost(n), cost) << n;
}

TEST(StoreMarketPrices, DiscountedPricesAsTheConfirmationAsks) {
    struct Row {
        uint32_t diamonds;
        uint32_t gold;
        uint8_t discount;
        int64_t diamondsPaid;
        int64_t goldPaid;
    };
    // The product is taken in 64 bits: a large price does not wrap.
    const Row rows[] = {{30, 0, 2, 1, 0},          {30, 25000, 80, 24, 20000}, {1, 0, 100, 1, 0},
                        {500, 99, 100, 500, 99}, {4000000000u, 4000000000u, 99, 3960000000, 3960000000}};
    // 30 diamonds at 2 % would be 0.6, yet 1 is asked, so a discount does not make a priced item
    // free. A gold price of 0 stays 0. 4000000000 at 99 % gives 3960000000 only if the product,
    // 396000000000, is held in more than 32 bits.
    for (const Row& r : rows) {
        MSG_STORECAREER_ITEM item;
        item.iDiamondPrice = r.diamonds;
        item.iGoldPrice = r.gold;
        item.iDiscount = r.discount;
        EXPECT_EQ(StoreCareerLayer::diamondsToPay(item), r.diamondsPaid) << r.diamonds << " at " << int(r.discount);
        EXPECT_EQ(StoreCareerLayer::goldToPay(item), r.goldPaid) << r.gold << " at " << int(r.discount);
    }
}

TEST_F(StoreMarketTest, GoldPricesInTenThousandsAndItemsNotForGold) {
    {
        std::lock_guard<std::mutex> lock(mutex);  // the server thread reads them
        // The first slot costs 25000 gold at 80 %, so 20000, shown as 2 ten-thousands. The second
        // has a gold price of 0, which means it can't be bought with gold.
        slots = {Slot{1, 1, 101, 1, 1, 25000, 30, 80}, Slot{2, 1, 102, 1, 1, 0, 30, 100}};
    }
    openMarket();
    tap("9999999/1000/2000/2003");
    EXPECT_EQ(market()->currency(), StoreCareerLayer::kGoldCoins);
    EXPECT_TRUE(shows("2万")) << dump();
    EXPECT_TRUE(shows("不支持"));
    EXPECT_TRUE(shows("金币购买"));
    // Buy buttons carry tag 2100 plus the slot's index, so 2101 belongs to the item without a gold
    // price and must be hidden in this currency.
    engine::Node* menu = market()->getChildByTag(1000)->getChildByTag(2000);
    EXPECT_TRUE(menu->getChildByTag(2100)->isVisible());
    EXPECT_FALSE(menu->getChildByTag(2101)->isVisible());
    // Back in diamonds the same slot shows 30 at 80 %, which is 24.
    tap("9999999/1000/2000/2004");
    EXPECT_TRUE(shows("24钻"));
}

TEST_F(StoreMarketTest, PurchaseResultsShowTheirTextAndSomeReload) {
    struct Row {
        int result;
        std::string text;
        bool reload;
    };
    const std::vector<Row> rows = {{0, "购买成功！", true},
                                   {1, "您的钻石不足！", false},
                                   {2, "该商品已售出！", true},
                                   {3, "您的金币不足！", false},
                                   {4, "您的卡库已满！", false},
                                   {5, "该商品不支持使用金币购买！", false},
                                   {6, "商品列表已刷新，请重新选择！", true},
                                   {9, "数据验证错误9", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        GameApp* app = GameApp::getInstance();
        // The success row lowers the balance and drops the card list, so both are set up afresh
        // for each row.
        role().iDiamond = 1000;
        app->allCareerCardList = std::make_unique<MSG_CARDINFO_LIST>();
        FrameBuilder answer(StoreCareerLayer::kBuyRequest);
        answer.u8(uint32_t(row.result));
        // Only a success carries two more numbers. The second is the diamond charge, 24 here
        // although the slot is priced at 30, which shows that the client books the server's
        // figure: 1000 - 24 = 976.
        if (row.result == 0) answer.u32(0).u32(24);
        set(buyAnswer, answer.frame());
        openMarket();
        // Counted after opening, so the request that opened the market isn't taken for a reload.
        const int lists = countOf(StoreCareerLayer::kListRequest);
        tap(buyButton(0));
        EXPECT_TRUE(shows("购买需花费1钻石，您确定购买？") || shows("购买需花费30钻石，您确定购买？"));
        pressDialog(CCDialog::kTagOk);
        until("the purchase", [this] { return idle() && !market()->getChildByTag(21000); });
        EXPECT_TRUE(shows(row.text)) << dump();
        EXPECT_EQ(countOf(StoreCareerLayer::kListRequest) - lists, row.reload ? 1 : 0);
        // A reload adds a list request behind the purchase, so the purchase is the last request
        // but one then, and the last one otherwise.
        EXPECT_EQ(seen()[seen().size() - (row.reload ? 2 : 1)].second, (Bytes{1, 2}));
        // Only a success charges, and only the diamonds the reply names.
        EXPECT_EQ(role().iDiamond, row.result == 0 ? 976 : 1000);
        EXPECT_EQ(app->allCareerCardList == nullptr, row.result == 0);
    }
}

TEST_F(StoreMarketTest, AConfirmationAfterTheListWasReplacedSendsNothing) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Each list the server sends now runs out after one second.
        renew = 1;
    }
    openMarket();
    tap(buyButton(0));
    // The countdown runs out under the dialog and the list comes again.
    const int lists = countOf(StoreCareerLayer::kListRequest);
    // The fixture's wall clock stands still here; the countdown runs out through the played wait
    // alone.
    ASSERT_TRUE(play("wait 2.2\n"));
    until("the new list", [this] { return idle() && !market()->getChildByTag(21000); });
    // Compared with greater-than because the new list also lasts just one second and may itself be
    // replaced.
    ASSERT_GT(countOf(StoreCareerLayer::kListRequest), lists);
    pressDialog(CCDialog::kTagOk);
    frames(3);
    EXPECT_EQ(countOf(StoreCareerLayer::kBuyRequest), 0);
}

TEST_F(StoreMarketTest, APaidRefreshChargesAndItsListBecomesTheMarket) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Four refreshes are already used, so the next is the fifth and costs 5 × 50 = 250.
        refreshes = 4;
    }
    openMarket();
    EXPECT_TRUE(shows("× 250"));
    FrameBuilder answer(StoreCareerLayer::kRefreshRequest);
    answer.u8(0).u32(250);
    // The reply holds the result, the charge and then a whole list. Its slot id 7 differs from the
    // default 1, which proves that this list replaced the old one, and its count of 5 moves the
    // next price to 300.
    writeList(answer, 5, 3600, {Slot{7, 1, 201, 2, 3, 0, 90, 100}, Slot{8, 0}});
    set(refreshAnswer, answer.frame());
    tap("9999999/1000/2000/2001");
    EXPECT_TRUE(shows("刷新需花费250钻石，您确定刷新？"));
    pressDialog(CCDialog::kTagOk);
    until("the refresh", [this] { return idle() && !market()->getChildByTag(21000); });
    EXPECT_EQ(role().iDiamond, 750);
    ASSERT_EQ(market()->market()->arrItem.size(), 2u);
    EXPECT_EQ(market()->market()->arrItem[0].iSlotId, 7);
    EXPECT_TRUE(shows("× 300"));
    // Refused for short diamonds: the toast, and the list stays.
    set(refreshAnswer, FrameBuilder(StoreCareerLayer::kRefreshRequest).u8(1).frame());
    tap("9999999/1000/2000/2001");
    pressDialog(CCDialog::kTagOk);
    until("the refusal", [this] { return idle() && !market()->getChildByTag(21000); });
    EXPECT_TRUE(shows("钻石不足！"));
    EXPECT_EQ(market()->market()->arrItem[0].iSlotId, 7);
    EXPECT_EQ(role().iDiamond, 750);
}

TEST_F(StoreMarketTest, SpecialTrainingMarksNeedTheCachedCareerPlayer) {
    // Row 3001 names model 101 with colour 1 and level 1, the values of the default slot, so that
    // slot can earn the mark once the career player with model 3001 is cached.
    addTable("CareerStrengthPlayer.plist",
             {{"3001", "<key>1</key><dict><key>player1</key><integer>101</integer><key>player2</key><integer>0</integer>"
                       "<key>color3</key><integer>1</integer><key>color4</key><integer>0</integer>"
                       "<key>level1</key><integer>1</integer><key>level2</key><integer>0</integer></dict>"}});
    addPicture("storecareer_special.png", 40, 40);
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        GameApp* app = GameApp::getInstance();
        app->careerPlayerInfo.reset();
        if (cached) {
            app->careerPlayerInfo = std::make_unique<MSG_CAREERPLAYER_INFO>();
            app->careerPlayerInfo->cardId = 9;
            app->careerPlayerInfo->modelId = 3001;
        }
        // The market is opened anew for both cases, so the column is built with the player's
        // presence already decided.
        openMarket();
        engine::Node* column = market()->getChildByTag(1000)->getChildByTag(StoreCareerLayer::kTagColumn);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getChildByTag(StoreCareerLayer::kTagSpecial) != nullptr, cached);
    }
}

}  // namespace
