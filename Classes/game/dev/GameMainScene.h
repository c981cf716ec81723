#pragma once

#include "game/replay/GameClass.h"

namespace engine {
class Scene;
}

// The bench for the players' actions: ten picture players on a full court
// and three scripted plays started by buttons, ticked at 1/30 s. A
// development tool; the close button leads to the welcome scene. It sits on
// the match base because the players reach their court (the loose ball,
// their team-mates) through it.
class GameMainScene : public GameClass {
public:
    static constexpr int kTagLayer = 10000;
    static constexpr int kTagMenu = 1;
    static constexpr int kTagClose = 1000;
    static constexpr int kTagReset = 1002;
    static constexpr float kTick = 1.0f / 30;

    static engine::Scene* scene();
    static GameMainScene* create();
    bool init() override;
    const char* describe() const override { return "GameMainScene"; }

    void doMenu(engine::RefCounted* item);
    void reSet(engine::RefCounted* item);
    void menuCloseCallback(engine::RefCounted* item);
    void chgAnchor();
    void chgGroup();
    void updatePlayer(float dt);

    PlayerSprite* pHandler = nullptr;  // the players are children of the scene
    PlayerSprite* pTarget = nullptr;
    PlayerSprite* pAtt[5] = {};
    PlayerSprite* pDef[5] = {};
    int iTick = 0;
    int iPlay = 0;

private:
    void setUpCourt();
    void startPlay(int play);
    void runTick();
    // A pass that the scene remembers the receiver of.
    void pass(PlayerSprite* from, int code, PlayerSprite* to);
    void passTo(PlayerSprite* from, int code, PlayerSprite* to, const engine::Vec2& point);
};
