#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PlayByPlay.h"

#include "base/Retained.h"

class GameScene;

namespace host {

// Tells a full-court match as the scene plays it, called after each frame:
// the play-by-play line of each possession once the scene has moved past it
// (played, or tallied at once when a quarter is skipped), the score at the
// end of each quarter, then, once the result shows, the final score and the
// box score. Both the replay mode and a session that follows its scenes tell
// a match through this.
class MatchFollower {
public:
    using Print = std::function<void(const std::string& text)>;

    MatchFollower(GameScene& match, Print print);

    // What the scene played since the last call; true once the result shows
    // (and was told).
    bool follow();
    bool finished() const { return finished_; }
    const GameScene& match() const { return *match_; }

private:
    // Tells the lines of the possessions before (quarter, possession).
    void tellUpTo(int quarter, int possession);

    engine::Retained<GameScene> match_;
    std::vector<PlayLine> lines_;
    std::size_t told_ = 0;
    Print print_;
    int quarter_;
    bool finished_ = false;
};

}  // namespace host
