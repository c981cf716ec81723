/*
 * Turns the substitution lists of one record into what the overlay shows. collect runs collectTeam
 * for each team, which applies the valid entries to that team's position map and then looks up the
 * card numbers it gets back in the report's card list. The maps passed in are changed along the
 * way.
 */
#include "game/replay/TurnInfo.h"

#include "base/Log.h"
#include "net/records/MatchRecords.h"

namespace {

constexpr int kFirstTeamBase = 100004;
constexpr int kSecondTeamBase = 99999;

// Null for an index outside the list, such as -1 or the list's own size.
const MSG_GAMECARD_INFO* cardOf(const std::vector<MSG_GAMECARD_INFO>& cards, int index) {
    return index >= 0 && size_t(index) < cards.size() ? &cards[size_t(index)] : nullptr;
}

void collectTeam(const MSG_TURNINFO* turns, int count, const std::vector<MSG_GAMECARD_INFO>& cards,
                 TeamGameDate& team, bool firstTeam, int courtSize, TurnInfo::Pair* pairs, int& listed,
                 std::vector<TurnInfo::Flip>* flips) {
    for (int i = 0; i < count && i < MSG_GAMEINFO_RESPONSE::kTurnSlots; ++i) {
        const MSG_TURNINFO& turn = turns[i];
        if (!turn.bValid) continue;
        if (turn.onPosTo != 0)
            engine::logAt(engine::LogLevel::Debug, "onPos=%d---onPosTo=%d-offPos=%d", turn.onPos, turn.onPosTo, turn.offPos);
        TeamGameDate::TurnResult result;
        if (!team.applyTurn(turn, courtSize, &result)) continue;
        const MSG_GAMECARD_INFO* incoming = cardOf(cards, result.incoming);
        const MSG_GAMECARD_INFO* outgoing = cardOf(cards, result.outgoing);
        // A fourth pair is not listed, but its turn is already in the map and its flips are still
        // gathered.
        if (incoming != nullptr && outgoing != nullptr && listed < TurnInfo::kPairs) {
            pairs[listed].incoming = incoming;
            pairs[listed].outgoing = outgoing;
            ++listed;
        }
        if (flips == nullptr) continue;
        for (int f = 0; f < result.flipCount; ++f) {
            const int position = result.flipPositions[f];
            // Read after applyTurn, so the position already holds the card the player turns to.
            const MSG_GAMECARD_INFO* card = cardOf(cards, team.cardAt(position));
            if (card != nullptr) flips->push_back({TurnInfo::playerTag(firstTeam, position), card});
        }
    }
}

}  // namespace

int TurnInfo::playerTag(bool firstTeam, int position) {
    // With positions 1 to 5 the two ranges meet without overlap: 99999 + 5 is 100004, 100004 + 1
    // is 100005.
    return (firstTeam ? kFirstTeamBase : kSecondTeamBase) + position;
}

TurnInfo TurnInfo::collect(const MSG_GAMEINFO_RESPONSE_LIST& report, const MSG_GAMEINFO_RESPONSE& record,
                           TeamGameDate& second, TeamGameDate& first, int courtSize, std::vector<Flip>* flips) {
    TurnInfo info;
    info.sSecondName = report.sHomeName;
    info.sFirstName = report.sAwayName;
    collectTeam(record.arrHomeTurn, record.iHomeTurnNum, report.arrHomeCard, second, false, courtSize,
                info.arrSecond, info.iSecondNum, flips);
    collectTeam(record.arrAwayTurn, record.iAwayTurnNum, report.arrAwayCard, first, true, courtSize,
                info.arrFirst, info.iFirstNum, flips);
    return info;
}
