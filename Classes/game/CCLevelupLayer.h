#pragma once

#include "node/ColorLayer.h"

// The level-up pop-up: the club's, the career player's, the career hub's
// banner and the team-training buff's forms. The caller adds it on top.
class CCLevelupLayer : public engine::ColorLayer {
public:
    // `oldLevel`: the level before; `energyGained`: the energy the level-up gave.
    static CCLevelupLayer* createWithLv(int oldLevel, int energyGained);
    static CCLevelupLayer* createWithCareerLv(int oldLevel);
    static CCLevelupLayer* createCareerGuild();
    static CCLevelupLayer* createWithTeamBuffLv(int level);
    const char* describe() const override { return "CCLevelupLayer"; }

    bool initWithForm(int form, int level, int energyGained);

    int iForm = 0;
};
