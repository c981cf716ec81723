#pragma once

#include "node/Layer.h"

namespace engine {
class Scene;
}

// The training room's lobby: today's attribute points won on the treadmill
// and how much of today's training is done (55050, asked for on set-up),
// the rules of the game, and the way into it. Today's points are capped by
// the server; at the cap exactly the lobby does not start a run.
class CareerTrainMatchReady : public engine::Layer {
public:
    // The router's code of the lobby.
    static constexpr int kJumpCode = 2104;
    static constexpr int kRequestInfo = 55050;
    // The points a day's training can win at most.
    static constexpr int kDailyPoints = 250;

    static constexpr int kTagLayer = 10000;  // the lobby in its scene
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagBack = 1001;
    static constexpr int kTagStart = 1002;
    static constexpr int kTagPoints = 2000;
    static constexpr int kTagPercent = 2001;
    static constexpr int kZWait = 3;
    static constexpr int kZDialog = 4;
    // Where the back button leads: the career hub.
    static constexpr int kCareerHub = 1025;

    static constexpr const char* kFullText = "今天的训练点已满！";

    static engine::Scene* scene();
    static CareerTrainMatchReady* create();
    bool init() override;
    void onExit() override;
    const char* describe() const override { return "CareerTrainMatchReady"; }

    void getMatchInfo();
    void showMatchInfo(int points, int percent);
    void doMenu(engine::RefCounted* sender);
    // The reply poll, once a frame.
    void draw() override;

    int getPoints() const { return m_points; }
    int getPercent() const { return m_percent; }

private:
    void buildScreen();

    int m_points = 0;
    int m_percent = 0;
};
