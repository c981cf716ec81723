/*
 * Builds a layer that claims the touches reaching it and, in its wait forms, plays a running
 * figure in the middle of the window. Each form goes through initForm for its dimming, priority
 * step and touch mode; the wait forms then add the figure. The touch priority is worked out only
 * in onEnter, so iPriorityStep must be final before the layer enters a scene.
 */
#include "public/toolkit/LoadingLayer.h"

#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Animate.h"
#include "sprite/Animation.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"

namespace {

constexpr uint8_t kDimAlpha = 122;
constexpr int kFigureFrames = 6;
constexpr float kFigureFrameSeconds = 0.1f;

}  // namespace

// Initialises with initLoading in place of init, which would give the undimmed blocker without a
// figure.
LoadingLayer* LoadingLayer::createLoading() {
    return engine::createInitialised<LoadingLayer>([](LoadingLayer* layer) { return layer->initLoading(); });
}

LoadingLayer* LoadingLayer::create() { return engine::createAutoreleased<LoadingLayer>(); }

bool LoadingLayer::initForm(uint8_t alpha, int priorityStep) {
    if (!initWithColor(engine::Rgba(0, 0, 0, alpha))) return false;
    iPriorityStep = priorityStep;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool LoadingLayer::init() { return initForm(0, 0); }

bool LoadingLayer::initLoading() {
    if (!initForm(kDimAlpha, kWaitStep)) return false;
    addFigure();
    return true;
}

bool LoadingLayer::initPvpLoading() {
    if (!initForm(0, kWaitStep)) return false;
    addFigure();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::TextLabel* caption = engine::TextLabel::create("正在刷新排位赛数据..", "Arial-BoldMT", 30)) {
        caption->setPosition(win.width / 2, win.height / 2 - 100);
        addChild(caption);
    }
    return true;
}

void LoadingLayer::addFigure() {
    engine::FrameCache* frames = engine::FrameCache::getInstance();
    // The sheet must be loaded first: the frame names below are looked up in the cache it fills.
    frames->loadSheet("update_anim.plist");
    engine::Sprite* figure = engine::Sprite::createWithFrameName("anim_run_1.png");
    if (figure == nullptr) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    figure->setPosition(win.width / 2, win.height / 2);
    addChild(figure, 2, kTagFigure);

    std::vector<engine::SpriteFrame*> run;
    for (int i = 1; i <= kFigureFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "anim_run_%d.png", i);
        // A missing frame is skipped and shortens the loop; all six at 0.1 seconds make 0.6
        // seconds.
        if (engine::SpriteFrame* frame = frames->frameNamed(name)) run.push_back(frame);
    }
    engine::Animation* animation = engine::Animation::createWithFrames(run, kFigureFrameSeconds);
    // Without frames the figure stays on screen as a still picture.
    if (animation == nullptr || run.empty()) return;
    figure->runAction(engine::Forever::create(engine::Animate::create(animation)));
}

void LoadingLayer::onEnter() {
    // The step may have been changed after creation; it counts from here.
    setTouchPriority(kPriorityBlocker - iPriorityStep);
    ColorLayer::onEnter();
}

// Returning true claims the touch, and the swallowing set in initForm then keeps it from the
// layers behind.
bool LoadingLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return true; }
