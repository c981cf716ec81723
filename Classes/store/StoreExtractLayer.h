#pragma once

#include <array>
#include <memory>

#include "node/Layer.h"
#include "public/tables/StoreItem.h"
#include "public/toolkit/CCDialogDelegate.h"

class GameApp;
struct MSG_RANDOM_LIST;
struct MSG_RANDOM_TIME;
struct MSG_STORE_LIST;

// The card draw: tab 0 draws player cards, tab 1 skill cards, each from
// three pools side by side. A pool draws free on its timer, once, or ten
// times; the server decides what is drawn, the screen checks the price
// first, deducts it (or restarts the free timer) in the cached role record,
// drops the cached lists the draw changed and shows the drawn cards.
// Guide step 4 is the guided draw of the centre pool.
class StoreExtractLayer : public engine::Layer, public CCDialogDelegate {
public:
    static constexpr int kPools = 3;
    static constexpr int kDrawRequest = 50000;
    // The guide's own id for a request: 12000 + the guide step.
    static constexpr int kGuideRequestBase = 12000;
    static constexpr int kGuideStep = 4;
    static constexpr int kTagPage = 40000;
    static constexpr int kTagPageMenu = 5004;
    static constexpr int kTagColumn = 7000;
    static constexpr int kTagColumnView = 3001;
    static constexpr int kTagColumnContent = 5006;
    static constexpr int kTagBase = 10000;
    static constexpr int kTagSend = 5100;
    static constexpr int kTagDiscountMarker = 5005;
    static constexpr int kTagCountdown = 60000;
    static constexpr int kTagFree = 50000;
    static constexpr int kTagExpand = 6000;
    static constexpr int kTagSingle = 20000;
    static constexpr int kTagTen = 30000;
    static constexpr int kTagCollapse = 8000;
    static constexpr int kTagBack = 5000;
    static constexpr int kTagAgain = 5001;
    static constexpr int kTagAgainTen = 5002;
    static constexpr int kTagCards = 1234;
    static constexpr int kTagBlocker = 21001;
    static constexpr int kTagArrow = 654322;
    static constexpr int kTagShortDialog = 3000;
    static constexpr int kDrawModes = 3;
    static constexpr const char* kShortText = "您的钻石不足,是否充值?";
    static constexpr const char* kBankFullText = "卡库超过上限，请及时清理";

    enum Mode { kFree = 0, kSingle = 1, kTen = 2 };
    struct Prices {
        int single = 0;
        int ten = 0;
    };

    static StoreExtractLayer* createWithInfo(int tab, MSG_RANDOM_TIME* timers, MSG_STORE_LIST* list);
    ~StoreExtractLayer() override;

    virtual bool initWithInfo(int tab);
    void closeDialog(int button, int source) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "StoreExtractLayer"; }

    void showNormalPage();
    void showRandPage();
    void getRandomInfo();
    void doRandom();
    void doRandom10();
    void resetTime();
    void chgTime(float dt);
    void showHelp();
    void doMenu(engine::RefCounted* sender);
    static std::string getTimeBySec(int seconds);

    // The prices of a pool entry at a VIP level, with the discount applied
    // while one runs (discountRunning).
    static Prices priceOf(const StoreItem& entry, int vip, bool discountRunning, int discount);

    bool onDrawPage() const { return bDrawPage; }
    int failureCode() const { return iFailure; }

private:
    Prices currentPrices(int pool);
    int costOf(int pool, int mode);
    bool freeDue(int pool) const;
    int freeLeft(int pool) const;
    uint32_t secondsOf(int pool) const;
    engine::Node* page() const { return getChildByTag(kTagPage); }
    void clearPage();
    void addColumn(engine::Node* pageNode, int pool);
    void showShortDialog();
    void expand(int pool);
    void collapse(int pool);
    void handleReply();
    void addBlocker();
    void removeLoading();
    engine::Node* drawnNode(int id);
    void openDetail(engine::Node* drawn);
    engine::Vec2 pageCentre() const;

    int iTab = 0;
    int iPool = 0;
    int iMode = kSingle;
    int iCardColumn = 1;
    std::unique_ptr<MSG_RANDOM_LIST> pPending;
    GameApp* pApp = nullptr;
    MSG_RANDOM_TIME* pRandomTime = nullptr;  // borrowed from the store layer
    MSG_STORE_LIST* pStoreList = nullptr;    // borrowed from the store layer
    bool bDrawPage = false;
    std::array<StoreItem, kPools> arrEntry{};
    int iGuideDone = 0;
    int iFailure = 0;
};
