#pragma once

#include <memory>

#include "base/Retained.h"
#include "game/replay/GameClass.h"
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
// As on the full court, every possession ends through exactly one end
// callback, and one that nothing ends (a kind this court has no play for,
// players that cannot be indexed, a tactic that cannot be read) is ended by
// a watchdog with the skipped-possession bookkeeping, so a replay always
// reaches its result.
class GameSceneThree : public GameClass, public ReplayLayout {
public:
    static constexpr int kPeriodSeconds = 300;

    // `sender`: the MatchIntro that opened the match, passed untyped. Callers
    // replace the running scene with the result; null when the intro had no
    // match report to hand over.
    static engine::Scene* scene(void* sender);
    GameSceneThree();
    ~GameSceneThree() override;
    const char* describe() const override { return "GameSceneThree"; }

    bool initWithSender(void* sender) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void getMsByList() override;
    void getEditorByTactics() override;
    void playByTactics() override;
    void chgAttackTeamByOther() override;
    void chgAttackTeam(engine::Node* caller, engine::Node* shooter) override;
    void attackAgain() override;
    void playNormalTactics() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    int checkMeter() override;
    bool isQuarterStarted() const override { return bStarted; }
    int getAttackSide() const override { return iAttackSide; }
    int getQuarter() const override { return iQuarter; }
    const TeamGameDate* getTeamDate(bool first) const override { return first ? &firstTeam : &secondTeam; }
    int getTeamSize() const override { return iTeamSize; }
    void setBallHolder(int index) override { iBallHolder = index; }
    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, facing right,
    // and the substitution overlay: the armature replay makes its own.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, bool host);
    virtual TurnLayer* createTurnLayer(const TurnInfo& info);
    bool tracesMusic() const override { return false; }

    void play();
    void chgMeter();
    void chgGameInfo();
    void doMenu(engine::RefCounted* sender);

    void endStalledPossession();
    float possessionAllowance() const;
    bool isPossessionLive() const { return bLive; }
    int getFirstScore() const { return iFirstScore; }
    int getSecondScore() const { return iSecondScore; }
    int getPossession() const { return iPossession; }
    const GameClock* getClock() const { return clock_.get(); }

    int iAttackSide = 0;
    bool bStarted = false;
    bool bInbound = true;
    int iBallHolder = 0;
    int iQuarter = 0;
    int iPeriodNum = 2;
    int iPossession = 0;
    int iShotPoints = 2;
    int iTeamSize = 3;
    int iTurnMax = 1;
    TeamGameDate secondTeam;
    TeamGameDate firstTeam;
    int iSecondScore = 0;
    int iFirstScore = 0;
    bool bSkip = false;

private:
    void setUpCourt();
    int scriptCount() const { return 2 * iTeamSize; }
    EditorSprite* script(int index) const;
    bool endPossession();
    void armWatchdog(float seconds);
    PossessionScripts possessionScripts();
    void placeScripts();
    int periodCount() const;
    bool recordAvailable() const;
    int pointsOf(const MSG_GAMEINFO_RESPONSE& record) const;
    void addScore(int side, int points);
    void startPeriodClock();
    void cutTurns(MSG_GAMEINFO_RESPONSE& record, bool report);
    void showResult();

    bool bLive = false;
    bool bTacticLoaded = false;
    std::unique_ptr<GameClock> clock_;
};
