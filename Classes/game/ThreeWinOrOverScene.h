#pragma once

#include "node/ColorLayer.h"

// The result layer over a finished three-a-side match.
class ThreeWinOrOverScene : public engine::ColorLayer {
public:
    // `score`: first team's points x 10000 + second team's; the match scene
    // passes mode 1000. `report`: the match report, kept by the match scene.
    static ThreeWinOrOverScene* createWinOrOver(int score, int mode, void* report);
    bool initWithInfo(int score, int mode, void* report);
    const char* describe() const override { return "ThreeWinOrOverScene"; }

    int iMode = 0;
    int iScore = 0;
    void* pReport = nullptr;
};
