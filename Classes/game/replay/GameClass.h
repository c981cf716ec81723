#pragma once

#include <memory>

#include "base/Retained.h"
#include "node/Layer.h"

struct MSG_GAMECARD_INFO;
struct MSG_GAMEINFO_RESPONSE;
struct MSG_GAMEINFO_RESPONSE_LIST;
class MatchIntro;
class PlayerSprite;
class TeamGameDate;

// The match-replay base. The on-court players, the quarter banner, the
// substitution overlay and the result layer talk to the scene only through
// it: the ten replay operations (empty here), the few things of the scene's
// state they read, and the end-of-possession steps.
//
// What a scene overrides: the ten operations in their order (getMsByList to
// checkTurnPlayer), checkMeter, the state readers (isQuarterStarted,
// getAttackSide, getQuarter, getTeamDate), and, for another court size,
// getTeamSize (the player tags 100000 + j stay: j below the team size is the
// second team). showGameInfo is what the result layer's box-score button
// calls. The players only say what happened on court; who has the ball and
// who attacks next is the scene's, from the record.
class GameClass : public engine::Layer {
public:
    static constexpr int kLegs = 3;
    // Players 100000-100009: the second team's court positions 1-5, then the
    // first team's.
    static constexpr int kTagFirstPlayer = 100000;
    static constexpr int kTagBall = 1000;

    GameClass();
    ~GameClass() override;
    const char* describe() const override { return "GameClass"; }

    virtual bool initWithSender(MatchIntro* sender);

    virtual void getMsByList() {}
    virtual void getEditorByTactics() {}
    virtual void playByTactics() {}
    virtual void chgAttackTeamByOther() {}
    virtual void chgAttackTeam(engine::Node* /*caller*/, engine::Node* /*shooter*/) {}
    virtual void attackAgain() {}
    virtual void playNormalTactics() {}
    virtual void playQuickAttack() {}
    virtual void playAttack2() {}
    virtual int checkTurnPlayer() { return 0; }

    // End of a possession: 0 when the quarter ended, else 1.
    virtual int checkMeter() { return 1; }
    // The first possession of the current quarter has ended.
    virtual bool isQuarterStarted() const { return false; }
    // 0: the second team attacks; 1: the first team.
    virtual int getAttackSide() const { return 0; }
    // 0-3, 4 after the last quarter.
    virtual int getQuarter() const { return 0; }
    // A team's position-to-card map, or null before the match has one.
    virtual const TeamGameDate* getTeamDate(bool firstTeam) const;
    // Players a side on court.
    virtual int getTeamSize() const { return 5; }
    // The box score over the finished match.
    virtual void showGameInfo() {}

    // The player with that tag, or null.
    PlayerSprite* getPlayer(int tag) const;
    // The card a player on court plays with, through his team's position
    // map; null when the map or the report has none.
    const MSG_GAMECARD_INFO* getPlayerCard(int playerTag) const;
    // True while the current possession is a quick attack.
    bool isQuickAttack() const;
    // A player caught the rebound of the current possession: attackAgain
    // when the record gives it to the attackers, chgAttackTeamByOther when
    // to the defenders.
    void reboundCaught();

    // Takes the report (the scene owns it from here on).
    void setReport(std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> report);

    float fLegTimes[kLegs] = {};
    MSG_GAMEINFO_RESPONSE* pCurrent = nullptr;  // points into pReport
    std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> pReport;
    MatchIntro* pSender = nullptr;  // the intro; its node is a child until the match starts
    // The match tune playing and when it began (0 until the match starts).
    int iBgTrack = 0;
    int iBgTrackStart = 0;

protected:
    // What both court sizes do alike; where they differ, each scene keeps
    // its own code.

    // Takes the match report the intro holds (any other record stays with
    // nobody); false when it had none.
    bool takeReportFrom(MatchIntro* intro);
    // The records of one quarter, 0 for a quarter the report lacks.
    int recordsInQuarter(int quarter) const;
    // The scripted legs of the current possession, in seconds.
    float scriptedSeconds() const;
    // Stops the first `players` players and what is left of their steps,
    // and drops a ball still in the air: all of it belongs to the possession
    // that ended.
    void stopCourt(int players);
    // "+N分" rising over the shooter.
    void floatPoints(engine::Node* shooter, int points);
    // Once the tune `track` has played out since `trackStart`, another one
    // picked at random; true when it changed.
    static bool changeBgMusic(int& track, int& trackStart);
    // Leaving the match: its sounds stop, the menu tune comes back.
    static void restoreMenuMusic();
    // The intro's node stays on screen over the court, at z, until the
    // match starts.
    void keepIntro(MatchIntro* intro, int z);
    // Once on stage: the intro opens, leaves a moment later and the first
    // possession follows; the match tunes start. Only the first call counts.
    void startAfterIntro();
    // Whether each change of tune is written to the log.
    virtual bool tracesMusic() const { return true; }

    static constexpr int kZPoints = 2000;  // with the overlays
    static constexpr int kFirstTrack = 3;

private:
    void playRandomBgMusic(float dt);

    engine::Retained<engine::Node> introNode_;  // kept from set-up until it leaves
};
