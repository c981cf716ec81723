/*
 * Checks the rules that turn a possession's record into play: who passed, whether that counts as
 * an assist, who rebounds, how many points it brings and which side has the ball next. A record
 * goes through read() first, which corrects it in place and returns a Possession; points(), open()
 * and close() then work from that value. open() settles the court before the possession and
 * close() moves it on afterwards, so they are called in that order on the same Court. walk() is
 * tested over a whole report, where the score builds up across possessions and quarters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReplayFixtures.h"
#include "game/replay/PossessionRules.h"
#include "net/records/MatchRecords.h"

using Record = MSG_GAMEINFO_RESPONSE;
using replaytest::possession;

namespace {

constexpr uint8_t kNobody = Record::kNobody;

// A record as the decoder leaves it (zero-based players, 255 nobody).
Record record(int kind, int attacker, int passer, int defender, int result, int rebounder, int mode = 5, int side = 1) {
    // Attackers count from 0 and the defenders follow straight after them: the first defender is 5
    // with five a side and 3 with three a side. Unless a row says otherwise, mode 5 and side 1
    // make it an ordinary two-point try by side 1.
    Record r;
    r.iPlayType = uint8_t(kind);
    r.arrPlayer[0] = uint8_t(attacker);
    r.arrPlayer[1] = uint8_t(passer);
    r.arrPlayer[2] = uint8_t(defender);
    r.arrPlayer[3] = kNobody;
    r.iResult = uint8_t(result);
    r.iExtraPlayer = uint8_t(rebounder);
    r.iPlayArg2 = uint8_t(mode);
    r.iAttackSide = uint8_t(side);
    return r;
}

// Each row is read twice because read() writes its findings back into the record. After the first
// pass a missing passer has become the attacker himself, so the second pass meets attacker 2 with
// passer 2 and must still find no assist. The row with 3 as his own passer starts from that state.
TEST(PossessionRulesTest, ReadingARecordChangesItOnceWhateverReadsItAgain) {
    struct Row {
        const char* what;
        Record in;
        int passer;
        bool assist;
        int rebounder;
    };
    // In the quick attacks (kind 1) the rebounder byte gives way to the defender: 2 becomes 8 on a
    // miss, and nobody becomes 9 even on a made shot. A second attack (kind 2) keeps its 2.
    const Row rows[] = {
        {"no passer: the attacker brings it up", record(0, 2, kNobody, 6, 1, 7), 2, false, 7},
        {"an assist", record(0, 2, 0, 6, 1, 7), 0, true, 7},
        {"the attacker named as his own passer", record(0, 3, 3, 6, 0, 7), 3, false, 7},
        {"a quick attack's miss is its defender's rebound", record(1, 1, kNobody, 8, 1, 2), 1, false, 8},
        {"a quick attack names no other rebounder", record(1, 1, 4, 9, 0, kNobody), 4, true, 9},
        {"a second attack keeps its rebounder", record(2, 1, kNobody, 8, 1, 2), 1, false, 2},
    };
    const PossessionRules rules;
    for (const Row& row : rows) {
        Record r = row.in;
        const PossessionRules::Possession first = rules.read(r);
        const PossessionRules::Possession again = rules.read(r);
        for (const PossessionRules::Possession& p : {first, again}) {
            EXPECT_EQ(p.passer, row.passer) << row.what;
            EXPECT_EQ(p.assist, row.assist) << row.what;
            EXPECT_EQ(p.rebounder, row.rebounder) << row.what;
        }
        EXPECT_EQ(int(r.arrPlayer[1]), row.passer) << row.what << ": the record itself reads so for the players";
        EXPECT_EQ(int(r.iExtraPlayer), row.rebounder) << row.what;
        // The assist is written back as well, as 1 or 0, and has to survive the second read
        // unchanged.
        EXPECT_EQ(int(r.iClientFlag), row.assist ? 1 : 0) << row.what;
    }
}

// Counts above the limit are cut down, not refused: a limit of 3 leaves 3 and 2 as they are, a
// limit of 1 turns both into 1.
TEST(PossessionRulesTest, SubstitutionListsAreHeldToTheCourtsMost) {
    const struct {
        PossessionRules rules;
        int kept;
    } rows[] = {{PossessionRules(5), 3}, {PossessionRules(3, 1), 1}};
    for (const auto& row : rows) {
        // teamSize() doubles as the index of the first defender, so the record fits either size of
        // court.
        Record r = record(0, 0, kNobody, row.rules.teamSize(), 0, kNobody);
        r.iAwayTurnNum = 3;
        r.iHomeTurnNum = 2;
        row.rules.read(r);
        EXPECT_EQ(int(r.iAwayTurnNum), row.kept);
        EXPECT_EQ(int(r.iHomeTurnNum), std::min(2, row.kept));
    }
}

// A playable record needs an attacker below the team size, a defender from there up to twice the
// size less one, a rebounder within the court or nobody, and a side of 0 or 1. A missing passer
// does no harm, since read() puts the attacker there. With three a side the last defender is 5, so
// a 6 fails as defender and as rebounder.
TEST(PossessionRulesTest, ACourtIndexesOnlyThePlayersItHas) {
    const struct {
        int team;
        Record r;
        bool playable;
    } rows[] = {
        {5, record(0, 4, kNobody, 9, 1, 9), true},
        {5, record(0, 4, 3, 5, 1, kNobody), true},
        {5, record(0, kNobody, kNobody, kNobody, 0, kNobody), false},  // nobody on court
        {5, record(0, 5, kNobody, 9, 0, 0), false},                    // an attacker among the defenders
        {5, record(0, 0, kNobody, 4, 0, 0), false},                    // a defender among the attackers
        {5, record(0, 0, kNobody, 5, 1, 10), false},                   // a rebounder off court
        {5, record(0, 0, kNobody, 5, 0, 0, 5, 2), false},              // no such side
        {3, record(0, 2, kNobody, 5, 1, 5), true},
        {3, record(0, 3, kNobody, 5, 1, 5), false},
        {3, record(0, 0, kNobody, 6, 1, 5), false},
        {3, record(0, 0, kNobody, 3, 1, 6), false},
    };
    for (const auto& row : rows) {
        Record r = row.r;
        EXPECT_EQ(PossessionRules(row.team).read(r).playable, row.playable)
            << row.team << " a side, players " << int(row.r.arrPlayer[0]) << "/" << int(row.r.arrPlayer[2]);
    }
}

// A made shot (result 0) brings 3 with mode 29 and 2 with the other modes tried, in each kind of
// attack. Results 1 to 4 bring nothing.
TEST(PossessionRulesTest, PointsByKindOfShot) {
    const struct {
        Record r;
        int points;
    } rows[] = {
        {record(0, 0, kNobody, 5, 0, kNobody, 29), 3}, {record(0, 0, kNobody, 5, 0, kNobody, 28), 2},
        {record(1, 0, kNobody, 5, 0, kNobody, 20), 2}, {record(2, 0, kNobody, 5, 0, kNobody, 29), 3},
        {record(0, 0, kNobody, 5, 1, 5, 29), 0},       {record(0, 0, kNobody, 5, 2, kNobody, 29), 0},
        {record(0, 0, kNobody, 5, 3, kNobody, 0), 0},  {record(0, 0, kNobody, 5, 4, kNobody, 0), 0},
        {record(0, kNobody, kNobody, 5, 0, kNobody, 29), 0},  // made by nobody the box score could credit
    };
    for (const auto& row : rows) {
        Record r = row.r;
        EXPECT_EQ(PossessionRules::points(PossessionRules().read(r)), row.points)
            << "result " << int(row.r.iResult) << " mode " << int(row.r.iPlayArg2);
    }
}

// Who attacks next and who has the ball, from a court where side 1 attacks
// and position 3 (index 2) holds the ball.
TEST(PossessionRulesTest, TheRecordDecidesWhoGoesOn) {
    struct Row {
        const char* what;
        int team;
        Record r;
        // Side and holder are the court's after close(). The holder counts within the team that
        // attacks next, so a rebound by defender 7 gives 7 - 5 = 2.
        int side;
        int holder;
        bool inbound;
    };
    // The texts count players from 1, the records from 0. A stolen pass goes to the opponent with
    // the receiver's own number: result 3 uses the passer (1), result 4 the attacker (4). When
    // nobody can be named, the ball still changes sides and position 0 holds it.
    const Row rows[] = {
        {"made: the others throw in", 5, record(0, 1, kNobody, 6, 0, kNobody), 0, 0, true},
        {"offensive rebound by 4", 5, record(0, 1, kNobody, 6, 1, 3), 1, 3, false},
        {"defensive rebound by 8", 5, record(0, 1, kNobody, 6, 1, 7), 0, 2, false},
        {"a miss nobody rebounds", 5, record(0, 1, kNobody, 6, 1, kNobody), 0, 0, false},
        {"blocked by 9", 5, record(0, 1, kNobody, 8, 2, kNobody), 0, 3, false},
        {"the pass to passer 2 stolen", 5, record(0, 4, 1, 6, 3, kNobody), 0, 1, false},
        {"the pass to attacker 5 stolen", 5, record(0, 4, 1, 6, 4, kNobody), 0, 4, false},
        {"a result the court does not know", 5, record(0, 4, 1, 6, 9, kNobody), 0, 0, false},
        {"a quick attack's miss, whatever its rebounder byte", 5, record(1, 1, kNobody, 9, 1, 0), 0, 4, false},
        {"half court: offensive rebound by 2", 3, record(0, 0, kNobody, 3, 1, 1), 1, 1, false},
        {"half court: defensive rebound by 6", 3, record(0, 0, kNobody, 3, 1, 5), 0, 2, false},
        {"half court: blocked by 5", 3, record(0, 0, kNobody, 4, 2, kNobody), 0, 1, false},
        {"half court: the pass to attacker 3 stolen", 3, record(0, 2, 0, 4, 4, kNobody), 0, 2, false},
    };
    for (const Row& row : rows) {
        const PossessionRules rules(row.team);
        Record r = row.r;
        const PossessionRules::Possession p = rules.read(r);
        PossessionRules::Court court;
        court.attackSide = 1;
        court.ballHolder = 2;
        // With started set, open() keeps side 1, so a change of side seen below comes from
        // close().
        court.started = true;
        rules.open(court, p);
        rules.close(court, p);
        EXPECT_EQ(court.attackSide, row.side) << row.what;
        EXPECT_EQ(court.ballHolder, row.holder) << row.what;
        EXPECT_EQ(court.inbound, row.inbound) << row.what;
        EXPECT_TRUE(court.started) << row.what;
    }
}

// The record says side 0 and the court side 1. Before the start the record wins; once started, the
// court's side stands, because the possession before has already decided who attacks.
TEST(PossessionRulesTest, OnlyAQuartersFirstPossessionTakesItsSideFromTheRecord) {
    const PossessionRules rules;
    Record r = record(0, 0, kNobody, 5, 1, 5, 5, 0);
    const PossessionRules::Possession p = rules.read(r);
    PossessionRules::Court opening;
    opening.attackSide = 1;
    rules.open(opening, p);
    EXPECT_EQ(opening.attackSide, 0);
    PossessionRules::Court later;
    later.attackSide = 1;
    later.started = true;
    later.ballHolder = 7;  // out of range: the first position has it
    rules.open(later, p);
    EXPECT_EQ(later.attackSide, 1);
    EXPECT_EQ(later.ballHolder, 0);
}

// A hand-written report: the score of each step is the report's own, added
// up by hand.
TEST(PossessionRulesTest, AWalkScoresTheReportQuarterByQuarter) {
    // Unlike record() above, possession() counts players from 1 and takes 0 for nobody.
    auto report = replaytest::report(43001, 10,
                                     {{possession(1, 0, 6, 0, 0, 29, 1),     // first team: 3
                                       possession(2, 0, 7, 1, 8, 5, 0),      // second misses, 8 rebounds
                                       possession(3, 1, 8, 0, 0, 10, 1)},    // first team: 2
                                      {},                                    // an empty quarter
                                      {possession(1, 0, 6, 0, 0, 5, 0, 1)},  // second team, a quick attack: 2
                                      {possession(0, 0, 0, 0, 0, 29, 1)}});  // nobody on court: nothing
    ASSERT_NE(report, nullptr);
    std::vector<std::string> seen;
    // A step shows the court as the possession opens but the score with its points already added:
    // 0.0 has side 1 throwing in and reads 3:0. The miss in 0.1 is rebounded by the other side, so
    // 0.2 opens on side 1 without a throw-in.
    const int final = PossessionRules::forReport(*report).walk(*report, [&](const PossessionRules::Step& s) {
        seen.push_back(std::to_string(s.quarter) + "." + std::to_string(s.index) + " side " +
                       std::to_string(s.court.attackSide) + (s.court.inbound ? " in " : " on ") +
                       std::to_string(s.firstScore) + ":" + std::to_string(s.secondScore));
    });
    // Both totals are packed into one number, the first team's times 10000 plus the second's: 3 +
    // 2 = 5 and 2 give 50002.
    EXPECT_EQ(final, 5 * 10000 + 2);
    // The empty quarter yields no step but keeps its number, so 0.2 is followed by 2.0. The
    // possession with nobody on court is still a step, with the score unchanged.
    const std::vector<std::string> expected = {"0.0 side 1 in 3:0", "0.1 side 0 in 3:0", "0.2 side 1 on 5:0",
                                               "2.0 side 0 in 5:2", "3.0 side 1 in 5:2"};
    EXPECT_EQ(seen, expected);
}

// Six players make three a side with one substitution, ten make five a side with three.
TEST(PossessionRulesTest, TheCourtFollowsTheReportsSize) {
    auto three = replaytest::report(41003, 6, {});
    auto five = replaytest::report(43001, 10, {});
    ASSERT_NE(three, nullptr);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(PossessionRules::forReport(*three).teamSize(), 3);
    EXPECT_EQ(PossessionRules::forReport(*three).turnMax(), 1);
    EXPECT_EQ(PossessionRules::forReport(*five).teamSize(), 5);
    EXPECT_EQ(PossessionRules::forReport(*five).turnMax(), 3);
}

}  // namespace
