#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

class FrameBuilder;

// A small deterministic match between two teams: the same seed and teams
// give the same match. Possessions alternate on made shots, steals, blocks
// and defensive rebounds; an offensive rebound gives the same side a second
// attack. Every shot's points go to the side that made it, so the report's
// score is the sum of its made shots.
//
// Each possession is one the replay can play as it stands: a set play
// (the attacking team's attack tactic, whose script file the replay loads)
// after a made basket and at a period's start; after the ball changed hands
// a set play or, now and then, a quick attack; after an offensive rebound a
// second attack by the rebounder. Only a set play has passes to steal, and
// the pass to the attacker only when there is an assist; a quick attack's
// miss and every block leave the ball with the defender.
class MatchSimulation {
public:
    static constexpr int kPeriods = 4;
    static constexpr int kCourt = 5;
    static constexpr int kPeriodSeconds = 720;
    static constexpr int kThreePointMode = 29;
    static constexpr uint8_t kSetPlay = 0;
    static constexpr uint8_t kQuickAttack = 1;
    static constexpr uint8_t kSecondAttack = 2;

    struct Team {
        std::string name;
        uint8_t level = 1;
        uint32_t power = 0;
        uint8_t logo = 0;
        uint16_t attackTactic = 0;
        uint8_t attackLevel = 0;
        uint16_t defendTactic = 0;
        uint8_t defendLevel = 0;
        // (card id, model id, colour) in line-up order: 1-5 on court, then the bench.
        struct Card {
            uint32_t id = 0;
            uint16_t model = 0;
            uint8_t colour = 0;
        };
        std::vector<Card> cards;
        // The chance in percent that one of its shots goes in.
        int shooting = 50;
    };

    // One possession as the report carries it (players counted from 1, 0 nobody).
    struct Possession {
        uint16_t seconds = 0;
        uint8_t side = 0;  // 1: the first team attacks, 0: the second
        uint8_t kind = 0;  // 0 a set play, 1 a quick attack, 2 a second attack after an offensive rebound
        uint8_t tactic = 0;  // a set play's tactic id (its script file); 0 otherwise
        uint8_t mode = 0;
        uint8_t players[4] = {};
        // Attacker, passer (0 none), defender, help defender (0 none): 1-5 the
        // attackers' court positions, 6-10 the defenders'.
        uint8_t result = 0;  // 0 made, 1 missed, 2 blocked, 3 the pass to the passer stolen, 4 the pass to the attacker
        uint8_t rebounder = 0;
        // (leaving court position, incoming bench position) swaps of each team.
        std::vector<std::pair<uint8_t, uint8_t>> firstTurns;
        std::vector<std::pair<uint8_t, uint8_t>> secondTurns;
    };

    MatchSimulation(Team first, Team second, uint32_t seed);

    const std::vector<std::vector<Possession>>& periods() const { return m_periods; }
    int firstScore() const { return m_score[1]; }
    int secondScore() const { return m_score[0]; }

    // The two team blocks and the periods, in the report's order; the awards follow.
    void write(FrameBuilder& out) const;

private:
    void play(std::mt19937& random);
    static void writeTeam(FrameBuilder& out, const Team& team);

    Team m_teams[2];  // [1] the first team, [0] the second, as the side byte counts
    std::vector<std::vector<Possession>> m_periods;
    int m_score[2] = {0, 0};
};
