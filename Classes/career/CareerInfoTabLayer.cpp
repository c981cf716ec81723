/*
 * Frames the career pages with tabs and a close button, and keeps one page alive at a time. The
 * factories go through make(), which stores the settings and picks the career or the national
 * frame; both end in addFrame(), which builds the tabs and opens the first page through
 * changeTab(). Later presses arrive in doMenu(). Role id 0 means the user's own player, and a
 * period above 0 means a national page.
 */
#include "career/CareerInfoTabLayer.h"

#include <algorithm>

#include "base/Log.h"
#include "career/CareerCountScene.h"
#include "career/CareerInfoScene.h"
#include "career/CareerVIPScene.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "node/Scene.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

namespace {

// The index of a caption is its tab number and the value changeTab() branches on, so the order
// matters. Another player's frame uses the first two.
const char* const kOwnTabs[] = {"信息", "统计", "VIP"};
const char* const kNationalTabs[] = {"统计"};
constexpr int kOwnTabCount = 3;
constexpr int kOtherTabCount = 2;

}  // namespace

CareerInfoTabLayer* CareerInfoTabLayer::make(uint32_t roleId, int tab, bool overlay, int period) {
    auto* layer = new CareerInfoTabLayer();
    // All four fields must be set before the init call, because addFrame() already reads them and
    // creates the first page.
    layer->m_roleId = roleId;
    layer->m_initialTab = tab;
    layer->m_overlay = overlay;
    layer->m_period = period;
    const bool ok = period > 0 ? layer->initWithNational() : layer->initWithFrame();
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* CareerInfoTabLayer::scene() { return MoreSceneFrame::sceneWith(make(0, -1, false, 0), kTagLayer); }

CareerInfoTabLayer* CareerInfoTabLayer::createWithOther(unsigned int roleId) { return make(roleId, -1, true, 0); }

CareerInfoTabLayer* CareerInfoTabLayer::createWithNationalID(int roleId, int period, int tab) {
    // The period is raised to at least 1, since make() takes 0 or less as a career frame. A
    // negative id wraps to a large unsigned one: -1 becomes 4294967295.
    CareerInfoTabLayer* layer = make(uint32_t(roleId), tab, true, std::max(1, period));
    if (layer) MoreSceneFrame::slideFromBelow(layer);
    return layer;
}

void CareerInfoTabLayer::addFrame(const char* const* captions, int count) {
    if (m_overlay) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (engine::Sprite* back = engine::Sprite::create("home_bg.png")) {
            back->setPosition(win.width / 2, win.height / 2);
            addChild(back);
        }
    }
    MoreSceneFrame::addBackdrop(this);
    MoreSceneFrame::takeTouches(this, true);
    const engine::MenuHandler press = MENU_HANDLER(CareerInfoTabLayer::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    for (int i = 0; i < count; ++i) MoreSceneFrame::addTab(menu, i, captions[i], this, press);
    // Comes last, when the tabs are there to be marked. A starting tab of -1 means no preference
    // and opens tab 0.
    changeTab(std::max(0, m_initialTab));
}

bool CareerInfoTabLayer::initWithFrame() {
    if (!engine::Layer::init()) return false;
    // The VIP table is the user's own business only.
    addFrame(kOwnTabs, m_roleId == 0 ? kOwnTabCount : kOtherTabCount);
    return true;
}

bool CareerInfoTabLayer::initWithNational() {
    if (!engine::Layer::init()) return false;
    addFrame(kNationalTabs, 1);
    return true;
}

// Has to agree with the count each init method passes to addFrame(). The period is tested first,
// so a national frame has one tab even for role id 0.
int CareerInfoTabLayer::tabCount() const {
    if (m_period > 0) return 1;
    return m_roleId == 0 ? kOwnTabCount : kOtherTabCount;
}

void CareerInfoTabLayer::changeTab(int tab) {
    // Pressing the open tab again does not rebuild its page or send its request anew.
    if (tab == m_currentTab) return;
    engine::Node* page = nullptr;
    // Tab 0 is the info page in a career frame, but a national frame has none and goes on to the
    // count page below.
    if (tab == 0 && m_period <= 0) {
        page = CareerInfoScene::createWithId(m_roleId);
        engine::log("Info - %d", int(m_roleId));
    } else if (tab == 0 || tab == 1) {
        page = CareerCountScene::createWithRoleId(m_roleId, m_period);
        engine::log("Count - %d", int(m_roleId));
    } else if (tab == 2) {
        page = CareerVIPScene::createWithId(int(m_roleId));
        engine::log("VIP - %d", int(m_roleId));
    } else {
        return;
    }
    m_currentTab = tab;
    MoreSceneFrame::markTab(this, tabCount(), tab);
    // The old page is destroyed rather than hidden, so coming back to a tab builds and loads it
    // afresh.
    removeChildByTag(kTagPage, true);
    if (page) addChild(page, 1, kTagPage);
}

void CareerInfoTabLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // Any tag but the close button's is taken as a tab number; changeTab() ignores numbers it does
    // not know.
    if (item->getTag() != kTagClose) {
        changeTab(item->getTag());
        return;
    }
    // An overlay just leaves its parent, while the standalone scene has to be replaced by the hub.
    // If no hub scene can be made, the current one stays.
    if (m_overlay || m_period > 0) {
        removeFromParent();
    } else if (engine::Scene* hub = JumpLayer::scene(kModeHub)) {
        engine::Director::getInstance()->replaceScene(hub);
    }
}

bool CareerInfoTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
