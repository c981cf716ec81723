/*
 * Slides a panel by moving its parent, not the panel itself, one window width while a LoadingLayer
 * added to that parent covers it. Each slide is a sequence run on the parent, and its last step
 * removes the blocker and runs the caller's callback. The moves are relative, so one slideIn must
 * be matched by one slideOut or slideBack to bring the parent back to where it was.
 */
#include "public/toolkit/PanelSlide.h"

#include <vector>

#include "actions/CompositeActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "base/Retained.h"
#include "director/Director.h"
#include "public/toolkit/LoadingLayer.h"

namespace {
constexpr int kZBlocker = 100;
}  // namespace

void PanelSlide::slideIn(engine::Node* panel, std::function<void()> arrived) {
    engine::Node* owner = panel ? panel->getParent() : nullptr;
    if (!owner) {
        // With no parent there is nothing to move, yet the callback still runs, at once and before
        // slideIn returns.
        if (arrived) arrived();
        return;
    }
    LoadingLayer* blocker = LoadingLayer::create();
    owner->addChild(blocker, kZBlocker);
    const float w = engine::Director::getInstance()->getWinSize().width;
    engine::Retained<LoadingLayer> held(blocker);
    owner->runAction(engine::Sequence::create(engine::MoveBy::create(kSeconds, engine::Vec2(-w, 0)),
                                              engine::Call::create([held, arrived] {
                                                  // The blocker goes first, so arrived runs with the
                                                  // parent already uncovered and may start another
                                                  // slide.
                                                  held->removeFromParent();
                                                  if (arrived) arrived();
                                              })));
}

void PanelSlide::slideOut(engine::Node* panel, int blockerTag, std::function<void()> gone, float pause) {
    engine::Node* owner = panel ? panel->getParent() : nullptr;
    if (!owner) {
        if (gone) gone();
        return;
    }
    // A caller may have put up a blocker with this tag beforehand; then no second one is added,
    // and the last step removes that one.
    if (!owner->getChildByTag(blockerTag)) {
        if (LoadingLayer* blocker = LoadingLayer::create()) owner->addChild(blocker, kZBlocker, blockerTag);
    }
    const float w = engine::Director::getInstance()->getWinSize().width;
    // The parent is retained here instead of the blocker, because the last step looks the blocker
    // up by its tag.
    engine::Retained<engine::Node> held(owner);
    owner->runAction(engine::Sequence::create(engine::MoveBy::create(kSeconds, engine::Vec2(w, 0)),
                                              engine::Delay::create(pause), engine::Call::create([held, blockerTag, gone] {
                                                  held->removeChildByTag(blockerTag, true);
                                                  if (gone) gone();
                                              })));
}

void PanelSlide::slideBack(engine::Node* panel, std::function<void()> gone, float wait) {
    engine::Node* owner = panel ? panel->getParent() : nullptr;
    if (!owner) return;
    LoadingLayer* blocker = LoadingLayer::create();
    owner->addChild(blocker, kZBlocker);
    const float w = engine::Director::getInstance()->getWinSize().width;
    engine::Retained<LoadingLayer> held(blocker);
    std::vector<engine::Action*> steps;
    // The blocker is already up during this delay; a wait of zero adds no step.
    if (wait > 0) steps.push_back(engine::Delay::create(wait));
    steps.push_back(engine::MoveBy::create(kSeconds, engine::Vec2(w, 0)));
    steps.push_back(engine::Delay::create(kPause));
    steps.push_back(engine::Call::create([held, gone] {
        // gone runs while the blocker still covers the parent. The retained pointer keeps the
        // blocker valid for the next line even if gone takes it out of the tree.
        if (gone) gone();
        held->removeFromParent();
    }));
    owner->runAction(engine::Sequence::create(steps));
}
