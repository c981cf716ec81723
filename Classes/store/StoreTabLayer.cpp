/*
 * Runs the store screen from two server records fetched one after the other: the draw timers, then
 * the item list. Tab content appears only once the list has arrived, and until both records are
 * held a press either leaves the store or asks again for what is absent. update takes the replies,
 * hands the records to this layer and drives the countdowns. The item tab and the draw tabs
 * receive raw pointers to these records, so the records have to outlive them.
 */
#include "store/StoreTabLayer.h"

#include <memory>

#include "app/GameApp.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "store/StoreCareerLayer.h"
#include "store/StoreExtractLayer.h"
#include "store/StoreRecharge.h"
#include "store/StoreToolLayer.h"
#include "store/StoreTimers.h"

namespace {

// The position in each array is the tab number, and chgTab chooses the content by that number, so
// the order here and the branches there must agree.
const char* const kNormalCaptions[StoreTabLayer::kNormalTabs] = {"卡牌", "技能", "道具"};
const char* const kCareerCaptions[StoreTabLayer::kCareerTabs] = {"市场", "道具"};

}  // namespace

engine::Scene* StoreTabLayer::scene() { return sceneWithTab(0); }

engine::Scene* StoreTabLayer::sceneWithTab(int tab) { return MoreSceneFrame::sceneWith(createWithTab(tab), kTag); }

engine::Scene* StoreTabLayer::sceneCareerWithTab(int) {
    return MoreSceneFrame::sceneWith(createCareerWithTab(0), kTag);
}

StoreTabLayer* StoreTabLayer::createWithTab(int tab) {
    return engine::createInitialised<StoreTabLayer>([tab](StoreTabLayer* layer) { return layer->initWithTab(tab); });
}

StoreTabLayer* StoreTabLayer::createCareerWithTab(int tab) {
    return engine::createInitialised<StoreTabLayer>(
        [tab](StoreTabLayer* layer) { return layer->initCareerWithTab(tab); });
}

StoreTabLayer::~StoreTabLayer() = default;

bool StoreTabLayer::initWithTab(int tab) { return initCommon(tab, false); }

bool StoreTabLayer::initCareerWithTab(int tab) { return initCommon(tab, true); }

// Both kinds of store share this setup and differ only in tab count, captions and the flag chgTab
// reads. It ends by sending the first request, so the screen starts with no tab content.
bool StoreTabLayer::initCommon(int tab, bool career) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    iGuideSub = 0;
    iCountStamp = 0;
    iInitTab = tab;
    iCareer = career ? 1 : 0;
    iTabNum = career ? kCareerTabs : kNormalTabs;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    MoreSceneFrame::addBackdrop(this);
    GameUtil::createTopInfo(this, true, true, false, false);
    const engine::MenuHandler press = MENU_HANDLER(StoreTabLayer::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    if (MyMenuItem* recharge = MyMenuItem::createWithFileName("store_buy.png", this, press)) {
        recharge->setPosition(win.width - 200, win.height / 2 + 225);
        recharge->addString("充值", 0.0f, 0.0f, 30, true);
        menu->addChild(recharge, 0, kTagRecharge);
    }
    const char* const* captions = career ? kCareerCaptions : kNormalCaptions;
    for (int i = 0; i < iTabNum; ++i) MoreSceneFrame::addTab(menu, i, captions[i], this, press);
    MoreSceneFrame::markTab(this, iTabNum, -1);
    // No tab is current yet. The first chgTab therefore sees a change and marks its tab, even when
    // that is tab 0.
    iCurTab = -1;
    MoreSceneFrame::takeTouches(this, true);
    getTimeInfo();
    return true;
}

void StoreTabLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void StoreTabLayer::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool StoreTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// The loading layer doubles as the sign that a request is under way: while it is a child, nothing
// more is sent, so repeated presses don't pile up requests.
void StoreTabLayer::getTimeInfo() {
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    SocketClient::sendInfoById(kTimersRequest);
}

// Uses the same guard as getTimeInfo, so the loading layer of the timers request has to be gone
// before this can send.
void StoreTabLayer::getStoreInfo() {
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    SocketClient::sendInfoById(kStoreListRequest);
}

void StoreTabLayer::chgTopInfo() { GameUtil::changeTopInfo(this); }

