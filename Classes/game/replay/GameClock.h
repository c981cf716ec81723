#pragma once

#include <string>

namespace engine {
class Node;
}

// The game clock and the quarter label of a match scene. Quarters last 720
// game seconds; the shown clock counts one down every 0.6 s of the
// director's time, and at each possession after a quarter's first it is set
// back to the exact time left (time at the possession's start minus its
// duration), never below 0.
//
// Owned by its scene (and destroyed before it); the labels are the scene's
// children (quarter tag 2005, clock tag 2006) and the tick is a timer of the
// scene, so both go with it.
class GameClock {
public:
    static constexpr int kQuarterSeconds = 720;
    static constexpr float kTickSeconds = 0.6f;
    static constexpr int kTagQuarter = 2005;
    static constexpr int kTagClock = 2006;
    static constexpr int kTagBoard = 2002;
    static constexpr int kTagFirstScore = 2000;
    static constexpr int kTagSecondScore = 2001;

    // Adds the two labels to the scene: "1St" (as the scene first shows it)
    // and the full quarter on the clock.
    explicit GameClock(engine::Node* scene);
    ~GameClock();
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    // "1st", "2nd", "3rd", "4th", and "4th" again after the last quarter.
    static std::string quarterName(int quarter);
    static std::string clockText(int seconds);

    // A quarter's first possession: the full quarter, ticking.
    void startQuarter();
    // A later possession: the clock at the start of the one that just ended,
    // less its duration.
    void nextPossession(int duration);
    // Quarter end: the tick stops and the clock shows 0.
    void stopQuarter();
    // One tick: a second less while above 0.
    void timeMeter();
    void chgMeterTime();
    // The quarter label and both scores ("%d", the first team's on the left).
    void chgGameInfo(int quarter, int firstScore, int secondScore);

    int iClock = kQuarterSeconds;
    int iClockStart = kQuarterSeconds;

private:
    engine::Node* scene_;  // not owned: the scene owns this clock
};
