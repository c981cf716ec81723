#pragma once

#include <string>

// The texts a screen shows for a server's refusal code. Each request family
// has one table, here, so every screen that sends the request says the same
// thing; a code the table lacks (or whose text is empty) shows the generic
// "数据验证错误%d" with the code, so a server code never indexes past a table.
struct RefusalText {
    int code;
    const char* text;
};

struct RefusalTable {
    const RefusalText* rows;
    int count;

    const RefusalText* begin() const { return rows; }
    const RefusalText* end() const { return rows + count; }
    // The row's text, or the generic text with the code.
    std::string textFor(int code) const;
};

namespace refusals {

// A club match (41000, from the map or the result screen's play-again) and
// an automatic match (41002) share codes 1-4.
extern const RefusalTable kClubMatch;
// 41002 adds its own two.
extern const RefusalTable kAutoMatch;
// The diamond energy refill (50004).
extern const RefusalTable kEnergyRefill;

// The league: the sign-up (44001), the season reward (44002) and the
// prestige exchange (44007).
extern const RefusalTable kLeagueSignUp;
extern const RefusalTable kLeagueReward;
extern const RefusalTable kLeagueExchange;
// A dungeon challenge (45001).
extern const RefusalTable kDungeonMatch;
// A ladder box claim (43002); every answer, success included, has its text.
extern const RefusalTable kLadderClaim;

// The generic text for a code no table explains.
std::string unexplained(int code);

}  // namespace refusals
