#pragma once

#include <string>
#include <vector>

#include "node/ColorLayer.h"

// The level-up pop-up: the club's, the career player's, the career hub's
// banner and the team-training buff's forms. It dims the screen and swallows
// every touch (one step ahead of the result screens); 2 s after it opens the
// next tap closes it, except the buff form, which then goes by itself.
class CCLevelupLayer : public engine::ColorLayer {
public:
    static constexpr float kQuitDelay = 2.0f;

    // The caller adds it on top.
    // `oldLevel`: the level before; `energyGained`: the energy the level-up gave.
    static CCLevelupLayer* createWithLv(int oldLevel, int energyGained);
    static CCLevelupLayer* createWithCareerLv(int oldLevel);
    static CCLevelupLayer* createCareerGuild();
    static CCLevelupLayer* createWithTeamBuffLv(int level);
    const char* describe() const override { return "CCLevelupLayer"; }

    bool initWithForm(int form, int level, int energyGained);

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Adds a sparkle at one of three places, never the same one twice in a row.
    void createBlink();
    void chgbQuit();
    void removeSelf();
    void doMenu(engine::Node* sender);

    int iForm = 0;
    bool bQuit = false;
    int iBlinkPos = -1;
    int iOldLevel = 0;
    int iEnergyGain = 0;
    int iBuffLevel = 0;

private:
    // One sliding row: the caption, then white old and yellow new values.
    struct Value {
        std::string text;
        bool highlighted;
    };
    void addRow(int row, float y, const std::string& caption, const std::vector<Value>& values);
};
