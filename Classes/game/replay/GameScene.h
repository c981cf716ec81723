#pragma once

#include <memory>

#include "base/Retained.h"
#include "game/replay/GameClass.h"
#include "game/replay/PossessionScripts.h"
#include "game/replay/ReplayLayout.h"
#include "game/replay/TeamGameDate.h"
#include "public/tables/TacticsInfo.h"

namespace engine {
class Scene;
}
class EditorSprite;
class GameClock;
class MatchIntro;
class TurnLayer;
struct TurnInfo;

// The full-court replay scene: it takes the report from the pre-match screen
// that opened it and plays it possession by possession, four quarters, then
// opens the result layer over itself.
//
// Every possession ends through exactly one of the end callbacks; one that
// comes for a possession already ended is ignored. A possession nothing
// ends (no ball reaches the shooter, a kind the replay has no play for, a
// record whose players cannot be indexed) is ended by a watchdog after its
// scripted length plus a margin, with the skipped-possession bookkeeping
// and a log line, so a replay always reaches the result.
class GameScene : public GameClass, public ReplayLayout {
public:
    static constexpr int kTagHome = 1000;
    static constexpr int kTagFirstWinDialog = 654321;
    static constexpr int kZMessage = 2005;
    static constexpr int kQuarters = 4;

    // `sender`: the MatchIntro that opened the match, passed untyped. Callers
    // replace the running scene with the result; null when the intro had no
    // match report to hand over.
    static engine::Scene* scene(void* sender);
    GameScene();
    ~GameScene() override;
    const char* describe() const override { return "GameScene"; }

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
    void playQuickAttack() override;
    void playAttack2() override;
    int checkTurnPlayer() override;

    int checkMeter() override;
    bool isQuarterStarted() const override { return bStarted; }
    int getAttackSide() const override { return iAttackSide; }
    int getQuarter() const override { return iQuarter; }
    const TeamGameDate* getTeamDate(bool first) const override { return first ? &firstTeam : &secondTeam; }
    void setBallHolder(int index) override { iBallHolder = index; }
    void showGameInfo() override;

    // A new player of the second team (`host`) or the first, and his scale
    // on court: the armature replay draws its own figures.
    virtual PlayerSprite* createPlayer(const MSG_GAMECARD_INFO& card, int direction, bool host);
    virtual float playerScale() const { return 0.85f; }
    // The substitution overlay this scene opens.
    virtual TurnLayer* createTurnLayer(const TurnInfo& info);
    // Whether the possessions taken, the changes of side and the tunes are
    // written to the log.
    virtual bool tracesPlay() const { return true; }
    bool tracesMusic() const override { return tracesPlay(); }

    void play();
    void chgMeter();
    void chgGameInfo();
    void doMenu(engine::RefCounted* sender);
    static void removeSelf(engine::Node* node);

    // The possession the watchdog ends: the skipped-possession bookkeeping,
    // then the replay goes on as after the record's own result.
    void endStalledPossession();
    // Seconds the current possession may run before the watchdog ends it.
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
    int iPossession = 0;
    TeamGameDate secondTeam;
    TeamGameDate firstTeam;
    int iSecondScore = 0;
    int iFirstScore = 0;
    bool bSkip = false;

private:
    void setUpCourt();
    void setUpTacticPanel();
    EditorSprite* script(int index) const;
    void showBadges();
    // The common part of every end callback: false when no possession is live.
    bool endPossession();
    void armWatchdog(float seconds);
    void giveHolderTheBall();
    PossessionScripts possessionScripts();
    void placeScripts(int count, const int* scriptOf);
    int quarterCount() const;
    bool recordAvailable() const;
    void addScore(int side, int points);
    void showResult();

    bool bLive = false;
    bool bTacticLoaded = false;
    // The teams' trainer tactics, read once: [0] the second team, [1] the first.
    TacticsInfo attackTactic_[2];
    TacticsInfo defendTactic_[2];
    std::unique_ptr<GameClock> clock_;
};
