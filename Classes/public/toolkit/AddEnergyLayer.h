#pragma once

#include "node/ColorLayer.h"

class CCDialogDelegate;
class GameApp;

// The energy refill pop-up. It uses energy drinks (item 10144, 5 energy
// each) itself, in the quantity the user picks, with two requests: the item
// list when none is cached (22000) and the use (22002). The diamond refill
// is only reported to the opener, as closeDialog(0, kSourceDiamondRefill),
// for the opener to send.
class AddEnergyLayer : public engine::ColorLayer {
public:
    static constexpr int kDrinkId = 10144;
    static constexpr int kEnergyPerDrink = 5;
    static constexpr int kRefillPricePerBuy = 50;  // diamonds per refill already bought
    static constexpr int kSourceDiamondRefill = 999;
    static constexpr int kItemListRequest = 22000;
    static constexpr int kUseItemRequest = 22002;
    static constexpr int kResultFull = 5;

    static constexpr int kTagBackground = 2000;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagOk = 1001;
    static constexpr int kTagDiamondRefill = 1002;
    static constexpr int kTagClose = 1003;
    static constexpr int kTagMinus = 1004;
    static constexpr int kTagPlus = 1005;
    static constexpr int kTagMax = 1006;      // in the menu
    static constexpr int kTagQuantity = 1006;  // on the background
    static constexpr int kTagEnergyCaption = 2001;
    static constexpr int kTagEnergyValue = 2002;
    static constexpr int kTagEnergyMax = 2003;
    static constexpr int kTagDrinkFrame = 2004;

    // The opener adds it (high z order) and sets pDelegate.
    static AddEnergyLayer* createLayer();
    bool init() override;
    const char* describe() const override { return "AddEnergyLayer"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    CCDialogDelegate* pDelegate = nullptr;  // not owned
    GameApp* pApp = nullptr;
    int iUseNum = 0;
    int iOwnNum = 0;

private:
    void doMenu(engine::RefCounted* sender);
    void fetchItems();
    void showTool();
    void refresh();
    void sendUse();
    void toastOnParent(const char* text);
    // Drinks that fill the energy to its maximum (0 or less when full).
    int drinksNeeded() const;
    engine::Node* background() const;
};
