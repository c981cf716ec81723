#pragma once

#include <cstdint>
#include <memory>

#include "node/Layer.h"
#include "public/tables/StoreItem.h"
#include "public/tables/ToolInfo.h"
#include "public/toolkit/CCDialogDelegate.h"

class GameApp;
class SaleBuyOwner;
class SaleResultDelegate;
struct MSG_HEAD;
struct MSG_STORE_ITEM;
struct MSG_TOOLINFO_LIST;
struct MSG_TOOLINFO_RESPONSE;
namespace engine {
class Menu;
class Sprite;
class TextLabel;
}  // namespace engine

// The quantity dialog: how many pieces of a bag entry to sell or use, or of
// a store item to buy. It checks the quantity against the owned count, the
// balance and the energy cap, sends the request, and on success updates the
// cached counts, gold, diamonds or energy itself, plays its animation and
// slides away, telling the bag tab to redraw or fetch again.
//
// The gold and diamonds a sale or a box gives are credited exactly, coin by
// coin as the animation runs; whatever the coins have not yet credited when
// the dialog goes is credited then.
class SaleLayer : public engine::Layer, public CCDialogDelegate {
public:
    enum Mode { kModeItems = 0, kModeSkills = 1, kModeFragments = 2, kModeCareerItems = 3, kModeCareerSkills = 4 };

    static constexpr int kRequestSell = 22001;
    static constexpr int kRequestUse = 22002;
    static constexpr int kRequestCareerUse = 55021;
    static constexpr int kRequestCareerSell = 55035;
    static constexpr int kRequestBuy = 50003;

    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001;
    static constexpr int kTagSell = 1002;
    static constexpr int kTagMinus = 1003;
    static constexpr int kTagPlus = 1004;
    static constexpr int kTagCount = 1005;
    static constexpr int kTagMore = 1006;  // "MAX", or "+10" when buying
    static constexpr int kTagTotal = 1007;
    static constexpr int kTagUse = 1008;
    static constexpr int kTagFrame = 1009;
    static constexpr int kTagBuy = 1010;
    static constexpr int kTagBought = 1011;
    static constexpr int kTagCareerUse = 1012;
    static constexpr int kTagEnergyCaption = 2101;
    static constexpr int kTagEnergyValue = 2102;
    static constexpr int kTagEnergyMax = 2103;
    // The touch blocker the dialog puts on its parent while it animates out.
    static constexpr int kTagBlocker = 22001;
    static constexpr int kMostPerPurchase = 250;
    static constexpr uint32_t kEnergyDrink = 10144;
    static constexpr int kEnergyPerDrink = 5;

    static SaleLayer* createWithChoseIndex(int index, int mode);
    // Buy mode; the owner (the store's item tab) hears balance and stock
    // changes. `stock` is the store list's entry, not owned.
    static SaleLayer* createWithToolInfo(StoreItem item, MSG_STORE_ITEM* stock, SaleBuyOwner* owner = nullptr);
    ~SaleLayer() override;

    bool init(int index, int mode);
    bool initBuy(const StoreItem& item, MSG_STORE_ITEM* stock, SaleBuyOwner* owner);
    const char* describe() const override { return "SaleLayer"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void closeDialog(int button, int source) override;

    void doMenu(engine::RefCounted* sender);
    void saleValidate();
    void useValidate();
    void useCareerValidate();
    void doBuy();
    void chgLabInfo();
    void setEnergyShow();
    void chgHeadInfo();
    void back();
    void removeSelf();
    void addCoinAnim();
    void chgCoinAnim();
    void useGoldBoxAnim();
    void useJewelBoxAnim();
    void useEquipBoxAnim();

    // Not owned; null in buy mode.
    SaleResultDelegate* pDelegate = nullptr;

    int iMode = 0;
    int iIndex = 0;
    ToolInfo info;
    int iMaxNum = 0;
    int iNum = 0;
    int iTotal = 0;
    int iShowTotal = 0;
    int iCoinNum = 0;
    int iStep = 0;
    bool bBuy = false;
    StoreItem storeItem;
    MSG_STORE_ITEM* pStoreItem = nullptr;
    int iErrorCode = 0;

private:
    // The list of the dialog's mode and the entry it works on.
    MSG_TOOLINFO_LIST* modeList() const;
    MSG_TOOLINFO_RESPONSE* entry() const;
    bool selling() const;
    int energyRoom() const;
    int buyLimit() const;
    bool isGoldPriced() const;
    void layOut();
    engine::Menu* menu() const;
    engine::TextLabel* label(int tag) const;
    void addQuantityRow(const char* caption);
    void addPriceBlock(const char* coinPicture);
    void addEnergyBlock();
    void sendFrame(int id, uint32_t first, unsigned second, unsigned secondBytes);
    void beginWait(int z);
    void addBlocker();
    void showError(const std::string& text);
    void showToast(const std::string& text, int z);
    void handleReply(std::unique_ptr<MSG_HEAD> reply);
    void sold(bool ok);
    void used(int result);
    void careerUsed(int result, int32_t doubleTime);
    void bought(int result);
    void setOwnedCount(MSG_TOOLINFO_LIST* list);
    // Moves `picture` (a child of the dialog) to a top bar label, then runs
    // `arrived`; the world point of the label or, without a bar, the top.
    engine::Vec2 topBarTarget(int labelTag) const;
    void flyTo(engine::Node* picture, const engine::Vec2& target, float seconds, std::function<void()> arrived);
    // Pays out `amount` of what is still owed (gold or diamonds).
    void payGold(int64_t amount);
    void payDiamonds(int64_t amount);
    // The share of coin `coin` out of `coins` in a total of `total`: the
    // shares add up to the total exactly.
    static int64_t shareOf(int64_t total, int coins, int coin);

    GameApp* pApp = nullptr;
    SaleBuyOwner* m_owner = nullptr;
    uint32_t m_bagId = 0;
    // Gold and diamonds granted but not yet credited by the animation.
    int64_t m_goldOwed = 0;
    int64_t m_diamondsOwed = 0;
    int m_coinsArrived = 0;
    bool m_leaving = false;
    bool m_entered = false;
    bool m_removed = false;
};
