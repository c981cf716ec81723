#pragma once

#include <memory>

#include "home/RechargeOpener.h"
#include "node/Layer.h"
#include "store/StoreParent.h"

namespace engine {
class RefCounted;
class Scene;
}  // namespace engine

class GameApp;
struct MSG_RANDOM_TIME;
struct MSG_STORE_LIST;

// The store: a top bar with gold and diamonds, a row of tabs, the close and
// recharge buttons, and one tab's content at a time (tag kTagContent). The
// normal store's tabs are the player draw, the skill draw and the items; the
// career store's the market and the career items.
//
// The layer owns the draw timers (50001) and the store list (50002) for its
// whole life and counts their seconds down by the whole-second wall clock;
// the tab contents only borrow them.
class StoreTabLayer : public engine::Layer, public RechargeOpener, public StoreParent {
public:
    static constexpr int kTag = 9999999;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTagRecharge = 1004;
    static constexpr int kTagContent = 1000;
    static constexpr int kTagRechargePanel = 10000;
    static constexpr int kZRechargePanel = 5;
    static constexpr int kZWaitLayer = 10;
    static constexpr int kTimersRequest = 50001;
    static constexpr int kStoreListRequest = 50002;
    // The guide step of the guided draw, and the one it moves on to.
    static constexpr int kGuideDrawStep = 4;
    static constexpr int kGuideAfterDraw = 5;
    static constexpr int kNormalTabs = 3;
    static constexpr int kCareerTabs = 2;
    // Who opened the recharge panel: the store.
    static constexpr int kRechargeOpener = 0;

    static engine::Scene* scene();
    static engine::Scene* sceneWithTab(int tab);
    // The career store always starts on the market; the tab is not used.
    static engine::Scene* sceneCareerWithTab(int tab);
    static StoreTabLayer* createWithTab(int tab);
    static StoreTabLayer* createCareerWithTab(int tab);

    ~StoreTabLayer() override;

    bool initWithTab(int tab);
    bool initCareerWithTab(int tab);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "StoreTabLayer"; }

    void chgTab(int tab);
    void chgTopInfo() override;
    void getTimeInfo();
    void getStoreInfo();
    void doMenu(engine::RefCounted* sender);
    // RechargeOpener: the recharge panel closed over the store.
    void updateMoney() override { chgTopInfo(); }

    // The recharge panel over the store: the button's is tagged, the one a
    // draw short of diamonds opens is not.
    void openRecharge() override { openRecharge(engine::kInvalidTag); }
    void openRecharge(int tag);

    int currentTab() const { return iCurTab; }
    bool isCareer() const { return iCareer != 0; }
    MSG_RANDOM_TIME* drawTimers() const { return pRandomTime.get(); }
    MSG_STORE_LIST* storeList() const { return pStoreList.get(); }
    // Set by the player draw once the guided draw of guide step 4 has shown:
    // from then on only the close button acts.
    void setGuideShown() override { iGuideSub = 1; }

private:
    bool initCommon(int tab, bool career);
    // Lowers every running countdown by the whole seconds passed since the last step.
    void countDown();

    int iCurTab = -1;
    int iCareer = 0;
    int iTabNum = kNormalTabs;
    GameApp* pApp = nullptr;
    std::unique_ptr<MSG_RANDOM_TIME> pRandomTime;
    std::unique_ptr<MSG_STORE_LIST> pStoreList;
    int iCountStamp = 0;
    int iGuideSub = 0;
    int iInitTab = 0;
};
