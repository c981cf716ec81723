/*
 * Hands a list's touches to the inherited list steps, except while it is leaving or covered, and
 * rebuilds the page when the view scrolls and its caption when the page changes.
 */
#include "public/cards/CardListLayer.h"

#include "input/Touch.h"

bool CardListLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (isLeaving() || isCovered()) return false;
    beginListTouch(touch->getLocation());
    return true;
}

void CardListLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!isLeaving()) endListTouch(touch->getLocation());
}

void CardListLayer::scrollViewDidScroll(engine::ScrollView*) { buildPage(); }

void CardListLayer::chgScrollPoint() { updatePageCount(this); }

bool CardListLayer::isCovered() const { return getChildByTag(kTagSortChooser) != nullptr; }
