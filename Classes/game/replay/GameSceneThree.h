#pragma once

#include "base/Retained.h"
#include "game/replay/MatchReplay.h"

namespace engine {
class Scene;
}

// The three-a-side replay scene: half a court, three card-faced players a
// side, both teams attacking the one basket, two periods of 300 s, at most
// one substitution a side per possession (always a swap). It follows the
// full-court scene's possession flow with these numbers read from members;
// at the end it opens the three-a-side result layer over itself.
//
// As on the full court, what follows each possession is the record's
// (ReplayCourt, MatchReplay), and one that nothing ends (a kind this court has no play
// for, players that cannot be indexed, a tactic that cannot be read) is
// ended by a watchdog, so a replay always reaches its result.
class GameSceneThree : public MatchReplay {
public:
    static constexpr int kPeriodSeconds = 300;

    // `sender`: the intro that opened the match. Callers replace the running
    // scene with the result; null when the intro had no match report to hand
    // over.
    static engine::Scene* scene(MatchIntro* sender);
    GameSceneThree();
    ~GameSceneThree() override;
    const char* describe() const override { return "GameSceneThree"; }

    bool initWithSender(MatchIntro* sender) override;

    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void playNormalTactics() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, facing right,
    // and the substitution overlay: the armature replay makes its own.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, bool host);
    TurnLayer* createTurnLayer(const TurnInfo& info) override;
    bool tracesMusic() const override { return false; }

    void play();
    void chgGameInfo() override;

    int iPeriodNum = 2;
    int iShotPoints = 2;
    int iTeamSize = 3;
    int iTurnMax = 1;

protected:
    bool tracesPlay() const override { return false; }
    void skippedBasket(MSG_GAMEINFO_RESPONSE& record) override;
    int periodCount() const override { return iPeriodNum; }
    int periodSeconds() const override { return kPeriodSeconds; }
    void showResult() override;

private:
    void setUpCourt();
    int scriptCount() const { return 2 * iTeamSize; }
    void placeScripts();
    void startPeriodClock();
};
