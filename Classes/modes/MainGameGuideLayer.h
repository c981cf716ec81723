#pragma once

#include "node/ColorLayer.h"

class CCDialogDelegate;

// Where a material drops: up to three open challenge-map clubs that drop the
// item, newest first, each with a "挑战" button that opens the map on that
// club, and the next club not yet open that drops it.
//
// The opener tags it kTagSelf and adds it at z 5. Without a cached club
// progress record the dialog puts the wait layer on its opener and asks for
// one (41001); the opener's poll then caches the record, removes the wait
// layer and calls setLayerShow on its child kTagSelf.
class MainGameGuideLayer : public engine::ColorLayer {
public:
    static constexpr int kTagSelf = 5000;
    static constexpr int kTagPanel = 2000;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagClose = 1001;
    static constexpr int kTagFirstRow = 2001;
    static constexpr int kTagFirstTeam = 10000;  // + club number
    static constexpr int kTagNone = 2010;
    static constexpr int kTagNext = 2020;        // the next-club line's parts, 2020-2023
    static constexpr int kRequestTeamList = 41001;
    static constexpr int kRows = 3;

    static MainGameGuideLayer* createLayerByToolID(int itemId);
    bool initWithToolID(int itemId);
    const char* describe() const override { return "MainGameGuideLayer"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void getTeamList();
    void setLayerShow();
    void doMenu(engine::RefCounted* sender);

    int iToolId = 0;
    // Some openers hand in their dialog delegate; the dialog has nothing to
    // report, so it only keeps it.
    CCDialogDelegate* pDelegate = nullptr;  // not owned
};
