/*
 * Works out from possession records who attacks, who holds the ball next and what a basket adds to
 * the score. read() normalises a record in place and returns it as a Possession, open() prepares
 * the court for it, and close() moves the court on through holderAfter(). walk() runs that cycle
 * over a whole report, with a fresh Court for each quarter and one score carried across them. The
 * rules object holds just the team size and the substitution limit; the state that changes lives
 * in the caller's Court and in the records.
 */
#include "game/replay/PossessionRules.h"

#include <algorithm>

namespace {

constexpr int kThreeAside = 3;
constexpr int kThreeAsideTurns = 1;

}  // namespace

PossessionRules::PossessionRules(int teamSize, int turnMax) : teamSize_(teamSize), turnMax_(turnMax) {}

PossessionRules PossessionRules::forReport(const MSG_GAMEINFO_RESPONSE_LIST& report) {
    const int court = MSG_GAMEINFO_RESPONSE_LIST::courtSize(report.getMsId());
    return court == kThreeAside ? PossessionRules(kThreeAside, kThreeAsideTurns) : PossessionRules(court);
}

bool PossessionRules::isPlayable(const Record& r) const {
    const int n = teamSize_;
    // Ranges exclude their upper end: with n = 5 attackers are 0 to 4 and defenders 5 to 9.
    const auto orNobody = [&](int index, int low, int high) { return index == kNobody || within(index, low, high); };
    return r.iAttackSide <= 1 && within(r.arrPlayer[0], 0, n) && orNobody(r.arrPlayer[1], 0, n) &&
           within(r.arrPlayer[2], n, 2 * n) && orNobody(r.arrPlayer[3], n, 2 * n) && orNobody(r.iExtraPlayer, 0, 2 * n);
}

PossessionRules::Possession PossessionRules::read(Record& r) const {
    // Without a pass the attacker brings the ball up himself; a record that
    // names him as his own passer has no assist either, which is also what
    // the changed record reads as the next time.
    if (r.arrPlayer[1] == kNobody) r.arrPlayer[1] = r.arrPlayer[0];
    // Has to follow the passer fill-in, or a missing passer would differ from the attacker and
    // count as an assist.
    r.iClientFlag = r.arrPlayer[1] != r.arrPlayer[0] ? 1 : 0;
    // A quick attack ends with the defender in front of the shooter: a miss
    // is his rebound.
    if (r.iPlayType == Record::kKindQuick) r.iExtraPlayer = r.arrPlayer[2];
    // A negative limit is raised to 0 before the cast, since uint8_t(-1) is 255 and would cut
    // nothing.
    const uint8_t most = uint8_t(std::max(0, turnMax_));
    r.iAwayTurnNum = std::min(r.iAwayTurnNum, most);
    r.iHomeTurnNum = std::min(r.iHomeTurnNum, most);

    Possession p;
    p.seconds = r.iTime;
    p.side = r.iAttackSide != 0 ? 1 : 0;
    p.kind = r.iPlayType;
    p.tactic = r.iPlayArg1;
    p.mode = r.iPlayArg2;
    p.attacker = r.arrPlayer[0];
    p.passer = r.arrPlayer[1];
    p.defender = r.arrPlayer[2];
    p.help = r.arrPlayer[3];
    p.assist = r.iClientFlag == 1;
    p.result = r.iResult;
    p.rebounder = r.iExtraPlayer;
    // Tested after the changes above, so a filled-in passer and a quick attack's replaced
    // rebounder are what count.
    p.playable = isPlayable(r);
    return p;
}

int PossessionRules::points(const Possession& p) {
    if (!p.playable || p.result != Record::kResultMade) return 0;
    return p.mode == Record::kModeThreePointer ? 3 : 2;
}

bool PossessionRules::offensiveRebound(const Possession& p) const {
    return p.result == Record::kResultMissed && within(p.rebounder, 0, teamSize_);
}

int PossessionRules::holderAfter(const Possession& p) const {
    const int n = teamSize_;
    // Whoever the record cannot name hands the ball to the first defender.
    const auto defenderOr = [&](int index) { return within(index, n, 2 * n) ? index : n; };
    // With n = 5 a stolen pass to attacker 2 gives 7, which close() turns into holder 2 of the
    // side now attacking.
    const auto attackerOr = [&](int index) { return within(index, 0, n) ? index + n : n; };
    switch (p.result) {
    case Record::kResultMade: return -1;
    case Record::kResultMissed: return within(p.rebounder, 0, n) ? p.rebounder : defenderOr(p.rebounder);
    case Record::kResultBlocked: return defenderOr(p.defender);
    // A pass is stolen by the defender with the receiver's position number.
    case Record::kResultPasserStolen: return attackerOr(p.passer);
    case Record::kResultAttackerStolen: return attackerOr(p.attacker);
    default: return n;
    }
}

void PossessionRules::open(Court& court, const Possession& p) const {
    if (!court.started) court.attackSide = p.side;
    if (!within(court.ballHolder, 0, teamSize_)) court.ballHolder = 0;
}

void PossessionRules::close(Court& court, const Possession& p) const {
    court.started = true;
    const int holder = holderAfter(p);
    if (holder < 0) {
        court.attackSide = 1 - court.attackSide;
        court.inbound = true;
        court.ballHolder = 0;
        return;
    }
    court.inbound = false;
    if (holder < teamSize_) {
        court.ballHolder = holder;
        return;
    }
    court.attackSide = 1 - court.attackSide;
    court.ballHolder = holder - teamSize_;
}

int PossessionRules::walk(MSG_GAMEINFO_RESPONSE_LIST& report, const std::function<void(const Step&)>& each) const {
    int score[2] = {0, 0};  // [0] the second team, [1] the first
    for (size_t q = 0; q < report.arrMatter.size(); ++q) {
        Court court;
        std::vector<Record>& records = report.arrMatter[q].arrGameInfo;
        for (size_t i = 0; i < records.size(); ++i) {
            Step step;
            step.quarter = int(q);
            step.index = int(i);
            // Points into the report's own vector, so the callback must not add or remove records.
            step.record = &records[i];
            step.possession = read(records[i]);
            open(court, step.possession);
            step.court = court;
            // Indexed by the record's side, not by court.attackSide.
            score[scoringSide(step.possession)] += points(step.possession);
            step.firstScore = score[1];
            step.secondScore = score[0];
            if (each) each(step);
            close(court, step.possession);
        }
    }
    // A 98 to 102 result packs to 980102; unpacking relies on the second score staying below
    // 10000.
    return PackedScore::pack(score[1], score[0]);
}
