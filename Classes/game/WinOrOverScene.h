#pragma once

#include "node/ColorLayer.h"

// The result layer over a finished match (mode 1001) or the shooting game
// (mode 1000).
class WinOrOverScene : public engine::ColorLayer {
public:
    static constexpr int kModeMiniGame = 1000;
    static constexpr int kModeMatch = 1001;

    // `score`: first team's points x 10000 + second team's for a match, the
    // coins won for the shooting game. `report`: the match report, kept by
    // the match scene; null for the shooting game.
    static WinOrOverScene* createWinOrOver(int score, int mode, void* report);
    bool initWithInfo(int score, int mode, void* report);
    const char* describe() const override { return "WinOrOverScene"; }

    int iMode = 0;
    int iScore = 0;
    void* pReport = nullptr;
};
