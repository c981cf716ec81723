#pragma once

#include "game/replay/GameClass.h"
#include "game/replay/PossessionRules.h"

struct MSG_GAMEINFO_RESPONSE;

// What every court that replays records shares once a possession is under
// way: the state of the quarter, reading the current record through the
// rules, and the one end-of-possession step. The full court, the half court
// and the tactics bench differ in their team size (from the rules they are
// given), how a quarter ends, their labels and their substitutions.
//
// However a possession ends (a player's callback, the watchdog, the skip
// button), what follows is the record's: a made basket scores for the
// record's side, and the side, the holder and the inbound of the next
// possession come from PossessionRules::close. The end callbacks only say
// that the possession is over; one that comes for a possession already over
// is ignored.
class ReplayCourt : public GameClass {
public:
    // What the watchdog allows beyond a possession's scripted legs: the
    // longest shot, flight and rebound fit in it with room to spare.
    static constexpr float kWatchdogMargin = 8;

    void chgAttackTeam(engine::Node* caller, engine::Node* shooter) override;
    void chgAttackTeamByOther() override;
    void attackAgain() override;
    int checkMeter() override;
    bool isQuarterStarted() const override { return bStarted; }
    int getAttackSide() const override { return iAttackSide; }
    int getQuarter() const override { return iQuarter; }
    int getTeamSize() const override { return rules_.teamSize(); }

    // End of a quarter, each court its own.
    virtual void chgMeter() = 0;
    // The clock, quarter and score labels.
    virtual void chgGameInfo() {}

    // The possession nothing ended: the replay goes on as after the
    // record's own result.
    void endStalledPossession();
    // Seconds the current possession may run before the watchdog ends it.
    float possessionAllowance() const;
    bool isPossessionLive() const { return bLive; }
    int getFirstScore() const { return iFirstScore; }
    int getSecondScore() const { return iSecondScore; }
    int getPossession() const { return iPossession; }
    const PossessionRules& rules() const { return rules_; }
    // The current record as read (valid once a possession was taken).
    const PossessionRules::Possession& currentPossession() const { return current_; }

    int iAttackSide = 0;
    bool bStarted = false;
    bool bInbound = true;
    int iBallHolder = 0;
    int iQuarter = 0;
    int iPossession = 0;
    int iSecondScore = 0;
    int iFirstScore = 0;

protected:
    void setRules(const PossessionRules& rules) { rules_ = rules; }
    // Reads pCurrent through the rules (its changes made once) and opens it
    // on the court: a quarter's first possession takes the record's side.
    void readCurrent();
    // The common part of every end: false when no possession is live.
    bool endPossession();
    // A quarter starts again from its inbound, with nobody on court yet.
    void resetQuarter();
    // The remaining records of the quarter, consumed without animation:
    // each made basket scores, and skippedBasket sees it.
    void skipRestOfQuarter();
    void armWatchdog(float seconds);
    void disarmWatchdog();
    // Whether this court counts its records (the bench's random possessions
    // never run out).
    virtual bool countsPossessions() const { return true; }
    virtual int quarterRecords() const { return recordsInQuarter(iQuarter); }
    // Whether the possessions taken and the changes of side are logged.
    virtual bool tracesPlay() const { return true; }
    // Whether a basket floats its points over the shooter.
    virtual bool floatsPoints() const { return true; }
    // A possession just ended, before anything follows from it.
    virtual void onPossessionEnded() {}
    // A made basket of the skip path, after its points.
    virtual void skippedBasket(MSG_GAMEINFO_RESPONSE& /*record*/) {}
    virtual void addScore(int side, int points);

    bool bLive = false;
    // The current possession's basket is counted; its substitution overlay
    // goes on from there when it closes.
    bool bSettled = false;

private:
    // What follows the possession that just ended, by its record.
    void finishPossession(engine::Node* shooter);
    void closeCourt();

    PossessionRules rules_;
    PossessionRules::Possession current_;
};
