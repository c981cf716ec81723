/*
 * Checks how a substitution entry changes a team's position map and how the entries of one
 * possession become the lists and card flips shown on screen. The first test applies single
 * entries to a bare team. The other two build a whole match report, derive both teams from it and
 * let the collect step apply the possession's entries, so they also cover card lookup. Map values
 * are card indices from 0, while positions count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReplayFixtures.h"
#include "game/replay/TeamGameDate.h"
#include "game/replay/TurnInfo.h"

using replaytest::possession;
using replaytest::report;

namespace {

// The map after the entries, as card indices at positions 1-10.
std::vector<int> mapOf(const TeamGameDate& team) {
    std::vector<int> out;
    for (int p = 1; p <= TeamGameDate::kPositions; ++p) out.push_back(team.mapEntry(p));
    return out;
}

// The entry is marked valid, so a refusal in the first test comes from applyTurn's own range
// checks and not from the flag.
MSG_TURNINFO turn(uint8_t off, uint8_t on, uint8_t to) {
    MSG_TURNINFO t;
    t.offPos = off;
    t.onPos = on;
    t.onPosTo = to;
    t.bValid = true;
    return t;
}

TEST(Substitutions, SwapsAndRotationsPermuteTheMap) {
    struct Row {
        const char* name;
        MSG_TURNINFO entry;
        int court;
        bool applied;
        std::vector<int> map;
        int incoming, outgoing;
        std::vector<int> flips;
    };
    // The map of a team before any entry, and also what a refused entry must leave behind.
    const std::vector<int> identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // In the swap row, positions 2 and 7 trade cards 1 and 6. In the rotation row, card 0 leaves
    // position 1 for the bench at 6, card 2 moves from position 3 to 1, and newcomer 5 takes
    // position 3, so two positions flip. With three on court the third number is ignored.
    const Row rows[] = {
        {"swap", turn(2, 7, 0), 5, true, {0, 6, 2, 3, 4, 5, 1, 7, 8, 9}, 6, 1, {2}},
        {"rotation", turn(1, 6, 3), 5, true, {2, 1, 5, 3, 4, 0, 6, 7, 8, 9}, 5, 0, {1, 3}},
        {"rotation onto the leaving position is a swap", turn(4, 9, 4), 5, true,
         {0, 1, 2, 8, 4, 5, 6, 7, 3, 9}, 8, 3, {4}},
        {"three-a-side is always a swap", turn(3, 4, 2), 3, true, {0, 1, 3, 2, 4, 5, 6, 7, 8, 9}, 3, 2, {3}},
        {"bench position leaving", turn(6, 7, 0), 5, false, identity, 0, 0, {}},
        {"court position coming on", turn(2, 3, 0), 5, false, identity, 0, 0, {}},
        {"position 0", turn(0, 7, 0), 5, false, identity, 0, 0, {}},
        {"position 11", turn(2, 11, 0), 5, false, identity, 0, 0, {}},
        {"rotation to the bench", turn(1, 6, 8), 5, false, identity, 0, 0, {}},
        {"three-a-side court position 4 leaving", turn(4, 5, 0), 3, false, identity, 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TeamGameDate team;
        team.iPlayerNum = 10;
        TeamGameDate::TurnResult result;
        EXPECT_EQ(team.applyTurn(row.entry, row.court, &result), row.applied);
        // Compared before the early continue, so refused rows also prove that nothing was half
        // applied.
        EXPECT_EQ(mapOf(team), row.map);
        if (!row.applied) continue;
        EXPECT_EQ(result.incoming, row.incoming);
        EXPECT_EQ(result.outgoing, row.outgoing);
        EXPECT_EQ(std::vector<int>(result.flipPositions, result.flipPositions + result.flipCount), row.flips);
    }
}

TEST(Substitutions, CollectListsPairsAndFlipsTheRightTeamsPlayers) {
    WirePossession p = possession(1, 0, 6, 0);
    p.home = {{2, 7, 0}};
    // The second away entry is applied to the map the first one left; they touch different
    // positions, so position 5 still holds card 4 and position 10 card 9.
    p.away = {{1, 6, 3}, {5, 10, 0}};
    auto match = report(43001, 10, {{p}});
    ASSERT_TRUE(match);
    TeamGameDate second = TeamGameDate::fromReport(*match, false);
    TeamGameDate first = TeamGameDate::fromReport(*match, true);
    std::vector<TurnInfo::Flip> flips;
    const TurnInfo info =
        TurnInfo::collect(*match, match->arrMatter[0].arrGameInfo[0], second, first, 5, &flips);

    EXPECT_EQ(info.sSecondName, "Home");
    EXPECT_EQ(info.sFirstName, "Away");
    ASSERT_EQ(info.iSecondNum, 1);
    // Addresses are compared, not contents: the lists point into the report's own card arrays, so
    // the report has to outlive them.
    EXPECT_EQ(info.arrSecond[0].incoming, &match->arrHomeCard[6]);
    EXPECT_EQ(info.arrSecond[0].outgoing, &match->arrHomeCard[1]);
    ASSERT_EQ(info.iFirstNum, 2);
    EXPECT_EQ(info.arrFirst[0].incoming, &match->arrAwayCard[5]);
    EXPECT_EQ(info.arrFirst[0].outgoing, &match->arrAwayCard[0]);
    EXPECT_EQ(info.arrFirst[1].incoming, &match->arrAwayCard[9]);
    EXPECT_EQ(info.arrFirst[1].outgoing, &match->arrAwayCard[4]);

    struct Expected {
        int tag;
        const MSG_GAMECARD_INFO* card;
    };
    // Three substitutions give four flips, because the away rotation changes two court positions.
    // Position 1 shows card 2, the player who moved over from position 3, and not the newcomer.
    // With five on court the second team's tags end at 100004 and the first team's begin at
    // 100005.
    const std::vector<Expected> expected = {
        {100001, &match->arrHomeCard[6]},  // second team position 2: 99999 + 2
        {100005, &match->arrAwayCard[2]},  // first team position 1: 100004 + 1
        {100007, &match->arrAwayCard[5]},  // first team position 3
        {100009, &match->arrAwayCard[9]},  // first team position 5
    };
    ASSERT_EQ(flips.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(flips[i].tag, expected[i].tag) << i;
        EXPECT_EQ(flips[i].card, expected[i].card) << i;
    }
    EXPECT_FALSE(info.empty());
}

TEST(Substitutions, EntriesTheReplayCannotUseAreLeftOut) {
    struct Row {
        const char* name;
        uint32_t cards;
        std::vector<WireTurn> away;
        int listed;
        size_t flips;
        int cardAtTwo;
    };
    // With six cards, position 9 means card index 8, which does not exist. The entry still moves
    // the map, so position 2 ends up without a card. In the last row the following entry brings on
    // card 5: that flip is shown, but the pair is not listed because its leaving half has no card.
    const Row rows[] = {
        {"marked by the decoder: bench leaves", 10, {{7, 2, 0}}, 0, 0, 1},
        {"marked: rotation to position 9", 10, {{2, 7, 9}}, 0, 0, 1},
        {"newcomer the list lacks", 6, {{2, 9, 0}}, 0, 0, TeamGameDate::kNoCard},
        {"leaving card the list lacks (it came on before)", 6, {{2, 9, 0}, {2, 6, 0}}, 0, 1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WirePossession p = possession(1, 0, 6, 0);
        p.away = row.away;
        auto match = report(43001, row.cards, {{p}});
        ASSERT_TRUE(match);
        TeamGameDate second = TeamGameDate::fromReport(*match, false);
        TeamGameDate first = TeamGameDate::fromReport(*match, true);
        std::vector<TurnInfo::Flip> flips;
        const TurnInfo info =
            TurnInfo::collect(*match, match->arrMatter[0].arrGameInfo[0], second, first, 5, &flips);
        EXPECT_EQ(info.iFirstNum + info.iSecondNum, row.listed);
        EXPECT_EQ(flips.size(), row.flips);
        EXPECT_EQ(first.cardAt(2), row.cardAtTwo);
    }
}

}  // namespace
