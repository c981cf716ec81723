#pragma once

#include "node/ColorLayer.h"

class CCDialogDelegate;

// Buying automatic matches with diamonds: the count is limited by the cap,
// the diamonds and the purchases left today. The purchase itself is the
// opener's: "购买" reports closeDialog(0, own tag) and the layer stays up
// until the opener's reply removes it. Holding minus or plus repeats.
class AddAutoMatchLayer : public engine::ColorLayer {
public:
    static constexpr int kPricePerMatch = 10;
    static constexpr int kMaxBoughtPerDay = 110;
    static constexpr float kHoldStep = 0.3f;

    static constexpr int kTagPanel = 2000;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBuy = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagMinus = 1003;  // sprites on the panel, held
    static constexpr int kTagPlus = 1004;
    static constexpr int kTagMax = 1005;
    static constexpr int kTagCount = 2001;
    static constexpr int kTagPrice = 2002;
    static constexpr int kTagAfter = 2003;
    static constexpr int kTagCap = 2004;
    static constexpr int kTagAllowed = 2005;
    static constexpr int kTagAllowedMax = 2006;

    static AddAutoMatchLayer* createLayer();
    bool init() override;
    const char* describe() const override { return "AddAutoMatchLayer"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void doMenu(engine::RefCounted* sender);
    void holdStep(float dt);

    int iBuyNum = 1;
    int iAllowed = 0;  // purchases still allowed today
    int iCap = 0;
    int iLeft = 0;
    int iMaxBuy = 0;
    int iHoldDirection = 0;
    int iHoldSteps = 0;
    CCDialogDelegate* pDelegate = nullptr;  // not owned: the map

private:
    void refresh();
    void endHold();
    engine::Node* heldSprite() const;
};
