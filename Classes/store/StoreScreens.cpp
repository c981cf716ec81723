#include "store/StoreScreens.h"

#include "app/AppNatives.h"
#include "home/HomePageScene.h"
#include "home/RechargeOpener.h"
#include "more/MoreScene.h"
#include "public/toolkit/JumpTable.h"
#include "store/StoreRecharge.h"
#include "store/StoreTabLayer.h"
#include "trainer/PlayerTrainerLayer.h"

namespace {

constexpr int kStoreScreen = 1003;
// Who opened a recharge panel.
constexpr int kOpenerHub = 1;
constexpr int kItemTab = 2;  // "道具"

}  // namespace

void registerStoreScreens() {
    JumpTable::setScene(kStoreScreen, [] { return StoreTabLayer::scene(); });
    JumpTable::setCareerScene(kStoreScreen, [] { return StoreTabLayer::sceneCareerWithTab(0); });
    HomePageScene::setRechargePanel([](RechargeOpener* opener) -> engine::Node* {
        StoreRecharge* panel = StoreRecharge::create();
        if (panel) panel->setOpener(opener ? opener->openerKind() : kOpenerHub, opener);
        return panel;
    });
    MoreScene::setRechargeFactory([](int opener) -> engine::Node* {
        StoreRecharge* panel = StoreRecharge::create();
        // The menu shows no money: closing the panel refreshes nothing.
        if (panel) panel->setOpener(opener, nullptr);
        return panel;
    });
    AppNatives::setPaymentSink(&StoreRecharge::payResult);
    // The trainer tab's "购买" opens the item tab.
    PlayerTrainerLayer::setStoreOpener([] { return StoreTabLayer::sceneWithTab(kItemTab); });
}
