#pragma once

#include <cstdint>
#include <string>

struct MSG_GAMEINFO_RESPONSE_LIST;
struct MSG_TURNINFO;

// One team's match state: the position-to-card map that substitutions
// permute and the box-score row of every card.
//
// Positions 1-5 are the court (1-3 three-a-side), 6-10 the bench; the map
// holds card indices into the team's card list. Every lookup is checked:
// a position outside 1-10, or a card the list does not have (a team of fewer
// than ten), answers kNoCard, and the stat rows of such cards are never
// credited.
class TeamGameDate {
public:
    static constexpr int kPositions = 10;
    static constexpr int kRows = 10;
    static constexpr int kColumns = 18;
    static constexpr int kNoCard = -1;

    // Stat row columns. kName and kLook are text columns: their texts are in
    // cardName() / cardLook(), the number cells stay 0.
    enum Column {
        kModel = 0, kRebounds, kAssists, kSteals, kBlocks, kShots, kMade, kPoints, kColor, kTagCount,
        kTag0, kTag1, kTag2, kTag3, kSeconds, kStrengthen, kName, kLook
    };

    // Where a substitution left the map: the card that came on court, the
    // one that went to the bench, and the court positions whose player
    // changes card (one for a swap, two for a rotation).
    struct TurnResult {
        int incoming = kNoCard;
        int outgoing = kNoCard;
        int flipPositions[2] = {0, 0};
        int flipCount = 0;
    };

    // The identity map, zero counters, tactics 0.
    TeamGameDate();

    // A fresh team from a report block: the first team is the away block,
    // the second the home block.
    static TeamGameDate fromReport(const MSG_GAMEINFO_RESPONSE_LIST& report, bool firstTeam);

    int iPlayerNum = 0;
    int iLogo = 0;
    std::string sName;
    int iLevel = 0;
    int iAttackTactic = 0;
    int iAttackLevel = 0;
    int iDefendTactic = 0;
    int iDefendLevel = 0;

    // The card index at a position, or kNoCard.
    int cardAt(int position) const;
    // The position holding a card index (1-10), or 0.
    int positionOf(int card) const;
    // The raw map entry (the box-score pages show it); 0 outside 1-10.
    int mapEntry(int position) const;

    // A stat cell; 0 outside the table.
    int stat(int card, int column) const;
    // Adds to a stat cell of a card the list has; others are left alone.
    void addStat(int card, int column, int amount);
    const std::string& cardName(int card) const;
    const std::string& cardLook(int card) const;

    // Applies one substitution with `courtSize` players on court (5 or 3).
    // An entry whose positions do not fit (court position that leaves, bench
    // position that comes on, court position or 0 of a rotation) is ignored
    // and answers false. Three-a-side substitutions are always swaps.
    bool applyTurn(const MSG_TURNINFO& turn, int courtSize, TurnResult* result = nullptr);

private:
    int arrPos[kPositions + 1];  // entry 0 unused
    int arrStat[kRows][kColumns];
    std::string arrName[kRows];
    std::string arrLook[kRows];
};
