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
    static engine::Scene* scene(void* sender);
    const char* describe() const override { return "GameSceneThree_Skeleton"; }

    PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, bool host) override;
    TurnLayer* createTurnLayer(const TurnInfo& info) override;
    bool tracesMusic() const override { return true; }
    void getMsByList() override;
    void chgAttackTeamByOther() override;
    void chgAttackTeam(engine::Node* caller, engine::Node* shooter) override;

private:
    // End of a possession: every player's end-of-leg turn is forgotten and
    // his depth follows his height again.
    void settlePlayers();
};
