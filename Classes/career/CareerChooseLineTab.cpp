/*
 * Puts the lineup slot picker into a frame with a backdrop, a close button and one tab button, and
 * takes it away again. Both buttons end in one menu handler that tells them apart by tag: the
 * tab's tag selects the content, while the close tag reports to the parent in hub mode and starts
 * the slide out. A flag set at the start of that slide blocks further presses until the last
 * action removes the node.
 */
#include "career/CareerChooseLineTab.h"

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "base/Log.h"
#include "base/Retained.h"
#include "career/CareerChooseLineLayer.h"
#include "career/CareerLinePickOwner.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "public/cards/CardViewSupport.h"
#include "public/toolkit/MyMenuItem.h"

using engine::Vec2;

namespace {

constexpr float kSlideSeconds = 0.15f;

}  // namespace

CareerChooseLineTab* CareerChooseLineTab::createWithPos(int slot, int mode) {
    if (slot < 1 || slot > 5) {
        engine::log("CareerChooseLineTab: no slot %d", slot);
        return nullptr;
    }
    auto* tab = new CareerChooseLineTab();
    if (!tab->initWithPos(slot, mode)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool CareerChooseLineTab::initWithPos(int pickSlot, int pickMode) {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    slot = pickSlot;
    mode = pickMode;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    cardview::addSprite(this, "home_bg.png", Vec2(win.width / 2, win.height / 2));
    MoreSceneFrame::addBackdrop(this);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(CareerChooseLineTab::doMenu))) {
        close->setPosition(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        menu->addChild(close, 0, kTagClose);
    }
    MoreSceneFrame::addTab(menu, 0, "阵容", this, MENU_HANDLER(CareerChooseLineTab::doMenu));
    // currentTab starts at -1, so this first call gets past the same-tab check and builds the
    // content. The menu and its button have to exist by now, because chgTab looks the button up by
    // tag to mark it as selected.
    chgTab(0);
    MoreSceneFrame::slideFromBelow(this);
    // Set before entering: the frame registers before its contents, which are
    // then served first at the same priority.
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void CareerChooseLineTab::onEnter() { engine::Layer::onEnter(); }

void CareerChooseLineTab::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

bool CareerChooseLineTab::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CareerChooseLineTab::chgTab(int tab) {
    if (tab == currentTab) return;
    currentTab = tab;
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        if (auto* button = dynamic_cast<MyMenuItem*>(menu->getChildByTag(0))) {
            button->iNowStates = tab == 0 ? 1 : 0;
            button->chgMbTexture();
        }
    }
    // The old content goes first, since its replacement takes the same tag. If the picker layer
    // can't be created, the frame simply stays empty.
    removeChildByTag(kTagContent, true);
    if (tab == 0) {
        if (CareerChooseLineLayer* content = CareerChooseLineLayer::createWithPos(slot, mode)) addChild(content, 1, kTagContent);
    }
}

void CareerChooseLineTab::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || leaving) return;
    if (button->getTag() != kTagClose) {
        chgTab(button->getTag());
        return;
    }
    // In hub mode the parent hears of the close, with a null and the slot number, before the slide
    // starts and while the tab is still its child. A parent of another type only causes a log
    // line. Wizard mode leaves without a report.
    if (mode == kModeHub) {
        if (auto* hub = dynamic_cast<CareerLinePickOwner*>(getParent())) {
            hub->changeLineBack(nullptr, slot);
        } else {
            engine::log("CareerChooseLineTab: the picker's parent takes no lineup report");
        }
        slideAway();
    } else if (mode == kModeWizard) {
        slideAway();
    }
}

void CareerChooseLineTab::slideAway() {
    if (leaving) return;
    leaving = true;
    setTouchEnabled(false);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // The callback holds its own reference, so the tab outlives closeOK, where removeFromParent
    // gives up the parent's.
    engine::Retained<CareerChooseLineTab> self(this);
    runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, Vec2(0, -h)),
                                       engine::Call::create([self] { self->closeOK(); })));
}

void CareerChooseLineTab::closeOK() { removeFromParent(); }
