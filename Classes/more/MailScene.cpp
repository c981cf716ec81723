/*
 * Builds the mail screen and swaps the content node when the tab changes. The close button and the
 * tab share doMenu, which tells them apart by tag: kTagClose leaves for the hub, any other tag
 * goes to chgTab as a tab index. The menu has to exist before chgTab runs, because the tab is
 * marked by looking it up there.
 */
#include "more/MailScene.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "more/SystemMailLayer.h"
#include "node/Scene.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"

engine::Scene* MailScene::scene() { return MoreSceneFrame::sceneWith(MailScene::create(), -1); }

MailScene* MailScene::create() { return engine::createAutoreleased<MailScene>(); }

bool MailScene::init() {
    if (!engine::Layer::init()) return false;
    MoreSceneFrame::addBackdrop(this);
    const engine::MenuHandler press = MENU_HANDLER(MailScene::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    // Tab 0 is the only one, so its button is disabled and serves as a heading.
    if (MyMenuItem* tab = MoreSceneFrame::addTab(menu, 0, "系统", this, press)) tab->setEnabled(false);
    chgTab(0);

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool MailScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void MailScene::chgTab(int tab) {
    // iCurTab starts at -1, so the first call from init gets through, while a repeated call keeps
    // the present list.
    if (tab == iCurTab) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, 1, tab);
    // The old content goes before the new is added, so the tag names at most one node.
    removeChildByTag(kTagContent, true);
    if (tab == 0) {
        if (SystemMailLayer* list = SystemMailLayer::create()) addChild(list, 0, kTagContent);
    }
}

void MailScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagClose) {
        engine::Director::getInstance()->replaceScene(JumpLayer::scene(JumpTable::kModeHub));
        return;
    }
    chgTab(item->getTag());
}
