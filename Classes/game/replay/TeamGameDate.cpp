/*
 * Keeps one team's cards, box-score rows and the map from positions to cards. fromReport fills the
 * rows in card order, and applyTurn changes the map alone, so a card's stats stay with it wherever
 * it stands. Callers go from position to card with cardAt and then use that index for stats, names
 * and looks; kNoCard passed on to those lookups gives 0 or an empty text.
 */
#include "game/replay/TeamGameDate.h"

#include <utility>

#include "net/records/MatchRecords.h"

namespace {

// The text lookups return references, so their fallback must outlive the call.
const std::string kEmpty;

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

TeamGameDate::TeamGameDate() {
    arrPos[0] = 0;
    // Positions count from 1 and cards from 0: position 1 starts with card 0, position 10 with
    // card 9.
    for (int p = 1; p <= kPositions; ++p) arrPos[p] = p - 1;
    for (auto& row : arrStat)
        for (int& cell : row) cell = 0;
}

TeamGameDate TeamGameDate::fromReport(const MSG_GAMEINFO_RESPONSE_LIST& report, bool firstTeam) {
    TeamGameDate team;
    const auto& cards = firstTeam ? report.arrAwayCard : report.arrHomeCard;
    // Cards past the ten rows are left out, which keeps the loop below inside arrStat.
    team.iPlayerNum = int(cards.size() < size_t(kRows) ? cards.size() : size_t(kRows));
    team.iLogo = firstTeam ? report.iAwayLogo : report.iHomeLogo;
    team.sName = firstTeam ? report.sAwayName : report.sHomeName;
    team.iLevel = firstTeam ? report.iAwayLevel : report.iHomeLevel;
    team.iAttackTactic = firstTeam ? report.iAwayAttackTactic : report.iHomeAttackTactic;
    team.iAttackLevel = firstTeam ? report.iAwayAttackArg : report.iHomeAttackArg;
    team.iDefendTactic = firstTeam ? report.iAwayDefendTactic : report.iHomeDefendTactic;
    team.iDefendLevel = firstTeam ? report.iAwayDefendArg : report.iHomeDefendArg;
    for (int c = 0; c < team.iPlayerNum; ++c) {
        const MSG_GAMECARD_INFO& card = cards[size_t(c)];
        int* row = team.arrStat[c];
        row[kModel] = card.modelId;
        row[kColor] = card.color - 1;
        // Capped at the slots a card record has, so a larger tag count does not read past tagId.
        const int tags = card.tag < MSG_GAMECARD_INFO::kTagSlots ? card.tag : MSG_GAMECARD_INFO::kTagSlots;
        row[kTagCount] = tags;
        for (int t = 0; t < tags; ++t) row[kTag0 + t] = card.tagId[t];
        row[kStrengthen] = card.iStrengthenNum;
        team.arrName[c] = card.sName;
        team.arrLook[c] = card.sLook;
    }
    return team;
}

int TeamGameDate::cardAt(int position) const {
    if (!within(position, 1, kPositions)) return kNoCard;
    const int card = arrPos[position];
    // In a team of 8, position 9 starts with card 8, outside 0 to 7, and answers kNoCard.
    return within(card, 0, iPlayerNum - 1) ? card : kNoCard;
}

int TeamGameDate::positionOf(int card) const {
    if (card == kNoCard) return 0;
    for (int p = 1; p <= kPositions; ++p)
        if (arrPos[p] == card) return p;
    return 0;
}

int TeamGameDate::mapEntry(int position) const {
    // The 0 for a bad position is also the index of the first card, so a caller cannot tell them
    // apart.
    return within(position, 1, kPositions) ? arrPos[position] : 0;
}

int TeamGameDate::stat(int card, int column) const {
    if (!within(card, 0, kRows - 1) || !within(column, 0, kColumns - 1)) return 0;
    return arrStat[card][column];
}

void TeamGameDate::addStat(int card, int column, int amount) {
    if (!within(card, 0, iPlayerNum - 1) || !within(column, 0, kColumns - 1)) return;
    arrStat[card][column] += amount;
}

const std::string& TeamGameDate::cardName(int card) const {
    return within(card, 0, kRows - 1) ? arrName[card] : kEmpty;
}

const std::string& TeamGameDate::cardLook(int card) const {
    return within(card, 0, kRows - 1) ? arrLook[card] : kEmpty;
}

bool TeamGameDate::applyTurn(const MSG_TURNINFO& turn, int courtSize, TurnResult* result) {
    const int off = turn.offPos;
    const int on = turn.onPos;
    // A rotation onto the leaving position itself is the swap it amounts to.
    const int to = (courtSize == 3 || turn.onPosTo == turn.offPos) ? 0 : turn.onPosTo;
    // The positions are what the replay indexes with, so they are checked
    // here whatever the decoder marked: a court position of this team that
    // leaves, a bench position that comes on, and a court position for a
    // rotation.
    if (!within(off, 1, courtSize) || !within(on, courtSize + 1, kPositions)) return false;
    if (to != 0 && !within(to, 1, courtSize)) return false;
    TurnResult r;
    if (to == 0) {
        // With the starting map, off 2 and on 7 put card 6 at position 2 and card 1 at position 7.
        std::swap(arrPos[off], arrPos[on]);
        r.incoming = arrPos[off];
        r.flipPositions[0] = off;
        r.flipCount = 1;
    } else {
        // Three cards move round: with off 2, on 7 and to 4, card 3 goes to position 2, card 6 to
        // position 4 and card 1 to position 7. The leaving card is saved first because its place
        // is overwritten at once.
        const int leaving = arrPos[off];
        arrPos[off] = arrPos[to];
        arrPos[to] = arrPos[on];
        arrPos[on] = leaving;
        r.incoming = arrPos[to];
        r.flipPositions[0] = off;
        r.flipPositions[1] = to;
        r.flipCount = 2;
    }
    // In both cases the bench position now holds the card that left.
    r.outgoing = arrPos[on];
    if (result != nullptr) *result = r;
    return true;
}
