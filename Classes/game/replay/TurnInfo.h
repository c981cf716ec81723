#pragma once

#include <string>
#include <vector>

#include "game/replay/TeamGameDate.h"

struct MSG_GAMECARD_INFO;
struct MSG_GAMEINFO_RESPONSE;
struct MSG_GAMEINFO_RESPONSE_LIST;

// What the substitution overlay lists: per team who comes on and who goes
// off. The card records point into the report, which the match scene owns
// for longer than any overlay lives.
struct TurnInfo {
    static constexpr int kPairs = 3;

    struct Pair {
        const MSG_GAMECARD_INFO* incoming = nullptr;
        const MSG_GAMECARD_INFO* outgoing = nullptr;
    };

    // A player on court who changes card: his tag and the card he turns to.
    struct Flip {
        int tag = 0;
        const MSG_GAMECARD_INFO* card = nullptr;
    };

    std::string sSecondName;
    std::string sFirstName;
    int iSecondNum = 0;
    Pair arrSecond[kPairs];
    int iFirstNum = 0;
    Pair arrFirst[kPairs];

    // The player tag of a court position: 99999 + position for the second
    // team, 100004 + position for the first (tags 100000-100009).
    static int playerTag(bool firstTeam, int position);

    // Applies both lists of the record to the maps, the second team's first,
    // and lists what the overlay shows and which players flip. An entry the
    // maps refuse (positions that do not fit, TeamGameDate::applyTurn), one
    // the decoder marked, or one naming a card the list does not have is
    // left out; nothing is indexed with it.
    static TurnInfo collect(const MSG_GAMEINFO_RESPONSE_LIST& report, const MSG_GAMEINFO_RESPONSE& record,
                            TeamGameDate& second, TeamGameDate& first, int courtSize, std::vector<Flip>* flips);

    bool empty() const { return iSecondNum == 0 && iFirstNum == 0; }
};
