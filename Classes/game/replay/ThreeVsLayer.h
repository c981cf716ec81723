#pragma once

#include "game/replay/VsLayer.h"

// The half-court pre-match screen of the three-a-side matches the scripts
// run: the same intro as the full court's with three cards a side, no
// logos and bands that close from above and below; it starts the
// three-a-side match scene.
class ThreeVsLayer : public VsLayer {
public:
    // Built from the newest record of the reply queue, which stays queued
    // until the match scene takes it. The script adds it to its scene.
    static ThreeVsLayer* createByLua();
    const char* describe() const override { return "ThreeVsLayer"; }

    void doOpen() override;

    int iTeamSize = 3;

protected:
    void buildIntro() override;
    engine::Scene* matchScene(bool armature) override;
};
