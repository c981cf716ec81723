/*
 * Supplies the captions and pages for the tab base class; the tab index goes straight through as
 * the ranking type, so the captions must keep the order of the kType constants.
 */
#include "more/RankingTabLayer.h"

#include "more/MoreSceneFrame.h"
#include "more/RankingInfoLayer.h"
#include "node/Scene.h"

engine::Scene* RankingTabLayer::scene() { return MoreSceneFrame::sceneWith(RankingTabLayer::create(), -1); }

RankingTabLayer* RankingTabLayer::create() { return engine::createAutoreleased<RankingTabLayer>(); }

bool RankingTabLayer::init() {
    if (!engine::Layer::init()) return false;
    buildTabs({"球队", "球员", "训练"});
    return true;
}

engine::Node* RankingTabLayer::createPage(int tab) { return RankingInfoLayer::createWithInfo(tab); }
