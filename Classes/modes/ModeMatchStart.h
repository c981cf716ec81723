#pragma once

#include <memory>

#include "net/records/MSG_HEAD.h"

namespace engine {
class Node;
}

// How a mode screen hands a match report to the pre-match intro, once for
// the challenge map, the league, the ladder and the dungeon. The screen's
// poller has taken the reply off the queue; the report changes hands here,
// from the screen to the intro, which starts the match scene by itself.
class ModeMatchStart {
public:
    // The match kinds the result screen routes by.
    static constexpr int kChallenge = 0;
    static constexpr int kLadder = 1;
    static constexpr int kDungeon = 2;
    static constexpr int kLeague = 3;
    static constexpr int kZIntro = 5;

    // When `reply` is a match report: writes its kind, raises `started` and
    // adds the intro at z 5 on `screen`; answers true. Anything else (a short
    // result, a missing screen, a report while `started` is already up) is
    // left to the caller: false, and the reply is given back untouched. An
    // intro that cannot be built drops the report (false, `reply` empty).
    static bool handOver(engine::Node* screen, std::unique_ptr<MSG_HEAD>& reply, int matchKind, bool& started);
};
