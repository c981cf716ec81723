#pragma once

#include <memory>

#include "game/replay/PossessionScripts.h"
#include "game/replay/ReplayCourt.h"
#include "game/replay/ReplayLayout.h"
#include "game/replay/TeamGameDate.h"

class EditorSprite;
class GameClock;
class MatchIntro;
class PlayerSprite;
class TurnLayer;
struct TurnInfo;

// What the full-court and the three-a-side replay scenes share around their
// possessions: the two teams read from the report, the clock, the next-period
// and skip buttons, the scripts' look-up, the end of a period and the first
// steps of the result. Each court keeps its own numbers (team size from its
// rules, how many periods of how long), its plays, its players and its
// result layer.
class MatchReplay : public ReplayCourt, public ReplayLayout {
public:
    MatchReplay();
    ~MatchReplay() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    const TeamGameDate* getTeamDate(bool first) const override { return first ? &firstTeam : &secondTeam; }
    const GameClock* getClock() const { return clock_.get(); }

    // The substitution overlay this scene opens.
    virtual TurnLayer* createTurnLayer(const TurnInfo& info) = 0;

    // Ends the period under way; after the last one the result opens.
    void chgMeter() override;
    virtual void doMenu(engine::RefCounted* sender);

    TeamGameDate secondTeam;
    TeamGameDate firstTeam;
    bool bSkip = false;

protected:
    // Takes the report the intro hands over and reads both teams from it;
    // false (logged under `who`) when there is none.
    bool takeMatch(MatchIntro* intro, const PossessionRules& rules, const char* who);
    void acceptTouches();
    // `count` hidden scripts made by `make` (sort 1 on), in a row above the court.
    void addScripts(int count, EditorSprite* (*make)(int), float scale, int z);
    // The button row: the next period (when `nextPeriod`) and, for a player
    // who has paid, skipping the match.
    void addMenu(bool nextPeriod);

    bool recordAvailable() const;
    EditorSprite* script(int index) const;
    PossessionScripts possessionScripts();
    // A new player on the court at his script's first point.
    void putOnCourt(PlayerSprite* player, const EditorSprite& s, int tag, float scale);
    // Opens the overlay for a possession's substitutions: 1 when it opened.
    int openTurnOverlay(const TurnInfo& info);

    virtual int periodCount() const = 0;
    virtual int periodSeconds() const = 0;
    virtual void showResult() = 0;
    // Stops the sound, the clock and every action before the result layer.
    void stopForResult();

    bool bTacticLoaded = false;
    std::unique_ptr<GameClock> clock_;
};