// doMenu passes every tag it doesn't know to this method, and the range check drops those that are
// no tab. Choosing the current tab again still rebuilds its content.
void StoreTabLayer::chgTab(int tab) {
    if (tab < 0 || tab >= iTabNum) return;
    if (tab != iCurTab) {
        iCurTab = tab;
        MoreSceneFrame::markTab(this, iTabNum, tab);
    }
    removeChildByTag(kTagContent);
    engine::Node* content = nullptr;
    // Tabs 0 and 1 of the normal store are draws and tab 0 of the career store is the market. What
    // remains, normal tab 2 and career tab 1, is the item grid.
    if (iCareer == 0 && tab < 2) {
        content = StoreExtractLayer::createWithInfo(tab, pRandomTime.get(), pStoreList.get());
    } else if (iCareer != 0 && tab == 0) {
        content = StoreCareerLayer::create();
    } else {
        content = StoreToolLayer::createWithList(pStoreList.get(), iCareer);
    }
    if (content) addChild(content, 1, kTagContent);
}

void StoreTabLayer::openRecharge(int tag) {
    StoreRecharge* panel = StoreRecharge::create();
    if (!panel) return;
    panel->setOpener(kRechargeOpener, this);
    addChild(panel, kZRechargePanel, tag);
}

void StoreTabLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    engine::Director* director = engine::Director::getInstance();
    // Leaving has to work before the records arrive. Without this branch the checks below would
    // turn the close button into another request.
    if (tag == kTagClose && (!pRandomTime || !pStoreList)) {
        director->replaceScene(JumpLayer::scene(JumpTable::kModeHub));
        return;
    }
    // With a record absent, a press retries its request instead of acting, which lets the player
    // recover from a reply that never came.
    if (!pRandomTime) {
        getTimeInfo();
        return;
    }
    if (!pStoreList) {
        getStoreInfo();
        return;
    }
    if (pApp->guideStep == kGuideDrawStep) {
        // Until the guided draw has shown nothing here acts; after it only the close button.
        if (iGuideSub == 0 || tag != kTagClose) return;
        // The press carries on into the switch, which leaves for the hub with the guide step
        // already moved from 4 to 5.
        pApp->guideStep = kGuideAfterDraw;
    }
    switch (tag) {
    case kTagClose: director->replaceScene(JumpLayer::scene(JumpTable::kModeHub)); break;
    case kTagRecharge:
        if (!getChildByTag(kTagRechargePanel)) openRecharge(kTagRechargePanel);
        break;
    default: chgTab(tag); break;
    }
}

void StoreTabLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kTimersRequest, kStoreListRequest});
    if (reply && reply->getMsId() == kTimersRequest) {
        if (auto* timers = dynamic_cast<MSG_RANDOM_TIME*>(reply.get())) {
            // Ownership is given up only after the cast succeeds. A reply of an unexpected type
            // stays with the unique_ptr and is freed there.
            reply.release();
            pRandomTime.reset(timers);
            // Counting starts from the arrival of the timers, so the seconds spent waiting are not
            // taken off them.
            iCountStamp = GameUtil::getTimes();
            getStoreInfo();
        }
    } else if (reply && reply->getMsId() == kStoreListRequest) {
        if (auto* list = dynamic_cast<MSG_STORE_LIST*>(reply.get())) {
            reply.release();
            pStoreList.reset(list);
            // Rebuilds the content at once, so it borrows the new list. The requested tab is used
            // once, and a later list would open tab 0.
            chgTab(iInitTab);
            iInitTab = 0;
        }
    }
    countDown();
}

void StoreTabLayer::countDown() {
    const int now = GameUtil::getTimes();
    if (now == iCountStamp) return;
    const int elapsed = now - iCountStamp;
    // Moved even when the clock went back. From 86399 to 0 nothing is lowered, but the next second
    // counts as 1; with the old stamp the countdowns would stall until the clock caught up.
    iCountStamp = now;
    // A clock that went back (midnight on the time-of-day clock) lowers nothing.
    if (elapsed <= 0) return;
    StoreTimers::lowerTimers(pRandomTime.get(), uint32_t(elapsed));
    StoreTimers::lowerList(pStoreList.get(), uint32_t(elapsed));
}
