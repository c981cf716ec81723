#include "MatchSimulation.h"

#include "FrameBuilder.h"

namespace {

// The shot animations a shooter may use (the shot is action 3000 + mode).
const uint8_t kShotModes[] = {0, 1, 2, 10, 11, 20, 21, 23, MatchSimulation::kThreePointMode};
constexpr int kPossessionsPerPeriod = 16;
static_assert(MatchSimulation::kPeriodSeconds % kPossessionsPerPeriod == 0, "a period runs its whole clock");
// The second half starts with each team's first bench player in for its
// fifth starter, when it has one.
constexpr int kSubstitutionPeriod = 2;
constexpr uint8_t kLeaving = 5;
constexpr uint8_t kIncoming = 6;
constexpr uint16_t kBuffUnknown = 10000;
constexpr int kQuickAttackPercent = 25;
constexpr int kOffensiveReboundPercent = 30;

int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

}  // namespace

MatchSimulation::MatchSimulation(Team first, Team second, uint32_t seed)
    : m_teams{std::move(second), std::move(first)} {
    std::mt19937 random(seed);
    play(random);
}

void MatchSimulation::play(std::mt19937& random) {
    uint8_t side = 1;
    for (int period = 0; period < kPeriods; ++period) {
        std::vector<Possession> possessions;
        const uint16_t seconds = uint16_t(kPeriodSeconds / kPossessionsPerPeriod);
        // How the ball came to the attackers: a basket or the period's start
        // (an inbound), a change of hands, or their own offensive rebound.
        enum { kInbound, kTurnover, kRebound } start = kInbound;
        uint8_t rebounder = 0;
        for (int n = 0; n < kPossessionsPerPeriod; ++n) {
            Possession p;
            p.seconds = seconds;
            p.side = side;
            if (start == kRebound) {
                p.kind = kSecondAttack;
            } else if (start == kTurnover && pick(random, 1, 100) <= kQuickAttackPercent) {
                p.kind = kQuickAttack;
            } else {
                p.kind = kSetPlay;
                p.tactic = uint8_t(m_teams[side].attackTactic);
            }
            p.mode = kShotModes[pick(random, 0, int(sizeof kShotModes) - 1)];
            p.players[0] = p.kind == kSecondAttack ? rebounder : uint8_t(pick(random, 1, kCourt));
            const bool assisted = p.kind != kSecondAttack && pick(random, 0, 1) == 1;
            p.players[1] = assisted ? uint8_t(p.players[0] % kCourt + 1) : 0;
            p.players[2] = uint8_t(kCourt + pick(random, 1, kCourt));
            p.players[3] = p.kind == kSetPlay && pick(random, 0, 2) == 0 ? uint8_t(kCourt + p.players[2] % kCourt + 1) : 0;
            if (period == kSubstitutionPeriod && n == 0) {
                if (m_teams[1].cards.size() > kCourt) p.firstTurns.push_back({kLeaving, kIncoming});
                if (m_teams[0].cards.size() > kCourt) p.secondTurns.push_back({kLeaving, kIncoming});
            }
            const int roll = pick(random, 1, 100);
            const int made = m_teams[side].shooting;
            if (roll <= made) {
                p.result = 0;
            } else if (roll <= made + 6 && p.kind == kSetPlay) {
                // The first pass goes to the passer (the attacker without an
                // assist); the second, to the attacker, only with one.
                p.result = assisted && pick(random, 0, 1) == 1 ? 4 : 3;
            } else {
                p.result = roll <= made + 12 ? 2 : 1;
            }
            if (p.result == 0) {
                m_score[side] += p.mode == kThreePointMode ? 3 : 2;
                side ^= 1;
                start = kInbound;
            } else if (p.result >= 3) {
                side ^= 1;
                start = kTurnover;
            } else if (p.result == 2 || p.kind == kQuickAttack) {
                // The blocker keeps the ball; a quick attack's miss falls to its defender.
                p.rebounder = p.players[2];
                side ^= 1;
                start = kTurnover;
            } else if (pick(random, 1, 100) <= kOffensiveReboundPercent) {
                p.rebounder = uint8_t(pick(random, 1, kCourt));  // the attackers keep the ball
                rebounder = p.rebounder;
                start = kRebound;
            } else {
                p.rebounder = uint8_t(kCourt + pick(random, 1, kCourt));
                side ^= 1;
                start = kTurnover;
            }
            possessions.push_back(std::move(p));
        }
        m_periods.push_back(std::move(possessions));
    }
}

void MatchSimulation::writeTeam(FrameBuilder& out, const Team& team) {
    out.text8(team.name).u8(team.level).u32(team.power).u8(team.logo);
    out.u16(team.attackTactic).u8(team.attackLevel).u16(team.defendTactic).u8(team.defendLevel);
    out.u8(uint32_t(team.cards.size())).u32(0).u32(0).u32(0);
    for (const Team::Card& card : team.cards) {
        out.u32(card.id).u16(card.model).u8(card.colour).u8(1);  // level 1
        out.u16(0).u16(0).u16(0).u8(0).u8(0).u8(0);          // no skills
        out.u8(0).u8(0);                                     // no tags, not strengthened
        out.u16(kBuffUnknown).u16(0);
        out.text8("").text16("").u16(0).u16(0).u16(0);       // no name or look of a career player
    }
}

void MatchSimulation::write(FrameBuilder& out) const {
    writeTeam(out, m_teams[1]);
    writeTeam(out, m_teams[0]);
    for (const std::vector<Possession>& period : m_periods) {
        out.u8(uint32_t(period.size()));
        for (const Possession& p : period) {
            out.u16(p.seconds).u8(p.side).u8(p.kind).u8(p.tactic).u8(p.mode);
            for (uint8_t player : p.players) out.u8(player);
            out.u8(p.result).u8(p.rebounder);
            for (const auto* turns : {&p.firstTurns, &p.secondTurns}) {
                out.u8(uint32_t(turns->size()));
                for (const auto& t : *turns) out.u8(t.first).u8(t.second).u8(0);
            }
        }
    }
}
