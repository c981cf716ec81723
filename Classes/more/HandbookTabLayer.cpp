#include "more/HandbookTabLayer.h"

#include "app/GameApp.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "more/HandbookLayer.h"
#include "more/LegendbookLayer.h"
#include "more/MoreScene.h"
#include "more/MoreSceneFrame.h"
#include "more/TrainerbookLayer.h"
#include "node/Scene.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"

engine::Scene* HandbookTabLayer::scene() { return MoreSceneFrame::sceneWith(HandbookTabLayer::create(), kTag); }

HandbookTabLayer* HandbookTabLayer::create() { return engine::createAutoreleased<HandbookTabLayer>(); }

bool HandbookTabLayer::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    MoreSceneFrame::addBackdrop(this);
    const engine::MenuHandler press = MENU_HANDLER(HandbookTabLayer::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    const char* captions[kTabs] = {"球员", "传奇", "教练"};
    for (int i = 0; i < kTabs; ++i) MoreSceneFrame::addTab(menu, i, captions[i], this, press);
    chgTab(0);

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool HandbookTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void HandbookTabLayer::chgTab(int tab) {
    if (tab == iCurTab || tab < 0 || tab >= kTabs) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, kTabs, tab);
    removeChildByTag(kTagBook, true);
    engine::Node* book = nullptr;
    switch (tab) {
    case 0: book = HandbookLayer::create(); break;
    case 1: book = LegendbookLayer::create(); break;
    default: book = TrainerbookLayer::create(); break;
    }
    if (book) addChild(book, 0, kTagBook);
}

void HandbookTabLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagClose) {
        engine::Director::getInstance()->replaceScene(MoreScene::scene());
        return;
    }
    chgTab(item->getTag());
}
