#include "more/RankingTabLayer.h"

#include "director/Director.h"
#include "menu/Menu.h"
#include "more/MoreScene.h"
#include "more/MoreSceneFrame.h"
#include "more/RankingInfoLayer.h"
#include "node/Scene.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TouchPriorities.h"

engine::Scene* RankingTabLayer::scene() { return MoreSceneFrame::sceneWith(RankingTabLayer::create(), -1); }

RankingTabLayer* RankingTabLayer::create() { return engine::createAutoreleased<RankingTabLayer>(); }

bool RankingTabLayer::init() {
    if (!engine::Layer::init()) return false;
    MoreSceneFrame::addBackdrop(this);
    const engine::MenuHandler press = MENU_HANDLER(RankingTabLayer::doMenu);
    engine::Menu* menu = MoreSceneFrame::addMenuWithClose(this, this, press);
    const char* captions[kTabs] = {"球队", "球员", "训练"};
    for (int i = 0; i < kTabs; ++i) MoreSceneFrame::addTab(menu, i, captions[i], this, press);
    chgTab(0);

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

bool RankingTabLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void RankingTabLayer::chgTab(int tab) {
    if (tab == iCurTab || tab < 0 || tab >= kTabs) return;
    iCurTab = tab;
    MoreSceneFrame::markTab(this, kTabs, tab);
    removeChildByTag(kTagList, true);
    if (RankingInfoLayer* list = RankingInfoLayer::createWithInfo(tab)) addChild(list, 0, kTagList);
}

void RankingTabLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kTagClose) {
        engine::Director::getInstance()->replaceScene(MoreScene::scene());
        return;
    }
    chgTab(item->getTag());
}
