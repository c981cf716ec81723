/*
 * Follows a recharge from a tap on a pack, through the host's pay call, to the diamonds, month
 * card days, VIP level and notice it brings. The host reports its result from another thread, and
 * the credit is booked on a later frame of the render thread, so tests run frames between the
 * report and their checks. The local host records each call, which lets a test read what was
 * handed over, and it can be told to answer by itself. The role record and the flags in GameApp
 * are shared state that each test sets before it pays.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "app/AppNatives.h"
#include "app/LocalHostServices.h"
#include "label/TextHolder.h"
#include "more/MoreScene.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/GameUtil.h"
#include "store/StoreRecharge.h"

namespace {

using storetest::StoreTest;

// The path down to the pack buttons. The button tag is 2000 plus the pack's number, so 2004 is
// pack 4, at 50 yuan.
const std::string kPackPath = "9999999/10000/3001/3002/3003/";

// Writes the pack table, the login ids and the saved user name and id that a pay call draws its
// texts from.
class StoreRechargeTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        // The seven packs: the month card (30 yuan) first, then 5, 10, 50, 100, 500, 1000.
        const int prices[] = {30, 5, 10, 50, 100, 500, 1000};
        std::vector<std::pair<std::string, std::string>> packs;
        for (int k = 0; k < 7; ++k) {
            packs.push_back({std::to_string(k + 1),
                             "<key>price</key><integer>" + std::to_string(prices[k]) +
                                 "</integer><key>diamond</key><integer>" + std::to_string(prices[k] * 10) +
                                 "</integer><key>extra</key><integer>0</integer><key>id</key><string>pack." +
                                 std::to_string(k + 1) + "</string><key>name</key><string>钻石包" +
                                 std::to_string(k + 1) + "</string>"});
        }
        addTable("Recharge_Alipay.plist", packs);
        writeStoreTable({});
        GameApp* app = GameApp::getInstance();
        app->loginClubId = 5001;
        app->partnerLoginId = 11;
        engine::SettingsStore::getInstance()->setStringForKey("mirlopusername", "玩家一");
        engine::SettingsStore::getInstance()->setStringForKey("KEY_USERID", "player-1");
    }
    // Gives null if the installed host services are not the local ones, and the callers here don't
    // check for that.
    static LocalHostServices* host() { return dynamic_cast<LocalHostServices*>(HostServices::getInstance()); }
    // The host reports a payment from a thread of its own, as the phone's does.
    static void payFromHost(int code, int price) {
        // The thread is joined at once, so the report has fully arrived when this returns. A
        // credit booked on the host's thread would therefore already be visible to the caller.
        std::thread hostThread([code, price] { AppNatives::getInstance()->payResult(code, price); });
        hostThread.join();
    }
    // Picks the pay calls out of everything the host recorded, in the order they were made.
    std::vector<LocalHostServices::Call> payCalls() const {
        std::vector<LocalHostServices::Call> pays;
        for (const auto& call : host()->calls()) {
            if (call.method == "pay") pays.push_back(call);
        }
        return pays;
    }
    StoreRecharge* panel() const { return store() ? childOf<StoreRecharge>(store()) : nullptr; }
    // Starts the server and opens the store's item tab, then the recharge panel. Call it once,
    // before the first pack tap.
    void openPanel() {
        serveStore();
        openStore(2);
        tap("9999999/1001/1004");
        ASSERT_NE(panel(), nullptr);
    }
    // Reads the balance as drawn in the store's top bar, which can lag behind the role record.
    // Returns "(none)" if the bar or its label is missing.
    std::string topDiamonds() const {
        engine::Node* bar = store()->getChildByTag(GameUtil::kTagTopBar);
        auto* value = bar ? dynamic_cast<engine::TextHolder*>(bar->getChildByTag(GameUtil::kTagTopDiamonds)) : nullptr;
        return value ? value->getString() : "(none)";
    }
};

TEST_F(StoreRechargeTest, APaymentFromTheHostIsCreditedOnceOnTheNextFrame) {
    struct Row {
        int price;
        int credit;
        int monthCard;
        bool panel;
    };
    // A price of 50 credits 550, more than the 500 in the pack table, and 30 also brings 30 month
    // card days. No pack costs 6, so it credits nothing, but the payment still counts as done and
    // still raises the notice.
    const Row rows[] = {{50, 550, 0, true}, {50, 550, 0, false}, {30, 300, 30, true}, {6, 0, 0, true}, {6, 0, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.price) + (row.panel ? " with a panel" : " without a panel"));
        GameApp* app = GameApp::getInstance();
        app->roleInfo = std::make_unique<MSG_ROLEINFO_RESPONSE>();
        role().iDiamond = 100;
        // A row without a panel leaves its notice pending. Cleared here, it can't show up in the
        // next row's panel.
        app->payNotice = false;
        app->rechargeDone = false;
        // The server is started for the first row only; later rows replace the scene on the
        // running host.
        if (!runner) serveStore();
        openStore(2);
        if (row.panel) tap("9999999/1001/1004");
        payFromHost(StoreRecharge::kPaidCode, row.price);
        EXPECT_EQ(role().iDiamond, 100) << "not before the render thread's frame";
        frames(1);
        frames(1);
        EXPECT_EQ(role().iDiamond, 100 + row.credit);
        EXPECT_EQ(role().iChongzhi, row.credit);
        EXPECT_EQ(role().iMonthCardDays, row.monthCard);
        EXPECT_TRUE(app->rechargeDone);
        // The notice shows in a panel's frame; without one it waits for the next panel.
        EXPECT_EQ(shows(StoreRecharge::kNoticeText), row.panel);
        EXPECT_EQ(app->payNotice, !row.panel);
        frames(5);
        EXPECT_EQ(role().iDiamond, 100 + row.credit) << "credited once";
    }
}

TEST_F(StoreRechargeTest, OnlyAPaidCodeWithARoleRecordCounts) {
    serveStore();
    openStore(2);
    // 9 is not the paid code, so balance and notice stay untouched.
    payFromHost(9, 50);
    frames(2);
    EXPECT_EQ(role().iDiamond, 1000);
    EXPECT_FALSE(GameApp::getInstance()->payNotice);
    // From here role() would dereference null, so only the flags in GameApp are checked.
    GameApp::getInstance()->roleInfo.reset();
    payFromHost(StoreRecharge::kPaidCode, 50);
    frames(2);
    EXPECT_FALSE(GameApp::getInstance()->payNotice);
    EXPECT_FALSE(GameApp::getInstance()->rechargeDone);
}

TEST_F(StoreRechargeTest, CrossingAVipBoundRaisesTheLevelAndTheAutomaticMatches) {
    struct Row {
        int recharged;
        int vip;
        int autos;
        int level;
        int price;
        int newVip;
        int newAutos;
    };
    // VIP 1 to 2 at a total of 1000: the cap grows from 20 to 30. The
    // count is one byte: it stops at 255.
    const Row rows[] = {{450, 1, 5, 10, 50, 2, 15}, {0, 0, 3, 10, 5, 1, 23}, {0, 0, 250, 10, 1000, 3, 255}};
    // 450 plus the 550 credited for 50 yuan lands exactly on 1000, so the bound itself already
    // gives VIP 2, and the matches grow by the cap's difference: 5 + 10 = 15. From VIP 0 to 1 the
    // difference is 20, so 3 becomes 23. In the last row the sum would pass one byte and must stop
    // at 255 instead of wrapping.
    for (const Row& row : rows) {
        role().iChongzhi = row.recharged;
        role().iVip = row.vip;
        role().iAutoCount = uint8_t(row.autos);
        role().iLevel = uint8_t(row.level);
        // Called directly rather than through the host, so the result is booked at once and no
        // frame is needed.
        StoreRecharge::payResult(StoreRecharge::kPaidCode, row.price);
        EXPECT_EQ(role().iVip, row.newVip) << row.price;
        EXPECT_EQ(role().iAutoCount, row.newAutos) << row.price;
    }
}

TEST_F(StoreRechargeTest, APackTapHandsTheHostItsSevenTextsAndItsAnswerIsCredited) {
    openPanel();
    // Set before the tap, because the host's answer follows from the pay call that the tap makes.
    host()->setPayAnswer(AppNatives::getInstance(), StoreRecharge::kPaidCode);
    tap(kPackPath + "2004");
    const auto pays = payCalls();
    ASSERT_EQ(pays.size(), 1u);
    // In order: price, partner login id, user name, user id, club id, pack id and pack name, with
    // the numbers passed as text too.
    EXPECT_EQ(pays[0].args, (std::vector<std::string>{"50", "11", "玩家一", "player-1", "5001", "pack.4", "钻石包4"}));
    // The answer comes from the host's side first; the frames after it let the render thread book
    // the credit.
    host()->waitForAnswers();
    frames(2);
    EXPECT_EQ(role().iDiamond, 1000 + 550);
    EXPECT_TRUE(shows(StoreRecharge::kNoticeText));
    host()->clearPayAnswer();
    // Closing the panel shows the store's new balance.
    EXPECT_EQ(topDiamonds(), "1000");
    // The notice lies over the panel and has to be confirmed before the panel's close button is
    // tapped.
    pressDialog(CCDialog::kTagOk);
    tap("9999999/10000/1001/1002");
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(topDiamonds(), "1550");
}

TEST_F(StoreRechargeTest, TheClubIdFallsBackToTheRoleRecordAndWithoutOneNothingIsPaid) {
    openPanel();
    GameApp* app = GameApp::getInstance();
    // -1 stands for no club id from the login. The role record's value is then used and also
    // stored in loginClubId.
    app->loginClubId = -1;
    role().iRoleValue12 = 777;
    tap(kPackPath + "2002");
    ASSERT_EQ(payCalls().size(), 1u);
    EXPECT_EQ(payCalls()[0].args[4], "777");
    EXPECT_EQ(app->loginClubId, 777);
    // The first tap stored 777, so the id has to be cleared again or the second tap would pay with
    // it.
    app->loginClubId = -1;
    role().iRoleValue12 = 0;
    tap(kPackPath + "2002");
    // Still the one call from before: with no id in either place the host isn't asked.
    EXPECT_EQ(payCalls().size(), 1u);
}

TEST_F(StoreRechargeTest, ARunningMonthCardIsNotSoldAgain) {
    openPanel();
    // Days left on the card block pack 1 alone with a dialog and no pay call; at 0 days the same
    // button sells it for 30.
    role().iMonthCardDays = 12;
    tap(kPackPath + "2001");
    EXPECT_TRUE(shows(StoreRecharge::kMonthCardRunning));
    EXPECT_TRUE(payCalls().empty());
    pressDialog(CCDialog::kTagOk);
    role().iMonthCardDays = 0;
    tap(kPackPath + "2001");
    ASSERT_EQ(payCalls().size(), 1u);
    EXPECT_EQ(payCalls()[0].args[0], "30");
}

TEST_F(StoreRechargeTest, TheMoreMenuGetsAPanelThatRefreshesNothing) {
    open([] { return MoreScene::scene(); });
    tap("9999999/1000/1001/1008");
    // The panel hangs under the menu's own scene here, yet its inner tags are those used in the
    // store, so the same close path works.
    auto* panelOnMenu = findInScene<StoreRecharge>({MoreScene::kTag, MoreScene::kTagRechargePanel});
    ASSERT_NE(panelOnMenu, nullptr);
    EXPECT_EQ(panelOnMenu->opener(), MoreScene::kRechargeOpener);
    tap("9999999/10000/1001/1002");
    EXPECT_EQ(findInScene<StoreRecharge>({MoreScene::kTag, MoreScene::kTagRechargePanel}), nullptr);
}

}  // namespace
