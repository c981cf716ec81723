#pragma once

#include <memory>

#include "base/Retained.h"
#include "game/replay/ReplayCourt.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/ReplayLayout.h"
#include "game/replay/TeamGameDate.h"

namespace engine {
class Scene;
}
class EditorSprite;
class GameClock;
class MatchIntro;
class TurnLayer;
struct TurnInfo;

// The three-a-side replay scene: half a court, three card-faced players a
// side, both teams attacking the one basket, two periods of 300 s, at most
// one substitution a side per possession (always a swap). It follows the
// full-court scene's possession flow with these numbers read from members;
// at the end it opens the three-a-side result layer over itself.
//
// As on the full court, what follows each possession is the record's
// (ReplayCourt), and one that nothing ends (a kind this court has no play
// for, players that cannot be indexed, a tactic that cannot be read) is
// ended by a watchdog, so a replay always reaches its result.
class GameSceneThree : public ReplayCourt, public ReplayLayout {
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
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void playNormalTactics() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    const TeamGameDate* getTeamDate(bool first) const override { return first ? &firstTeam : &secondTeam; }
    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, facing right,
    // and the substitution overlay: the armature replay makes its own.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, bool host);
    virtual TurnLayer* createTurnLayer(const TurnInfo& info);
    bool tracesMusic() const override { return false; }

    void play();
    void chgMeter() override;
    void chgGameInfo() override;
    void doMenu(engine::RefCounted* sender);

    const GameClock* getClock() const { return clock_.get(); }

    int iPeriodNum = 2;
    int iShotPoints = 2;
    int iTeamSize = 3;
    int iTurnMax = 1;
    TeamGameDate secondTeam;
    TeamGameDate firstTeam;
    bool bSkip = false;

protected:
    bool tracesPlay() const override { return false; }
    void skippedBasket(MSG_GAMEINFO_RESPONSE& record) override;

private:
    void setUpCourt();
    int scriptCount() const { return 2 * iTeamSize; }
    EditorSprite* script(int index) const;
    PossessionScripts possessionScripts();
    void placeScripts();
    bool recordAvailable() const;
    void startPeriodClock();
    void showResult();

    bool bTacticLoaded = false;
    std::unique_ptr<GameClock> clock_;
};
