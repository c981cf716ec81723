#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"

class GameApp;
struct MSG_STORECAREER_ITEM;
struct MSG_STORECAREER_LIST;

// The career market: up to six career player cards for sale, priced in
// diamonds and maybe in gold, some discounted. The list renews itself when
// its countdown runs out and may be renewed at once for diamonds. Cards
// that serve the career player's next special training, and cards stronger
// than the career lineup's card of their position, are marked.
class StoreCareerLayer : public engine::Layer, public CCDialogDelegate {
public:
    static constexpr int kListRequest = 55045;
    static constexpr int kRefreshRequest = 55046;
    static constexpr int kBuyRequest = 55047;
    static constexpr int kTagPanel = 1000;
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagRefresh = 2001;
    static constexpr int kTagCard = 2002;
    static constexpr int kTagGold = 2003;
    static constexpr int kTagDiamonds = 2004;
    static constexpr int kTagBuy = 2100;
    static constexpr int kTagColumn = 1100;
    static constexpr int kTagPrice = 1003;
    static constexpr int kTagDiamondIcon = 1004;
    static constexpr int kTagGoldIcon = 1005;
    static constexpr int kTagMark = 1006;
    static constexpr int kTagCountdown = 1007;
    static constexpr int kTagRefreshPrice = 1008;
    static constexpr int kTagPlate = 1009;
    static constexpr int kTagSpecial = 4000;
    static constexpr int kTagStrike = 4100;
    static constexpr int kTagArrow = 4200;
    static constexpr int kTagDiscount = 4300;
    static constexpr int kTagRefreshDialog = 3000;
    static constexpr int kTagBuyDialog = 3001;
    static constexpr int kColumns = 6;
    enum Currency { kGoldCoins = 1, kDiamondCoins = 2 };

    static StoreCareerLayer* create();
    ~StoreCareerLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return false; }
    const char* describe() const override { return "StoreCareerLayer"; }

    void getStoreList();
    void showList();
    void changeWhichCoin();
    void showCD(float dt);
    void doMenu(engine::RefCounted* sender);
    void closeDialog(int button, int source) override;

    // Diamonds for the n-th refresh of the day: 50 n, at most 500.
    static int getRefrashCost(int n);
    // What a purchase asks, as the confirmation and the buy caption show it.
    static int64_t goldToPay(const MSG_STORECAREER_ITEM& item);
    static int64_t diamondsToPay(const MSG_STORECAREER_ITEM& item);

    const MSG_STORECAREER_LIST* market() const { return pMarket.get(); }
    int currency() const { return iCoin; }

private:
    void readTraining();
    void readLineupPowers();
    void addColumn(engine::Node* panel, engine::Node* menu, int i);
    void restartCountdown();
    void toast(const char* text);
    void message(const std::string& text);
    void handleList(std::unique_ptr<struct MSG_HEAD> reply);
    void handleRefresh(std::unique_ptr<struct MSG_HEAD> reply);
    void handleBuy(std::unique_ptr<struct MSG_HEAD> reply);
    void sendWaiting(int id, int slot);
    bool strongerThanLineup(const MSG_STORECAREER_ITEM& item) const;
    bool servesTraining(const MSG_STORECAREER_ITEM& item) const;

    std::unique_ptr<MSG_STORECAREER_LIST> pMarket;
    GameApp* pApp = nullptr;
    int iTrainModel1 = 0;
    int iTrainModel2 = 0;
    int iTrainColor1 = 0;
    int iTrainColor2 = 0;
    int iTrainLevel1 = 0;
    // Slot 0: the level model 2 needs; 1-5: the career lineup's card power
    // at that position, -1 when empty.
    std::array<int, 6> arrPower{};
    int iReload = 0;
    int iCoin = kDiamondCoins;
    int iChosen = 0;
    // What the open confirmation buys: the slot id at the press, and which
    // list it was shown from (a list replaced since sends nothing).
    int iChosenSlot = -1;
    int iListCount = 0;
    int iChosenList = -1;
};
