#pragma once

#include "net/PollingUi.h"
#include "node/ColorLayer.h"

// The modal layer shown while a request is in flight: it claims and swallows
// every touch, so nothing below reacts until its owner removes it. Screens
// add the wait forms under kTag, and poll the reply queue only while a child
// of that tag exists.
//
// Three forms:
//   createLoading   dimmed (black, alpha 122) with the running figure; kPriorityWaitLayer
//   create          invisible, nothing drawn: the blocker of a sliding
//                   screen; kPriorityBlocker, and never under kTag, which
//                   would start the screen's polling
//   initPvpLoading  on a layer the caller constructs: invisible, the figure
//                   and "正在刷新排位赛数据.."; kPriorityWaitLayer
class LoadingLayer : public engine::ColorLayer {
public:
    static constexpr int kTag = PollingUi::kTagWaitLayer;
    static constexpr int kTagFigure = 10000;
    static constexpr int kWaitStep = 10;

    static LoadingLayer* createLoading();
    static LoadingLayer* create();

    // The blocker form.
    bool init() override;
    bool initLoading();
    bool initPvpLoading();
    const char* describe() const override { return "LoadingLayer"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // 0 for the blocker, kWaitStep for the wait forms: the layer takes
    // touches at kPriorityBlocker - iPriorityStep.
    int iPriorityStep = 0;

private:
    bool initForm(uint8_t alpha, int priorityStep);
    void addFigure();
};
