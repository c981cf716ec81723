#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "HostRunner.h"

struct MSG_GAMEINFO_RESPONSE_LIST;
class TeamGameDate;

namespace host {

// The report `./run.sh --replay` plays when it is given no file, and the
// folder with the tactics it plays with.
extern const char* const kSampleReport;
extern const char* const kSampleFolder;

// The longest a replay may run, in frames of the fixed step: far beyond any
// report's four quarters.
constexpr long kReplayFrameCap = 60L * 60 * 60;

// Replay mode: reads one match-report frame from `file` (as the server sends
// it: length, id, the report), plays it headless through the match scene at
// the fixed step as fast as the machine runs, and prints its play-by-play,
// each quarter's score and the final box score (MatchFollower). Missing art is drawn with placeholders.
// Returns the exit status: 0 played to the result, 1 the replay did not
// reach the result, 2 the file is no five-a-side match report.
int runReplay(const std::string& file, HostOptions options, std::ostream& out, std::ostream& err);

// "<label>  <first team> <first> : <second> <second team>", a line.
std::string scoreLine(const char* label, const MSG_GAMEINFO_RESPONSE_LIST& report, int first, int second);

// The box score of a finished report as a text table, one line per player
// of each team (first team first), each named by playerName().
std::string boxScoreTable(MSG_GAMEINFO_RESPONSE_LIST& report);

// A player's name as the match shows it: his model's in the model table
// (a career player's: his card's own), else his card's, else "#<model>".
std::string playerName(int model, const std::string& cardName);
// The same for a card of a team's list.
std::string playerName(const TeamGameDate& team, int card);

// `text` cut or padded with spaces to `columns` terminal columns (a CJK
// character takes two), never inside a character.
std::string padded(const std::string& text, int columns);

}  // namespace host
