#pragma once

#include "node/ColorLayer.h"

class CCAllPlayerDelegate;

// How many automatic matches to play against one club: from 1 up to what
// both the energy and the matches left allow.
class AllPlayerDialog : public engine::ColorLayer {
public:
    static constexpr int kTagPanel = 2000;
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagMinus = 1001;
    static constexpr int kTagPlus = 1002;
    static constexpr int kTagMax = 1003;
    static constexpr int kTagDrink = 1004;
    static constexpr int kTagConfirm = 1005;
    static constexpr int kTagClose = 1006;
    static constexpr int kTagCount = 2001;
    static constexpr int kTagLeft = 2002;
    static constexpr int kTagCap = 2003;
    static constexpr int kTagCost = 2004;

    static AllPlayerDialog* createWithTeam(int teamNumber);
    bool initWithTeam(int teamNumber);
    const char* describe() const override { return "AllPlayerDialog"; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void doMenu(engine::RefCounted* sender);

    // The most the dialog lets the user choose.
    int mostPlayable() const;

    int iTeamId = 0;
    int iCap = 0;
    int iCost = 0;
    int iAfford = 0;  // matches the energy pays for
    int iLeft = 0;    // matches left today
    int iNum = 1;
    CCAllPlayerDelegate* pDelegate = nullptr;  // not owned: the map

private:
    void refresh();
};
