#pragma once

#include <cstdint>
#include <functional>

#include "net/records/MatchRecords.h"

// What a match report's possession records mean, with no court behind it:
// the server decided every possession, so who attacks, who has the ball,
// who rebounds and what a basket is worth all follow from the records. The
// replay courts, the skip path, the box score and the tactics bench read the
// records through here; their player scripts only decide how it looks.
//
// Indices are in attacking-index space, with N players a side on court
// (5, or 3 on the half court): 0..N-1 the attacking team's court positions
// 1..N, N..2N-1 the defending team's. Side 0: the second (home) team
// attacks; side 1: the first (away) team.
//
// Walking a whole report as the replay plays it, quarter by quarter:
//
//     const PossessionRules rules = PossessionRules::forReport(report);
//     for (size_t q = 0; q < report.arrMatter.size(); ++q) {
//         PossessionRules::Court court;                   // a quarter opens with an inbound
//         for (MSG_GAMEINFO_RESPONSE& record : report.arrMatter[q].arrGameInfo) {
//             const PossessionRules::Possession p = rules.read(record);  // once per record
//             rules.open(court, p);    // court.attackSide, court.ballHolder, court.inbound: how it starts
//             ... p.result, p.attacker, rules.points(p) to rules.scoringSide(p) ...
//             rules.close(court, p);   // who attacks next, and from where
//         }
//     }
//
// or let walk() do exactly that and hand over each step with the running
// score.
class PossessionRules {
public:
    using Record = MSG_GAMEINFO_RESPONSE;
    static constexpr int kNobody = Record::kNobody;

    // One possession as the replay reads it, after read()'s changes.
    struct Possession {
        int seconds = 0;
        int side = 0;  // the record's side byte, 0 or 1 (anything else reads as 1)
        int kind = 0;
        int tactic = 0;
        int mode = 0;
        int attacker = 0;
        int passer = 0;  // the attacker himself when nobody passed
        int defender = 0;
        int help = kNobody;
        bool assist = false;
        int result = 0;
        int rebounder = kNobody;
        // Every player it names can be indexed on a court of this size.
        bool playable = false;
    };

    // Where a quarter stands between two possessions.
    struct Court {
        int attackSide = 0;
        // Who holds the ball when the next possession starts, 0..N-1.
        int ballHolder = 0;
        // The next possession starts with an inbound pass.
        bool inbound = true;
        // The quarter's first possession has ended.
        bool started = false;
    };

    // `turnMax`: the substitutions kept a side and possession.
    explicit PossessionRules(int teamSize = 5, int turnMax = Record::kTurnSlots);
    // The rules of the court the report is played on (three a side for the
    // two-period reports, one substitution kept there).
    static PossessionRules forReport(const MSG_GAMEINFO_RESPONSE_LIST& report);

    int teamSize() const { return teamSize_; }
    int turnMax() const { return turnMax_; }

    // Reads a record, making the changes the replay makes to it in place: a
    // missing passer becomes the attacker (no assist), a quick attack's
    // rebounder is its defender, the substitution lists are held to
    // turnMax. Reading the same record again changes nothing more.
    Possession read(Record& record) const;
    // Whether every player the record names can be indexed (attacker and
    // defender present; passer, help defender and rebounder in their ranges
    // or nobody).
    bool isPlayable(const Record& record) const;

    // Points of the possession: 3 for a made three-pointer, 2 for any other
    // made basket, 0 otherwise. A record the replay cannot index scores
    // nothing: the box score could credit its points to nobody.
    static int points(const Possession& p);
    // The side whose score a made basket raises: the record's own.
    static int scoringSide(const Possession& p) { return p.side; }
    // The rebounder is one of the attackers: they attack again.
    bool offensiveRebound(const Possession& p) const;
    // Who has the ball once the possession is over, in its own index space:
    // below N the attackers kept it, from N on the defenders won it; -1
    // after a basket (the other team throws the ball in).
    int holderAfter(const Possession& p) const;

    // A possession starts: the first of a quarter takes its side from the
    // record, later ones from how the one before ended.
    void open(Court& court, const Possession& p) const;
    // The possession ended as its record says: the court for the next.
    void close(Court& court, const Possession& p) const;

    // One step of walk(): the record, what it reads as, how the court stood
    // when it started, and the score once it is over.
    struct Step {
        int quarter = 0;
        int index = 0;
        const Record* record = nullptr;
        Possession possession;
        Court court;
        int firstScore = 0;
        int secondScore = 0;
    };
    // Reads every record of the report in order (see above) and hands each
    // step over; returns the final score as first x 10000 + second.
    int walk(MSG_GAMEINFO_RESPONSE_LIST& report, const std::function<void(const Step&)>& each = nullptr) const;

private:
    bool within(int index, int low, int high) const { return index >= low && index < high; }

    int teamSize_;
    int turnMax_;
};

// A match's score as the result layers take it: the first team's points x
// 10000 + the second team's.
struct PackedScore {
    static constexpr int kFactor = 10000;
    static int pack(int first, int second) { return first * kFactor + second; }
    static PackedScore unpack(int packed) { return PackedScore{packed / kFactor, packed % kFactor}; }

    int first = 0;
    int second = 0;
};
