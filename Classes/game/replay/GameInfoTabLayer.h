#pragma once

#include "game/replay/GameDate.h"
#include "node/Layer.h"

struct MSG_GAMEINFO_RESPONSE_LIST;

// The box-score dialog the match scene opens over itself after a match:
// tabs "统计" (both clubs compared), "本队" (the first team's players) and
// "对手" (the second team's). Only the tab shown exists as a page; it swallows
// every touch beneath it.
class GameInfoTabLayer : public engine::Layer {
public:
    static constexpr int kTagPage = 1000;
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagClose = 1002;
    static constexpr int kTabs = 3;

    // `three`: 1 for a three-a-side match. `report`: the match scene's
    // report, which outlives the dialog; a tapped name opens its card's
    // detail screen from it (none without one). The match scene adds the
    // dialog at z 2000.
    static GameInfoTabLayer* createWithGameDate(GameDate date, int three,
                                                const MSG_GAMEINFO_RESPONSE_LIST* report = nullptr);
    bool init() override;
    const char* describe() const override { return "GameInfoTabLayer"; }

    // Shows tab 0-2, rebuilding its page even when it is the one shown.
    void chgTab(int tab);
    void doMenu(engine::RefCounted* sender);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int iCurTab = -1;
    GameDate gameDate;
    int bThree = 0;

private:
    const MSG_GAMEINFO_RESPONSE_LIST* pReport = nullptr;
};
