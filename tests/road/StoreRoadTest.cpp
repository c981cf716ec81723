#include "RoadFixture.h"

#include "net/records/RawRecords.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "store/StoreTabLayer.h"

namespace {

using namespace roadtest;

const std::string kHubToStore = "9999999/8989/1/1003";
const std::string kHubRecharge = "9999999/2099/1/1016";
const std::string kStoreClose = "9999999/1001/1002";
// Pool 0 of the player draw: its free button, "购买" and then "购买一次".
const std::string kPool0 = "9999999/1000/40000/7000/3001/5006/5004/";
// The 50-yuan pack of the recharge panel over the hub.
const std::string kFiftyYuanPack = "9999999/10000/3001/3002/3003/2004";

StoreTabLayer* storeOnStage() {
    return dynamic_cast<StoreTabLayer*>(engine::Director::getInstance()->getRunningScene()->getChildByTag(9999999));
}

// From the hub to the store, a free and a paid draw, back; then the hub's
// recharge and the host's payment: the client's cache and the server's
// clubs tell the same diamonds, recharge, cards and timers.
TEST_F(RoadTest, DrawsInTheStoreAndAPaymentAgreeOnBothSides) {
    startServer(scenario());
    startClient();
    toHub();
    const int32_t diamonds = role()->iDiamond;
    const size_t cardsBefore = club().cards.size();
    ASSERT_EQ(diamonds, club().club.role.diamonds);

    tap(kHubToStore);
    // The free draw: the timer restarts on both sides, no diamonds.
    tap(kPool0 + "50000");
    EXPECT_TRUE(play("wait 1\ndown 5 5\nup 5 5\nframes 2\n"));
    StoreTabLayer* store = storeOnStage();
    ASSERT_NE(store, nullptr) << dump();
    // The wall clock runs on during the test: a second or two may be gone.
    EXPECT_LE(store->drawTimers()->arrValue[0], 600u);
    EXPECT_GT(store->drawTimers()->arrValue[0], 590u);
    EXPECT_EQ(store->drawTimers()->arrValue[1], StandInServer::kFreeDraws - 1);
    EXPECT_EQ(club().store.freeUsed[0], 1u);
    EXPECT_EQ(role()->iDiamond, diamonds);
    // The paid one: 30 diamonds (the sample table and the server agree).
    tap(kPool0 + "6000");
    EXPECT_TRUE(play("wait 0.6\n"));
    tap(kPool0 + "20000");
    EXPECT_TRUE(play("wait 1\ndown 5 5\nup 5 5\nframes 2\n"));
    EXPECT_EQ(role()->iDiamond, diamonds - 30);
    EXPECT_EQ(club().club.role.diamonds, diamonds - 30);
    ASSERT_EQ(club().cards.size(), cardsBefore + 2);

    // The client dropped its card and item lists: the next screen that
    // needs them asks the server, which holds the two drawn cards.
    EXPECT_EQ(GameApp::getInstance()->allCardList, nullptr);
    EXPECT_EQ(GameApp::getInstance()->propsList, nullptr);
    tap(kStoreClose);
    ASSERT_EQ(screen(), "HomePageScene") << dump();

    // The hub's recharge: the host is asked to pay, then reports it paid.
    tap(kHubRecharge);
    auto* host = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
    ASSERT_NE(host, nullptr);
    host->clearCalls();
    tap(kFiftyYuanPack);
    const auto calls = host->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "pay");
    EXPECT_EQ(calls[0].args[0], "50");
    EXPECT_EQ(calls[0].args[4], std::to_string(kClub));
    EXPECT_TRUE(play("pay 10 50\n"));
    // The partner platform tells the server.
    ASSERT_TRUE(standIn->creditPayment(kClub, 50));
    EXPECT_TRUE(shows("支付完成，正在确认订单，最终以实际到账结果为准")) << dump();
    EXPECT_EQ(role()->iDiamond, diamonds - 30 + 550);
    EXPECT_EQ(role()->iChongzhi, 550);
    EXPECT_EQ(club().club.role.diamonds, diamonds - 30 + 550);
    EXPECT_EQ(club().store.recharged, 550u);

    // The server's next role record says the same.
    GameApp::getInstance()->cleanRoleInfo();
    engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kModeHub));
    settle();
    ASSERT_EQ(screen(), "HomePageScene") << dump();
    ASSERT_NE(role(), nullptr);
    EXPECT_EQ(role()->iDiamond, diamonds - 30 + 550);
    EXPECT_EQ(role()->iChongzhi, 550);
    EXPECT_EQ(role()->iVip, 1);
    // And the store opens with the server's timers: one free draw of five used.
    tap(kHubToStore);
    store = storeOnStage();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->drawTimers(), nullptr);
    EXPECT_EQ(store->drawTimers()->arrValue[1], StandInServer::kFreeDraws - 1);
    EXPECT_GT(store->drawTimers()->arrValue[0], 590u);
}

}  // namespace
