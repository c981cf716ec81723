#pragma once

#include "node/ColorLayer.h"

class GameClass;

// The banner between quarters: "第 N 节" over a black veil that swallows
// every touch for its 2 s, after which the replay goes on.
class MeterLayer : public engine::ColorLayer {
public:
    static constexpr float kLifetime = 2;
    static constexpr int kTagNumber = 1;
    static constexpr int kTagCaption = 2;

    // `quarter`: the one just finished (0-based); the banner announces quarter + 2.
    static MeterLayer* createWithMeter(int quarter);
    bool initWithMeter(int quarter);
    const char* describe() const override { return "MeterLayer"; }

    // The scene the banner restarts; set by the scene right after creation.
    void setGame(GameClass* game) { pGame = game; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Removes the banner and starts the next possession.
    void doBegin();
    // Shows a label's outline (child tag 123) fading in, with the banner's sound.
    void doShowStoke(engine::Node* label);

    int iQuarter = 0;
    GameClass* pGame = nullptr;
};
