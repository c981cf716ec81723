/*
 * Checks how GameDate::tally turns a match report into counters for each team and card. The tests
 * build a report from hand-made possessions, tally it, and compare the teams' cells, or the
 * match's own records, with figures worked out by hand. Positions in a possession count from 1 and
 * cards from 0, and a substitution changes which card a position stands for. Message boxes are
 * recorded outside the match, so the tests that look at them reset the record first.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "ReplayFixtures.h"
#include "game/replay/GameDate.h"
#include "platform/MessageBox.h"

using replaytest::possession;
using replaytest::report;

namespace {

// A credited cell: team (GameDate::kFirstTeam / kSecondTeam), card, column, value.
struct Cell {
    int team;
    int card;
    int column;
    int value;
};

constexpr int kFirst = GameDate::kFirstTeam;
constexpr int kSecond = GameDate::kSecondTeam;

// The sum of the counters (rebounds to points) of a team.
int counters(const TeamGameDate& team) {
    // Goes through all rows, with or without a card, so a credit in a wrong row still shows. The
    // columns from kRebounds to kPoints must lie side by side with kSeconds outside them, or time
    // played would swamp the sum.
    int sum = 0;
    for (int c = 0; c < TeamGameDate::kRows; ++c)
        for (int col = TeamGameDate::kRebounds; col <= TeamGameDate::kPoints; ++col) sum += team.stat(c, col);
    return sum;
}

TEST(BoxScore, EachResultCreditsWhomTheReportNames) {
    struct Row {
        const char* name;
        WirePossession p;
        std::vector<Cell> credited;
    };
    // Attacker and passer count within the attacking team; defenders run on from 6, so defender 9
    // is card 9 - 5 - 1 = 3 of the other team. The result is 0 made, 1 missed, 2 blocked, 3 or 4
    // stolen. The seventh argument is 0 when the second team attacks, the eighth 1 for a quick
    // attack.
    const Row rows[] = {
        {"made three with an assist", possession(1, 2, 6, 0, 0, 29),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kFirst, 0, TeamGameDate::kMade, 1},
          {kFirst, 0, TeamGameDate::kPoints, 3}, {kFirst, 1, TeamGameDate::kAssists, 1}}},
        {"made two, passer nobody", possession(1, 0, 6, 0, 0, 5),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kFirst, 0, TeamGameDate::kMade, 1},
          {kFirst, 0, TeamGameDate::kPoints, 2}}},
        {"made two, passer is the attacker", possession(3, 3, 6, 0, 0, 5),
         {{kFirst, 2, TeamGameDate::kShots, 1}, {kFirst, 2, TeamGameDate::kMade, 1},
          {kFirst, 2, TeamGameDate::kPoints, 2}}},
        {"made by the second team", possession(2, 1, 7, 0, 0, 5, 0),
         {{kSecond, 1, TeamGameDate::kShots, 1}, {kSecond, 1, TeamGameDate::kMade, 1},
          {kSecond, 1, TeamGameDate::kPoints, 2}, {kSecond, 0, TeamGameDate::kAssists, 1}}},
        {"missed, defensive rebound", possession(1, 2, 6, 1, 7),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kSecond, 1, TeamGameDate::kRebounds, 1}}},
        {"missed, offensive rebound", possession(1, 2, 6, 1, 3),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kFirst, 2, TeamGameDate::kRebounds, 1}}},
        {"missed, nobody rebounds", possession(1, 2, 6, 1, 0), {{kFirst, 0, TeamGameDate::kShots, 1}}},
        {"quick attack missed: the defender rebounds", possession(1, 2, 8, 1, 3, 5, 1, 1),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kSecond, 2, TeamGameDate::kRebounds, 1}}},
        {"blocked", possession(1, 2, 9, 2),
         {{kFirst, 0, TeamGameDate::kShots, 1}, {kSecond, 3, TeamGameDate::kBlocks, 1}}},
        {"pass to the passer stolen", possession(1, 4, 6, 3), {{kSecond, 3, TeamGameDate::kSteals, 1}}},
        {"pass to the attacker stolen", possession(5, 4, 6, 4), {{kSecond, 4, TeamGameDate::kSteals, 1}}},
        {"stolen, passer nobody: the attacker's number", possession(2, 0, 6, 3),
         {{kSecond, 1, TeamGameDate::kSteals, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto match = report(43001, 10, {{row.p}});
        ASSERT_TRUE(match);
        const GameDate date = GameDate::tally(*match);
        // The sum over both teams catches a credit no row asked for: the made three must leave 1 +
        // 1 + 3 + 1 = 6 and no more.
        int expected = 0;
        for (const Cell& cell : row.credited) {
            EXPECT_EQ(date.arrTeam[cell.team].stat(cell.card, cell.column), cell.value)
                << "team " << cell.team << " card " << cell.card << " column " << cell.column;
            expected += cell.value;
        }
        EXPECT_EQ(counters(date.arrTeam[kFirst]) + counters(date.arrTeam[kSecond]), expected) << "nothing else";
    }
}

TEST(BoxScore, RecordsGetTheAssistFlagAndTheReplaysPasserAndRebounder) {
    auto match = report(43001, 10,
                        {{possession(1, 0, 6, 0), possession(1, 2, 6, 0), possession(2, 2, 6, 0),
                          possession(1, 2, 8, 1, 3, 5, 1, 1)}});
    ASSERT_TRUE(match);
    // The returned score is dropped, as the test reads the match's own records after the tally.
    // Players count from 0 there, so defender 8 of the last possession appears as 7, although the
    // report named 3 as rebounder.
    GameDate::tally(*match);
    const auto& list = match->arrMatter[0].arrGameInfo;
    EXPECT_EQ(list[0].iClientFlag, 0);
    EXPECT_EQ(list[0].arrPlayer[1], 0) << "passer nobody becomes the attacker";
    // The one made shot whose passer is somebody else; in the third possession passer and attacker
    // are both position 2.
    EXPECT_EQ(list[1].iClientFlag, 1);
    EXPECT_EQ(list[2].iClientFlag, 0);
    EXPECT_EQ(list[3].iExtraPlayer, 7) << "a quick attack's miss goes to its defender";
}

TEST(BoxScore, TeamsAndRowsComeFromTheReport) {
    // No possession is played, so names, tactics and card rows must come from the report's head
    // and card lists alone.
    auto match = report(43001, 4, {});
    ASSERT_TRUE(match);
    const GameDate date = GameDate::tally(*match);
    const TeamGameDate& first = date.arrTeam[kFirst];
    const TeamGameDate& second = date.arrTeam[kSecond];
    EXPECT_EQ(first.iPlayerNum, 4);
    EXPECT_EQ(first.sName, "Away");
    EXPECT_EQ(second.sName, "Home");
    EXPECT_EQ(first.iLogo, 6);
    EXPECT_EQ(second.iLevel, 22);
    EXPECT_EQ(first.iAttackTactic, 11);
    EXPECT_EQ(second.iDefendLevel, 5);
    EXPECT_EQ(first.stat(2, TeamGameDate::kModel), 1002);
    EXPECT_EQ(first.stat(2, TeamGameDate::kColor), 2);  // colour 3, stored less one
    EXPECT_EQ(first.stat(2, TeamGameDate::kTagCount), 4);
    EXPECT_EQ(first.stat(2, TeamGameDate::kTag3), 142);
    EXPECT_EQ(first.stat(2, TeamGameDate::kStrengthen), 162);
    EXPECT_EQ(first.cardName(2), "P2");
    EXPECT_EQ(second.cardLook(0), "{look50}");
    EXPECT_EQ(first.stat(7, TeamGameDate::kModel), 0) << "no card, no row";
}

TEST(BoxScore, SubstitutionsMoveLaterCreditsToTheNewcomer) {
    WirePossession swap = possession(1, 0, 6, 1, 7);
    // A turn names the position going off, the one coming on and the one the newcomer takes, 0
    // being the vacated place. At home 1, 6, 3 puts card 5 on position 3, moves card 2 from there
    // to position 1 and leaves card 0 on position 6.
    swap.away = {{2, 7, 0}};
    swap.home = {{1, 6, 3}};
    // Then away position 2 holds card 6; home positions 1, 3 and 6 hold cards 2, 5 and 0.
    auto match = report(43001, 10, {{swap, possession(2, 0, 8, 0), possession(3, 0, 6, 3, 0, 5, 0)}});
    ASSERT_TRUE(match);
    const GameDate date = GameDate::tally(*match);
    EXPECT_EQ(date.arrTeam[kFirst].stat(6, TeamGameDate::kPoints), 2);
    EXPECT_EQ(date.arrTeam[kFirst].stat(1, TeamGameDate::kPoints), 0);
    EXPECT_EQ(date.arrTeam[kSecond].stat(5, TeamGameDate::kShots), 0) << "result 3 has no shot";
    EXPECT_EQ(date.arrTeam[kFirst].stat(2, TeamGameDate::kSteals), 1) << "the second team attacks: first steals";
    EXPECT_EQ(date.arrTeam[kFirst].cardAt(2), 6);
    EXPECT_EQ(date.arrTeam[kFirst].cardAt(7), 1);
    EXPECT_EQ(date.arrTeam[kSecond].cardAt(1), 2);
    EXPECT_EQ(date.arrTeam[kSecond].cardAt(3), 5);
    EXPECT_EQ(date.arrTeam[kSecond].cardAt(6), 0);
}

// A substitution trades one card for another, so a possession adds its length to exactly as many
// cards as the court holds. In the first quarter the lengths 7, 10, 13, 16 and 19 make 65, or 325
// card seconds for a team of five.
TEST(BoxScore, SecondsPlayedAddUpToTheCourtTimesAllDurations) {
    struct Row {
        const char* name;
        uint16_t msgId;
        uint32_t cards;
        int court;
    };
    const Row rows[] = {{"five-a-side", 43001, 10, 5}, {"three-a-side", 41003, 6, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::vector<WirePossession>> periods;
        int total = 0;
        const int quarters = MSG_GAMEINFO_RESPONSE_LIST::periodCount(row.msgId);
        for (int q = 0; q < quarters; ++q) {
            std::vector<WirePossession> list;
            for (int i = 0; i < 5; ++i) {
                WirePossession p = possession(uint8_t(1 + i % row.court), 0, uint8_t(row.court + 1), uint8_t(i % 5), 1);
                p.time = uint16_t(7 + 3 * i + q);
                // Another bench position comes on in each quarter. It has to stay within the card
                // count, or a place on court would lose its card and the sum fall short.
                if (i == 2) p.away = {{1, uint8_t(row.court + 1 + q), 0}};
                if (i == 3) p.home = {{2, uint8_t(row.court + 2), 0}, {1, uint8_t(row.court + 3), 0}};
                total += p.time;
                list.push_back(p);
            }
            periods.push_back(list);
        }
        auto match = report(row.msgId, row.cards, periods);
        ASSERT_TRUE(match);
        const GameDate date = GameDate::tally(*match);
        for (const TeamGameDate& team : date.arrTeam) {
            int seconds = 0;
            for (int c = 0; c < TeamGameDate::kRows; ++c) seconds += team.stat(c, TeamGameDate::kSeconds);
            EXPECT_EQ(seconds, row.court * total);
        }
    }
}

TEST(BoxScore, WhatTheReportCannotIndexIsLeftOutAndTheRestCounts) {
    engine::MessageBox::reset();
    // Three cards a team in a five-a-side report; a possession whose attacker
    // is nobody; a substitution that brings on a card the list lacks.
    WirePossession noAttacker = possession(0, 0, 6, 0);
    WirePossession ghost = possession(1, 0, 6, 0);
    ghost.away = {{1, 9, 0}};
    // In turn: attacker 5 has no card, attacker 0 is nobody, position 1 scores, and position 1
    // shoots again without a card. A substitution takes effect after its own possession, so the
    // basket still goes to card 0: 1 shot, 1 made and 2 points, 4 in all.
    auto match = report(43001, 3, {{possession(5, 0, 6, 0), noAttacker, ghost, possession(1, 0, 10, 2)}});
    ASSERT_TRUE(match);
    EXPECT_FALSE(match->isValid());
    const GameDate date = GameDate::tally(*match);
    const TeamGameDate& first = date.arrTeam[kFirst];
    EXPECT_EQ(counters(first), 4) << "only the third possession's made two counts";
    EXPECT_EQ(first.stat(0, TeamGameDate::kPoints), 2);
    EXPECT_EQ(first.stat(0, TeamGameDate::kShots), 1) << "the last shot was by the card-less position 1";
    EXPECT_EQ(first.cardAt(1), TeamGameDate::kNoCard);
    EXPECT_EQ(first.stat(0, TeamGameDate::kSeconds), 3 * 24) << "off court for the last possession";
    EXPECT_EQ(counters(date.arrTeam[kSecond]), 0) << "the blocker at position 5 has no card";
    EXPECT_TRUE(engine::MessageBox::calls().empty());
}

TEST(BoxScore, MoreThanThreeSubstitutionsAsSentRaiseTheFirstTeamsMessage) {
    struct Row {
        const char* name;
        std::vector<WireTurn> away;
        std::vector<WireTurn> home;
        size_t boxes;
    };
    const Row rows[] = {
        {"three away", {{1, 6, 0}, {2, 7, 0}, {3, 8, 0}}, {}, 0},
        {"four away", {{1, 6, 0}, {2, 7, 0}, {3, 8, 0}, {4, 9, 0}}, {}, 1},
        {"five home", {}, {{1, 6, 0}, {2, 7, 0}, {3, 8, 0}, {4, 9, 0}, {5, 10, 0}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::MessageBox::reset();
        WirePossession p = possession(1, 0, 6, 1, 7);
        p.away = row.away;
        p.home = row.home;
        auto match = report(43001, 10, {{p}});
        ASSERT_TRUE(match);
        // The warning goes by the number of turns sent for the first team, not by the three that
        // are kept; five sent for the second team raise none.
        const GameDate date = GameDate::tally(*match);
        const auto calls = engine::MessageBox::calls();
        ASSERT_EQ(calls.size(), row.boxes);
        if (row.boxes != 0) { EXPECT_EQ(calls[0], (engine::MessageBox::Call{"客队换人人数超过3", "错误"})); }
        // The three kept entries are applied either way.
        const TeamGameDate& team = date.arrTeam[row.away.empty() ? kSecond : kFirst];
        // Position 3 got card 7 from the third turn, while position 4 still has its own card 3, so
        // a fourth turn changes nothing.
        EXPECT_EQ(team.cardAt(3), 7);
        EXPECT_EQ(team.cardAt(4), 3);
    }
}

}  // namespace
