/*
 * Plays the store's draw screen by tapping its buttons and compares the request sent, the balance,
 * the timers and the dialogs with what each case expects. A test sets the balance, the timers and
 * the server's next answer, opens the store on a tab, taps a pool's button and waits for the draw
 * to settle. Too few diamonds stop a draw before any request is sent. The price, the timers and
 * the cached lists change after a successful reply, so a refused draw costs nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "net/records/RawRecords.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/tables/StoreItem.h"
#include "store/StoreExtractLayer.h"
#include "store/StoreRecharge.h"

namespace {

using storetest::Bytes;
using storetest::Entry;
using storetest::ListItem;
using storetest::StoreTest;

// A draw reply with these ids and the title list.
Bytes drawn(const std::vector<uint16_t>& ids, const std::string& titles = "") {
    FrameBuilder reply(StoreExtractLayer::kDrawRequest);
    reply.u8(uint32_t(ids.size()));
    for (uint16_t id : ids) reply.u16(id);
    return reply.u8(0).u8(0).u8(0).u8(0).u8(0).text16(titles).frame();
}
// A refusal comes under the same id as a draw and holds one byte, the code.
Bytes refused(int code) { return FrameBuilder(StoreExtractLayer::kDrawRequest).u8(uint32_t(code)).frame(); }

class StoreDrawTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        // Pools 1-3 player draws, 4-6 skill draws: price p and ten 9 p.
        writeStoreTable({{1, 1, 0, 0, 0, 30, 270},
                         {2, 1, 0, 0, 0, 100, 701},
                         {3, 1, 0, 0, 0, 300, 2700},
                         {4, 1, 0, 0, 0, 20, 180},
                         {5, 1, 0, 0, 0, 60, 540},
                         {6, 1, 0, 0, 0, 200, 1800}});
        list = {{1}, {2}, {3}, {4}, {5}, {6}};
        // Every pool on its timer; pool 0 of each tab has 3 free draws left.
        timers = {100, 3, 100, 1, 100, 1, 100, 3, 100, 1, 100, 1};
    }
    void serveDraws() {
        serveStore([this](unsigned, const Bytes&) {
            // The lock is shared with setAnswer, as a test may change the answer while the server
            // is running. The answer is read at each request, so it can be switched between two
            // draws.
            std::lock_guard<std::mutex> lock(mutex);
            return answer;
        });
    }
    StoreExtractLayer* draw() const { return dynamic_cast<StoreExtractLayer*>(content()); }
    // A button of pool p's column, or of the ten-draw page.
    static std::string column(int p, int tag) {
        // The pool number shifts two nodes on the path, 7002 and 3003 for pool 2. The button's own
        // tag is shifted as well, but by the caller.
        const int c = p;
        return "9999999/1000/40000/" + std::to_string(7000 + c) + "/" + std::to_string(3001 + c) + "/5006/5004/" +
               std::to_string(tag);
    }
    static std::string page(int tag) { return "9999999/1000/40000/5004/" + std::to_string(tag); }
    void setAnswer(const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        answer = bytes;
    }
    // "购买", the column rises, then "购买一次".
    void buyOnce(int p) {
        tap(column(p, StoreExtractLayer::kTagExpand + p));
        // The column has to finish rising before the single button is tapped at its new place.
        ASSERT_TRUE(play("wait 0.6\n"));
        tap(column(p, StoreExtractLayer::kTagSingle + p));
    }
    void settleDraw() {
        until("the draw", [this] { return idle() && !draw()->getChildByTag(21000); });
        ASSERT_TRUE(play("wait 1\n"));
    }
    std::string dialogText() const {
        CCDialog* d = topDialog(running());
        engine::Node* panel = d ? d->getChildByTag(CCDialog::kTagBackground) : nullptr;
        // A missing dialog gets a text of its own, so that it cannot be taken for a dialog without
        // a label, which gives an empty string.
        if (!panel) return "(no dialog)";
        for (engine::Node* child : panel->getChildren()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(child)) return label->getString();
        }
        return "";
    }

    Bytes answer;
};

TEST(StoreDrawPrices, VipReductionThenTheDiscount) {
    struct Row {
        int vip;
        int price;
        bool discount;
        int percent;
        int single;
    };
    // VIP 3 takes 5 per cent off and VIP 6 takes 10. The discount then applies to what is left:
    // 100 becomes 90, and 80 per cent of that is 72. Fractions are dropped, so half of 99 is 49
    // and 7 at VIP 5 comes to 6.
    const Row rows[] = {{2, 100, false, 0, 100}, {3, 100, false, 0, 95}, {6, 100, false, 0, 90},
                        {6, 100, true, 80, 72},  {0, 99, true, 50, 49},   {5, 7, false, 0, 6}};
    for (const Row& r : rows) {
        StoreItem entry;
        entry.arr[5] = r.price;
        entry.arr[6] = r.price * 10;
        const StoreExtractLayer::Prices p = StoreExtractLayer::priceOf(entry, r.vip, r.discount, r.percent);
        EXPECT_EQ(p.single, r.single) << "VIP " << r.vip << ", price " << r.price;
    }
}

TEST_F(StoreDrawTest, ATenDrawNeedsTheWholeTenPrice) {
    serveDraws();
    setAnswer(drawn({201, 202, 203}));
    // One short of the 701 in the table. Ten singles would cost 1000, so the draw that passes with
    // 701 shows that the table's own price for ten is the one compared.
    role().iDiamond = 700;
    openStore(0);
    tap(column(1, StoreExtractLayer::kTagTen + 1));
    EXPECT_EQ(dialogText(), StoreExtractLayer::kShortText);
    EXPECT_FALSE(draw()->onDrawPage());
    EXPECT_EQ(countOf(StoreExtractLayer::kDrawRequest), 0);
    pressDialog(CCDialog::kTagCancel);

    role().iDiamond = 701;
    tap(column(1, StoreExtractLayer::kTagTen + 1));
    ASSERT_TRUE(draw()->onDrawPage());
    ASSERT_TRUE(play("wait 0.7\n"));
    settleDraw();
    ASSERT_EQ(seen().back().first, unsigned(StoreExtractLayer::kDrawRequest));
    // The body is the tab, the pool counted from 0 and the mode, here 2 for ten.
    EXPECT_EQ(seen().back().second, (Bytes{0, 1, 2}));
    EXPECT_EQ(role().iDiamond, 0);
    // The three ids it has, no more.
    engine::Node* cards = draw()->getChildByTag(StoreExtractLayer::kTagPage)->getChildByTag(StoreExtractLayer::kTagCards);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->getChildren().size(), 3u);
}

TEST_F(StoreDrawTest, ABalanceBelowZeroBuysNothing) {
    serveDraws();
    // The balance must be compared as a signed number: read as unsigned, -5 would be a huge sum
    // and the draw would go out.
    role().iDiamond = -5;
    openStore(0);
    buyOnce(0);
    EXPECT_EQ(dialogText(), StoreExtractLayer::kShortText);
    EXPECT_EQ(countOf(StoreExtractLayer::kDrawRequest), 0);
    // Its confirm opens the recharge panel over the store.
    pressDialog(CCDialog::kTagOk);
    EXPECT_NE(childOf<StoreRecharge>(store()), nullptr);
}

TEST_F(StoreDrawTest, RefusalsShowTheirTextAndTheLaterOnesGoHome) {
    struct Row {
        int code;
        std::string text;
        bool home;
    };
    const std::vector<Row> rows = {{1, StoreExtractLayer::kBankFullText, false},
                                   {2, "抽卡失败:当日免费次数已尽", true},
                                   {3, "抽卡失败:不在免费时间内", true},
                                   {4, "数据验证错误4", true}};
    // Timers are pairs of seconds and free draws left, so index 2 holds pool 1's seconds.
    timers[2] = 0;  // pool 1 is free
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // Going home drops the role record, so each row needs a new one before its balance can be
        // set.
        GameApp::getInstance()->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role().iDiamond = 1000;
        // The server is started once; the later rows change nothing but its answer.
        if (!server) serveDraws();
        setAnswer(refused(row.code));
        openStore(0);
        tap(column(1, StoreExtractLayer::kTagFree + 1));
        until("the refusal", [this] { return idle() && !draw()->getChildByTag(21000); });
        EXPECT_TRUE(shows(row.text)) << dump();
        EXPECT_EQ(role().iDiamond, 1000);
        if (row.home) {
            pressDialog(CCDialog::kTagOk);
            frames(3);
            EXPECT_TRUE(onHub());
            EXPECT_EQ(GameApp::getInstance()->roleInfo, nullptr);
        }
    }
}

TEST_F(StoreDrawTest, ASuccessChargesRestartsTimersAndDropsTheChangedLists) {
    serveDraws();
    setAnswer(drawn({101}));
    timers[0] = 0;  // player pool 0 free, 3 left
    openStore(0);
    GameApp* app = GameApp::getInstance();
    // An empty list is put in so that its removal can be seen. A draw adds cards, and a list
    // cached before it would be out of date.
    app->allCardList = std::make_unique<MSG_CARDINFO_LIST>();
    // A free draw leaves the diamonds and restarts the pool's timer.
    tap(column(0, StoreExtractLayer::kTagFree));
    settleDraw();
    EXPECT_EQ(seen().back().second, (Bytes{0, 0, 0}));
    EXPECT_EQ(role().iDiamond, 1000);
    // The pool's timer goes back to 600 seconds, and its free draws drop from 3 to 2.
    EXPECT_EQ(store()->drawTimers()->arrValue[0], 600u);
    EXPECT_EQ(store()->drawTimers()->arrValue[1], 2u);
    EXPECT_EQ(app->allCardList, nullptr);
    // The drawn card's detail is up; it goes as its own close would take it.
    engine::Node* detail = childOf<PlayerCardDetailListLayerNew>(draw());
    ASSERT_NE(detail, nullptr);
    detail->removeFromParent(true);
    frames(1);
    // A single draw costs the single price; the card's detail pops up.
    buyOnce(1);
    settleDraw();
    EXPECT_EQ(seen().back().second, (Bytes{0, 1, 1}));
    // The free draw before cost nothing, so the single price of 100 comes off the full 1000.
    EXPECT_EQ(role().iDiamond, 900);
}

TEST_F(StoreDrawTest, ASkillTenDrawInTheTopPoolGivesThirtyThousandGold) {
    serveDraws();
    setAnswer(drawn({20007, 20008, 20009, 20007, 20008, 20009, 20007, 20008, 20009, 20007}));
    role().iDiamond = 2000;
    openStore(1);
    tap(column(2, StoreExtractLayer::kTagTen + 2));
    ASSERT_TRUE(play("wait 0.7\n"));
    settleDraw();
    EXPECT_EQ(seen().back().second, (Bytes{1, 2, 2}));
    // The gold comes on top of the 5000 held. The price is that of table entry 6, because the
    // skill tab's pools follow the three player pools: tab 1, pool 2 is the sixth.
    EXPECT_EQ(role().iMoney, 5000 + 30000);
    EXPECT_EQ(role().iDiamond, 2000 - 1800);
}

TEST_F(StoreDrawTest, TheGuidedDrawGoesUnderItsOwnIdAndThenOnlyCloseActs) {
    serveDraws();
    setAnswer(drawn({101}));
    timers[2] = 0;
    GameApp::getInstance()->guideStep = StoreExtractLayer::kGuideStep;
    openStore(0);
    // Only the centre pool's draw acts.
    tap(column(0, StoreExtractLayer::kTagTen));
    EXPECT_FALSE(draw()->onDrawPage());
    tap(column(1, StoreExtractLayer::kTagFree + 1));
    settleDraw();
    ASSERT_FALSE(seen().empty());
    // The request id is built from the guide step, while the reply bears the usual draw id and is
    // still accepted.
    EXPECT_EQ(seen().back().first, unsigned(StoreExtractLayer::kGuideRequestBase + StoreExtractLayer::kGuideStep));
    EXPECT_EQ(seen().back().second, (Bytes{0, 1, 0}));
    // Answered as 50000: the store now lets only its close button act.
    tap("9999999/1001/1");
    // The tap before this had no effect, so the store is still on the tab it was opened with.
    EXPECT_EQ(store()->currentTab(), 0);
    tap("9999999/1001/1002");
    frames(3);
    EXPECT_TRUE(onHub());
}

}  // namespace
