/*
 * Turns a match report into text by walking its possessions in order. playByPlay sets up the rules
 * and both teams' position maps, then for each step writes the possession's line through happened,
 * runs the clock down and adds the substitutions. The maps, the current quarter and the clock live
 * across steps, so a line can depend on the steps before it. Side 1 is the first team, named as
 * the away club, and side 0 the second, named as the home club.
 */
#include "PlayByPlay.h"

#include <algorithm>

#include "MatchReplay.h"
#include "game/replay/GameClock.h"
#include "game/replay/PossessionRules.h"
#include "game/replay/TeamGameDate.h"
#include "game/replay/TurnInfo.h"

namespace host {

namespace {

using Record = MSG_GAMEINFO_RESPONSE;
using Possession = PossessionRules::Possession;

// What a shot is called by the record's attack mode (the shooter's action
// is 3000 + the mode).
std::string shotName(int mode) {
    // Codes 26 and 28 share one name, and a mode that is not listed is still told, as a plain
    // "shot".
    static const std::pair<int, const char*> kShots[] = {
        {0, "jump shot"},      {1, "fadeaway"},       {2, "floater"},           {10, "lay-up"},
        {11, "euro-step lay-up"}, {20, "tomahawk dunk"}, {21, "reverse dunk"},     {22, "windmill dunk"},
        {23, "standing dunk"},  {24, "standing reverse dunk"}, {26, "dunk"}, {27, "spinning dunk"},
        {28, "dunk"},           {Record::kModeThreePointer, "three-pointer"},
    };
    for (const auto& [code, name] : kShots)
        if (code == mode) return name;
    return "shot";
}

// The two teams' position maps as the replay keeps them, and the names of
// the players they hold.
struct Teams {
    // Filled by position in playByPlay, so the order of these members matters: the two maps have
    // the same type, and swapping them would still compile.
    const MSG_GAMEINFO_RESPONSE_LIST& report;
    TeamGameDate second;
    TeamGameDate first;
    int size;

    TeamGameDate& team(int side) { return side == 1 ? first : second; }
    const std::string& club(int side) const { return side == 1 ? report.sAwayName : report.sHomeName; }
    // A player in attacking-index space: below `size` the attacking side's
    // court position + 1, from `size` on the defending side's.
    std::string named(int side, int index) {
        // With a size of 5 and side 1, index 2 is the first team's court position 3, while index 7
        // is the second team's position 3 (7 - 5 + 1).
        const bool attacking = index < size;
        TeamGameDate& t = team(attacking ? side : 1 - side);
        const int card = t.cardAt((attacking ? index : index - size) + 1);
        return card == TeamGameDate::kNoCard ? "(nobody)" : playerName(t, card);
    }
};

std::string happened(Teams& teams, const PossessionRules& rules, const Possession& p) {
    // Tested before any lookup, because named() would otherwise be given player indexes that are
    // out of range.
    if (!p.playable) return "a possession the replay cannot show (its players are out of range): no score";
    std::string text = p.kind == Record::kKindQuick ? "fast break: " : p.kind == Record::kKindSecond ? "second chance: " : "";
    const std::string shooter = teams.named(p.side, p.attacker) + " " + shotName(p.mode);
    switch (p.result) {
    case Record::kResultMade:
        text += shooter + ", made, " + std::to_string(PossessionRules::points(p)) + " points";
        if (p.assist) text += ", assist " + teams.named(p.side, p.passer);
        return text;
    case Record::kResultMissed:
        text += shooter + ", missed";
        // kNobody stands for no player, so this case has to leave before named() is asked.
        if (p.rebounder == PossessionRules::kNobody) return text + ", no rebound";
        return text + (rules.offensiveRebound(p) ? ", offensive rebound " : ", rebound ") +
               teams.named(p.side, p.rebounder) + " (" + teams.club(p.rebounder < teams.size ? p.side : 1 - p.side) + ")";
    case Record::kResultBlocked: return text + shooter + ", blocked by " + teams.named(p.side, p.defender);
    case Record::kResultPasserStolen:
    case Record::kResultAttackerStolen: {
        // The theft is told by the player the pass was meant for, the passer or the attacker
        // depending on the result; the thief is whoever the rules give the ball to next.
        const int receiver = p.result == Record::kResultPasserStolen ? p.passer : p.attacker;
        return text + "the pass to " + teams.named(p.side, receiver) + " stolen by " +
               teams.named(p.side, rules.holderAfter(p));
    }
    default: return text + "possession ends (result " + std::to_string(p.result) + ")";
    }
}

std::string scoreText(int first, int second) {
    return "[" + std::to_string(first) + " : " + std::to_string(second) + "]";
}

}  // namespace

std::vector<PlayLine> playByPlay(MSG_GAMEINFO_RESPONSE_LIST& report) {
    const PossessionRules rules = PossessionRules::forReport(report);
    Teams teams{report, TeamGameDate::fromReport(report, false), TeamGameDate::fromReport(report, true), rules.teamSize()};
    std::vector<PlayLine> lines;
    // No quarter has this number, so the first step sets the quarter and a full clock.
    int quarter = -1;
    int clock = GameClock::kQuarterSeconds;
    rules.walk(report, [&](const PossessionRules::Step& step) {
        // The clock as the scene shows it: a quarter starts full, and each
        // possession from the time left when the one before started, less
        // its duration.
        if (step.quarter != quarter) {
            quarter = step.quarter;
            clock = GameClock::kQuarterSeconds;
        }
        const Possession& p = step.possession;
        const std::string when = "Q" + std::to_string(step.quarter + 1) + " " + GameClock::clockText(clock) + "  ";
        const std::string score = scoreText(step.firstScore, step.secondScore);
        // Composed before collect below is handed the maps, so the names come from the maps as
        // they stood for this possession.
        lines.push_back({step.quarter, step.index, when + teams.club(p.side) + "  " + happened(teams, rules, p) + "  " + score});
        // A possession of 15 seconds begun with 10 left ends at 0, not below. The substitution
        // lines carry this later time.
        clock = std::max(0, clock - p.seconds);

        const TurnInfo turns = TurnInfo::collect(report, *step.record, teams.second, teams.first, teams.size, nullptr);
        const std::string after = "Q" + std::to_string(step.quarter + 1) + " " + GameClock::clockText(clock) + "  ";
        const auto tell = [&](const std::string& club, const TurnInfo::Pair* pairs, int count) {
            for (int i = 0; i < count; ++i) {
                const MSG_GAMECARD_INFO& in = *pairs[i].incoming;
                const MSG_GAMECARD_INFO& off = *pairs[i].outgoing;
                lines.push_back({step.quarter, step.index,
                                 after + club + "  substitution: " + playerName(in.modelId, in.sName) + " on for " +
                                     playerName(off.modelId, off.sName) + "  " + score});
            }
        };
        // The second team is the home club, so arrSecond goes with sHomeName.
        tell(report.sHomeName, turns.arrSecond, turns.iSecondNum);
        tell(report.sAwayName, turns.arrFirst, turns.iFirstNum);
    });
    return lines;
}

}  // namespace host
