#pragma once

#include <string>
#include <vector>

struct MSG_GAMEINFO_RESPONSE_LIST;

namespace host {

// One line of a match's play-by-play and the possession it tells.
struct PlayLine {
    int quarter = 0;  // from 0
    int index = 0;    // the possession's place in its quarter
    std::string text;
};

// The play-by-play of a report, read from its records through the replay's
// own possession rules, so that it tells what the scene plays and scores:
// a line a possession, "Q<quarter> <clock>  <attacking club>  <what the
// record says happened>  [<first> : <second>]" with the game clock at its
// start and the running score once it is over, then a line for each
// substitution the record makes. The records are read as the replay reads
// them, with the same changes in place (which a second reading leaves alone).
std::vector<PlayLine> playByPlay(MSG_GAMEINFO_RESPONSE_LIST& report);

}  // namespace host
