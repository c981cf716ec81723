#pragma once

#include "game/replay/TeamGameDate.h"

struct MSG_GAMEINFO_RESPONSE;
struct MSG_GAMEINFO_RESPONSE_LIST;

// The two teams of a finished match, in the order of the attacking side
// number: [0] the second (home) team, [1] the first (away) team.
class GameDate {
public:
    static constexpr int kSecondTeam = 0;
    static constexpr int kFirstTeam = 1;

    TeamGameDate arrTeam[2];

    // The box score rebuilt from the report alone. It writes each record's
    // assist flag (and the passer and rebounder the replay reads), as the
    // match scene does. A possession whose players cannot be indexed is left
    // out of the counts with a log line; its time on court and its
    // substitutions still count, so the seconds played of each team add up
    // to the court size times the sum of all durations.
    static GameDate tally(MSG_GAMEINFO_RESPONSE_LIST& report);

    // Whether the replay can index every player a possession names, with
    // `courtSize` players a side on court: attacker and defender present,
    // passer, help defender and rebounder in their ranges or nobody.
    static bool isPlayable(const MSG_GAMEINFO_RESPONSE& record, int courtSize);
};
