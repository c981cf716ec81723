/*
 * Builds the frame around the career card grid and swaps the content layer when a tab is chosen.
 * init lays down the backdrop, top bar, close button and tab, then calls chgTab, which finds the
 * menu and the content by tag. The content is a direct child, and through that link it asks for
 * chgTopInfo after a sale.
 */
#include "career/CareerCardBagTabLayer.h"

#include "app/GameApp.h"
#include "career/CareerCardBagLayer.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/MyMenuItem.h"

engine::Scene* CareerCardBagTabLayer::scene() { return MoreSceneFrame::sceneWith(create(), kTagLayer); }

CareerCardBagTabLayer* CareerCardBagTabLayer::create() { return engine::createAutoreleased<CareerCardBagTabLayer>(); }

bool CareerCardBagTabLayer::init() {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    MoreSceneFrame::addBackdrop(this);
    GameUtil::createTopInfo(this, true, false, false, false);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(CareerCardBagTabLayer::doMenu))) {
        close->setPosition(win.width - close->getContentSize().width / 2 - 10, win.height / 2 + 245);
        menu->addChild(close, 0, kTagClose);
    }
    MoreSceneFrame::addTab(menu, 0, "卡库", this, MENU_HANDLER(CareerCardBagTabLayer::doMenu));
    // Comes after the menu and tab are added, because chgTab lights the button it finds there.
    // currentTab starts at -1, so tab 0 counts as a change.
    chgTab(0);
    // Set before entering: the frame registers before its contents, which are
    // then served first at the same priority.
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void CareerCardBagTabLayer::onEnter() { engine::Layer::onEnter(); }

void CareerCardBagTabLayer::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

bool CareerCardBagTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CareerCardBagTabLayer::chgTab(int tab) {
    // Pressing the open tab again keeps its content as it is. With tabCount 1, only 0 can pass.
    if (tab == currentTab || tab < 0 || tab >= tabCount) return;
    currentTab = tab;
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        for (int i = 0; i < tabCount; ++i) {
            if (auto* button = dynamic_cast<MyMenuItem*>(menu->getChildByTag(i))) {
                button->iNowStates = i == tab ? 1 : 0;
                button->chgMbTexture();
            }
        }
    }
    // The old content goes first, so only one child carries kTagContent.
    removeChildByTag(kTagContent, true);
    if (tab == 0) {
        if (CareerCardBagLayer* content = CareerCardBagLayer::create()) addChild(content, 1, kTagContent);
    }
}

void CareerCardBagTabLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagClose) {
        JumpTable::replaceWith(JumpTable::kCareerHome);
    } else {
        // A tab's tag is its index, so it can be passed on directly; kTagClose must stay outside
        // that range.
        chgTab(button->getTag());
    }
}

void CareerCardBagTabLayer::chgTopInfo() { GameUtil::changeTopInfo(this); }
