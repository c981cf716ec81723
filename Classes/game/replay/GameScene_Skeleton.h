#pragma once

#include "game/replay/GameScene.h"

// The full-court replay with every player drawn as an armature in his
// side's kit (the logo number of his side in the report). The possessions,
// clock, score and result are the card-faced scene's.
class GameScene_Skeleton : public GameScene {
public:
    // As GameScene::scene: `sender` is the MatchIntro that opened the match.
    static engine::Scene* scene(MatchIntro* sender);
    const char* describe() const override { return "GameScene_Skeleton"; }

    PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host) override;
    // The figures are drawn at their own size.
    float playerScale() const override { return 1; }
    TurnLayer* createTurnLayer(const TurnInfo& info) override;
    bool tracesPlay() const override { return false; }

protected:
    void onPossessionEnded() override;
};
