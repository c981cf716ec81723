#pragma once

#include <string>

#include "node/Layer.h"
#include "public/toolkit/MyScrollTool.h"

class RechargeOpener;

// The diamond recharge panel: seven packs of "Recharge_Alipay.plist" (the
// first the month card), each bought through the host's payment. The host
// reports the outcome later, on its own thread; the application hands it
// to payResult on the render thread, which credits the cached role record
// whether or not a panel is on screen. The server's next role record
// replaces what was credited here.
//
// Openers: 0 the store, 1 the home hub, 2 the "更多" menu, 3 the career hub.
// Closing the panel tells the opener (when it gave one) to show its money again.
class StoreRecharge : public engine::Layer, public MyScrollTool {
public:
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagScroll = 3001;
    static constexpr int kTagTiles = 3002;
    static constexpr int kTagTileMenu = 3003;
    static constexpr int kTagFirstPack = 2001;
    static constexpr int kPacks = 7;
    static constexpr int kMonthCardPack = 1;
    static constexpr int kPaidCode = 10;
    static constexpr int kMonthCardDiamonds = 300;
    static constexpr int kMonthCardDays = 30;
    static constexpr int kZDialog = 5;
    static constexpr const char* kPackTable = "Recharge_Alipay.plist";
    static constexpr const char* kNoticeText = "支付完成，正在确认订单，最终以实际到账结果为准";
    static constexpr const char* kMonthCardRunning = "您已购买月卡,请勿重复购买";

    static StoreRecharge* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "StoreRecharge"; }

    // Who opened the panel; `opener` (not owned, may be null) is told when it closes.
    void setOpener(int code, RechargeOpener* opener) {
        iOpener = code;
        pOpener = opener;
    }
    int opener() const { return iOpener; }

    void doMenu(engine::RefCounted* sender);
    void doTouchSprite(engine::Node*) override {}

    // Starts a payment in the host with the seven texts it takes. Without a
    // club id (neither the login club nor the role record's) nothing is paid.
    static bool callKeldPay(int price, const std::string& productId, const std::string& productName);
    // A payment outcome from the host, on the render thread: only code 10
    // (paid) changes anything, and only with a role record cached.
    static void payResult(int code, int price);
    // Diamonds credited for a price in yuan; 0 for a price outside the table.
    static int creditFor(int price);

private:
    void addPack(engine::Node* tiles, engine::Node* menu, int k);

    int iOpener = 0;
    RechargeOpener* pOpener = nullptr;
};
