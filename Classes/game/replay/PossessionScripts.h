#pragma once

#include <functional>
#include <vector>

class EditorSprite;
class GameClass;
class PlayerSprite;

// The scripts of one possession, built from its record into the roles'
// EditorSprites, and the players given the scripts they run. Every court
// that replays records shares it: the full court, the half court and the
// tactics bench differ only in how a role's script is found, their team
// size, which role throws the ball in and how a player comes on court, and
// those come in from the scene.
//
// Roles 0 to teamSize - 1 are the attackers, the next teamSize the
// defenders; player j runs role (j + teamSize x side) mod 2 x teamSize.
class PossessionScripts {
public:
    // A role's script, or null when the scene has none for it.
    using ScriptFinder = std::function<EditorSprite*(int role)>;
    // A player comes on court at `j` for `script`, whose screen points are
    // set: `player` is who stands there now and is replaced by whoever the
    // scene puts there. False skips the script for this possession.
    using BringOn = std::function<bool(int j, const EditorSprite& script, PlayerSprite*& player)>;

    // Works on the scene's current record (pCurrent), read anew at each use
    // as a player's start may move the scene on to another possession.
    PossessionScripts(GameClass& game, int teamSize, ScriptFinder find);

    int scriptCount() const { return 2 * teamSize_; }

    // A normal possession: the inbound or the holder's send, the two passes,
    // the shot and the contests. `inbounder` is the role that throws the ball
    // in. False when a role has no script, and nothing is to be placed.
    bool buildNormal(bool inbound, int ballHolder, int attackSide, int inbounder);
    // A quick attack on its four scripts; scriptOf (one entry a player, -1:
    // none) gets the script each player runs. False as above.
    bool buildQuick(int ballHolder, int attackSide, int* scriptOf);
    // After the quick attack's scripts are placed: the players with a script
    // start it, the others follow the record on their own.
    void startQuick(const int* scriptOf) const;
    // A lone shot: the holder shoots, the defender named in the record
    // contests unless the shot is blocked; the others have no script.
    void playSingleShot(int ballHolder, int attackSide);

    // Gives the players their scripts: scriptOf[j] for player j (-1: none,
    // or a script at or past `count`), or, without a table, the normal
    // possession's (j + teamSize x side) mod 2 x teamSize, which also brings
    // the players on through `bringOn` and starts them all. `mirror` (1 or
    // -1) turns the way points about the court's middle line.
    void placeScripts(const int* scriptOf, int count, int attackSide, float mirror, const BringOn& bringOn);

    // At a quarter's later possessions the ball stays with the holder of
    // the last one; when nobody holds it he is given one.
    void giveHolderTheBall(int ballHolder, int attackSide) const;

private:
    // The ball carrier's script may end with a shot after `step`'s pass:
    // his segment then ends the possession.
    void afterShotSegment(int step, int& ballScript);
    // One pass of a normal possession, `from` to `to` in `segment` when
    // `passes`; true when the record has it stolen (result `stolen`), which
    // ends the scripts there.
    bool pass(const std::vector<EditorSprite*>& s, bool passes, int from, int to, int segment, int stolen,
              int& ballScript);
    PlayerSprite* player(int j) const;

    GameClass& game_;
    int teamSize_;
    ScriptFinder find_;
};
