#pragma once

#include "game/replay/GameSceneThree.h"

// The three-a-side replay with every player drawn as an armature in his
// side's kit (the logo number of his side in the report). The possessions,
// clock, score, substitutions and result are the card-faced scene's; it
// also writes each possession it takes to the log, for whoever tunes the
// figures' timings against a report.
class GameSceneThree_Skeleton : public GameSceneThree {
public:
    // As GameSceneThree::scene: `sender` is the MatchIntro that opened the match.
    static engine::Scene* scene(MatchIntro* sender);
    const char* describe() const override { return "GameSceneThree_Skeleton"; }

    PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, bool host) override;
    TurnLayer* createTurnLayer(const TurnInfo& info) override;
    bool tracesMusic() const override { return true; }
    void getMsByList() override;

protected:
    bool tracesPlay() const override { return true; }
    void onPossessionEnded() override;
};
