/*
 * Runs a tabbed screen: a press on a tab comes in through doMenu, goes on to chgTab, and there
 * swaps the page node that the subclass builds in createPage.
 */
#include "more/MoreTabLayer.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreScene.h"
#include "more/MoreSceneFrame.h"
#include "node/Scene.h"
#include "public/toolkit/MyMenuItem.h"

void MoreTabLayer::buildTabs(const char* const (&captions)[kTabs]) {
    MoreSceneFrame::addBackdrop(this);
    const engine::MenuHandler press = MENU_HANDLER(MoreTabLayer::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    for (int i = 0; i < kTabs; ++i) MoreSceneFrame::addTab(menu, i, captions[i], this, press);
    // iCurTab starts at -1, so this call gets past the same-tab test and opens the first page.
    chgTab(0);

    MoreSceneFrame::takeTouches(this, true);
}

bool MoreTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void MoreTabLayer::chgTab(int tab) {
    if (tab == iCurTab || tab < 0 || tab >= kTabs) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, kTabs, tab);
    // The old page goes first because both pages carry kTagPage; if createPage returns null, the
    // tab stays chosen with no page.
    removeChildByTag(kTagPage, true);
    if (engine::Node* page = createPage(tab)) addChild(page, 0, kTagPage);
}

void MoreTabLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagClose) {
        engine::Director::getInstance()->replaceScene(MoreScene::scene());
        return;
    }
    chgTab(item->getTag());
}
