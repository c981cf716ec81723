#pragma once

#include <deque>

#include "net/records/CardRecords.h"
#include "node/ColorLayer.h"

struct MSG_ALLTEAMINFO_LIST;

// The results of a run of automatic matches: what each match dropped, the
// experience gained on a bar that rolls over club levels, and the coins.
// Building it writes the run's totals into the role record and grants the
// level-up energy; it keeps nothing of the record it was built from.
class AllPlayerEndDialog : public engine::ColorLayer {
public:
    static constexpr int kTagBackground = 1000;
    static constexpr int kTagClaim = 1002;
    static constexpr int kTagClose = 1003;
    static constexpr int kTagBar = 1004;
    static constexpr int kTagLevel = 1005;
    static constexpr int kTagList = 1006;
    static constexpr int kTagListMenu = 1007;
    static constexpr int kTagCloseMenu = 1008;
    static constexpr int kTagCard = 2000;
    static constexpr int kTagFragment = 2001;
    static constexpr int kTagBanner = 2002;
    static constexpr int kTagFirstBox = 10000;  // + 100 (match - 1) + box
    static constexpr float kRowHeight = 180;
    static constexpr float kListFoot = 280;

    static AllPlayerEndDialog* createWithInfo(const MSG_ALLTEAMINFO_LIST& record);
    bool initWithInfo(const MSG_ALLTEAMINFO_LIST& record);
    const char* describe() const override { return "AllPlayerEndDialog"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void updateExpProgress(int finalExperience, int level);
    void expProgressLvUp(engine::Node* bar, int rest);
    void showEndFont(float dt);
    void endFontChange(engine::Node* node);
    void doMenu(engine::RefCounted* sender);

    // The energy a rise from level `from` to `to` grants, cut so that energy
    // `energy` does not pass `maximum`; never negative.
    static int levelUpEnergy(int from, int to, int energy, int maximum);

    int iLevelUps = 0;  // levels the bar has stepped through

private:
    void addDrops(engine::Node* content, engine::Node* menu, int match, float boxTop, const struct MSG_ALLTEAMINFO_ITEM& item);
    // Card and fragment buttons point into these; a deque keeps them in place.
    std::deque<MSG_CARDINFO_RESPONSE> cards;
    std::deque<int> fragments;
};
