#pragma once

#include <cstdint>

#include "menu/MenuItem.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine
class GameApp;
class MyMenuItem;

// The price of a synthesis refresh beside its button, shared by the
// synthesis screens: the day's free refresh, or the chosen currency with
// its price inside the button and the two currency boxes above it. The
// screens differ only in their tags, so each passes its own.
//
// The panel draws into nodes its owner holds (the owner, the owner's menu,
// the refresh button); it owns none of them and lives as the owner's member.
class RefreshCostPanel {
public:
    struct Tags {
        int consume;         // "消耗: ", a child of the owner
        int freeText;        // "当日首次免费刷新", a child of the owner
        int icon;            // the refresh icon, a child of the button
        int priceIcon;       // the currency icon, a child of the button
        int priceText;       // "x %d", a child of the button
        int goldBox;         // the currency boxes, in the box menu
        int diamondBox;
        int goldCaption;     // their captions, children of the boxes
        int diamondCaption;
        int mark;            // the chosen box's mark, a child of it
        int line;            // the separator above the boxes, a child of the owner
    };
    static constexpr int kDiamondPrice = 100;
    static constexpr uint8_t kCurrencyGold = 1;
    static constexpr uint8_t kCurrencyDiamonds = 2;

    // floor((2,000,000 - 20,000 x t) / 100), t the equipped title's
    // reduction of the refresh price of that reward type, in percent.
    static int goldPriceForTitle(int titleType);

    // The boxes call `handler` on `target` with their own tag; the owner
    // answers by setPayWithGold and draw.
    void attach(engine::Node* owner, engine::Menu* boxMenu, MyMenuItem* refresh, const Tags& tags, int goldPrice,
                engine::RefCounted* target, engine::MenuHandler handler);
    // Redraws the panel: the free offer, or the price of the chosen currency.
    void draw(bool free);

    void setPayWithGold(bool gold) { m_gold = gold; }
    bool payWithGold() const { return m_gold; }
    int goldPrice() const { return m_goldPrice; }
    // The currency byte of a refresh request.
    uint8_t currency() const { return m_gold ? kCurrencyGold : kCurrencyDiamonds; }
    // A paid refresh succeeded: the role record pays what the panel showed.
    void charge(GameApp& app) const;

private:
    engine::Node* m_owner = nullptr;
    engine::Menu* m_menu = nullptr;
    MyMenuItem* m_button = nullptr;
    engine::RefCounted* m_target = nullptr;
    engine::MenuHandler m_handler = nullptr;
    Tags m_tags{};
    int m_goldPrice = 0;
    bool m_gold = true;
};
