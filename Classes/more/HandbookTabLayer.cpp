/*
 * Builds three tabs in a fixed order and makes a page when given a tab index. The captions in init
 * and the cases in createPage have to stay in the same order.
 */
#include "more/HandbookTabLayer.h"

#include "more/HandbookLayer.h"
#include "more/LegendbookLayer.h"
#include "more/MoreSceneFrame.h"
#include "more/TrainerbookLayer.h"
#include "node/Scene.h"

engine::Scene* HandbookTabLayer::scene() { return MoreSceneFrame::sceneWith(HandbookTabLayer::create(), kTag); }

HandbookTabLayer* HandbookTabLayer::create() { return engine::createAutoreleased<HandbookTabLayer>(); }

bool HandbookTabLayer::init() {
    if (!engine::Layer::init()) return false;
    buildTabs({"球员", "传奇", "教练"});
    return true;
}

engine::Node* HandbookTabLayer::createPage(int tab) {
    switch (tab) {
    case 0: return HandbookLayer::create();
    case 1: return LegendbookLayer::create();
    // Every index other than 0 and 1 lands here, so a further caption needs its own case.
    default: return TrainerbookLayer::create();
    }
}
