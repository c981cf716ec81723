// The matches the stand-in plays are ones the replay can play as they
// stand: each possession's kind, players and result fit the flow of the
// match scene, and with the sample data's tactic scripts every possession
// of a challenge match plays to its end without the scene stepping in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameBuilder.h"
#include "HostRunner.h"
#include "LogCapture.h"
#include "MatchSimulation.h"
#include "Scenario.h"
#include "Singletons.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/MatchRecords.h"

namespace {

using namespace standin_test;

// Judges simulated matches in two ways. The first test encodes a match, decodes it again and walks
// its possessions while tracking who should have the ball, so each record is checked against the
// one before it. The second fetches whole reports from a running server, saves the raw frames and
// runs them through the replay host. It then compares the printed score with the points summed
// from the same report.
constexpr uint8_t kNobody = MSG_GAMEINFO_RESPONSE::kNobody;

MatchSimulation::Team team(const std::string& name, uint16_t tactic, int cards, int shooting) {
    MatchSimulation::Team t;
    t.name = name;
    t.attackTactic = tactic;
    t.shooting = shooting;
    for (int i = 1; i <= cards; ++i) t.cards.push_back({uint32_t(i), uint16_t(100 + i), 1});
    return t;
}

// The match writes its own part of the record; the five zero numbers and the empty text complete
// the layout that the decoder reads.
std::unique_ptr<MSG_GAMEINFO_RESPONSE_LIST> reportOf(const MatchSimulation& match) {
    FrameBuilder frame(41000);
    match.write(frame);
    frame.u32(0).u32(0).u32(0).u32(0).u32(0).text16("");
    return decoded<MSG_GAMEINFO_RESPONSE_LIST>(frame.frame(), 41000);
}

TEST(StandInMatchTest, EachPossessionFitsTheReplaysFlow) {
    // Fixed seeds make a failure repeatable. The rows vary the line-up from five to seven cards
    // and tilt the shooting to either side.
    const struct {
        uint32_t seed;
        int firstCards, secondCards;
        int firstShooting, secondShooting;
    } rows[] = {
        {1, 7, 7, 55, 40}, {2, 5, 7, 30, 30}, {3, 6, 5, 70, 20}, {77, 7, 6, 20, 70}, {4242, 5, 5, 45, 45},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seed);
        const MatchSimulation match(team("甲", 2, row.firstCards, row.firstShooting),
                                    team("乙", 3, row.secondCards, row.secondShooting), row.seed);
        auto report = reportOf(match);
        ASSERT_NE(report, nullptr);
        ASSERT_EQ(report->arrMatter.size(), 4u);
        int kinds[3] = {};
        for (const auto& period : report->arrMatter) {
            // What the scene knows when the next possession starts.
            int side = -1;
            // A period opens like the restart after a score, so its first possession must be a set
            // play and cannot be a second attack.
            bool inbound = true, rebound = false;
            uint8_t holder = 0;
            for (const auto& p : period.arrGameInfo) {
                SCOPED_TRACE(testing::Message() << "kind " << int(p.iPlayType) << " result " << int(p.iResult));
                // Stops the test instead of noting a failure, because the kind indexes the three
                // counters on the next line.
                ASSERT_LE(p.iPlayType, 2);
                ++kinds[p.iPlayType];
                // The scene reads the side at a period's start, then keeps it itself.
                if (side >= 0) {
                    EXPECT_EQ(p.iAttackSide, side);
                }
                side = p.iAttackSide;
                EXPECT_EQ(p.iPlayType == MatchSimulation::kSecondAttack, rebound);
                if (inbound) {
                    EXPECT_EQ(p.iPlayType, MatchSimulation::kSetPlay);
                }
                // A set play names the attacking team's tactic: its script file.
                EXPECT_EQ(p.iPlayArg1, p.iPlayType == MatchSimulation::kSetPlay ? (side == 1 ? 2 : 3) : 0);
                // Slots 0 to 4 belong to the attacking side and 5 to 9 to the defending side,
                // whichever team attacks.
                const uint8_t A = p.arrPlayer[0], P = p.arrPlayer[1], D = p.arrPlayer[2], H = p.arrPlayer[3];
                EXPECT_LT(A, 5);
                EXPECT_TRUE(P == kNobody || (P < 5 && P != A));
                EXPECT_TRUE(D >= 5 && D < 10);
                EXPECT_TRUE(H == kNobody || (H >= 5 && H < 10 && H != D));
                if (p.iPlayType == MatchSimulation::kSecondAttack) {
                    EXPECT_EQ(A, holder);  // the rebounder goes up again
                    EXPECT_EQ(P, kNobody);
                }
                // Only a set play passes; the pass to the attacker needs an assist.
                if (p.iResult >= 3) {
                    EXPECT_EQ(p.iPlayType, MatchSimulation::kSetPlay);
                }
                if (p.iResult == 4) {
                    EXPECT_NE(P, kNobody);
                }
                // The blocker keeps the ball, and a quick attack's miss falls to its defender.
                if (p.iResult == 2 || (p.iResult == 1 && p.iPlayType == MatchSimulation::kQuickAttack)) {
                    EXPECT_EQ(p.iExtraPlayer, D);
                }
                // After a miss with extra player 3, the attackers keep the ball and player 3 must
                // open a second attack. With extra player 7 the ball changes sides.
                rebound = p.iResult == 1 && p.iExtraPlayer < 5;
                inbound = p.iResult == 0;
                holder = p.iExtraPlayer;
                // Flips 0 and 1. The -1 of a period's start never gets here, since side was taken
                // from the record above.
                if (!rebound) side ^= 1;
            }
        }
        // Both groups must occur, or the checks on them would pass without having tested anything.
        EXPECT_GT(kinds[0], 0);
        EXPECT_GT(kinds[1] + kinds[2], 0);
    }
}

// A file that cannot be opened gives an empty string, so the caller's check for emptiness also
// catches a missing file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StandInMatchTest, AChallengeMatchPlaysToItsResultWithTheSampleTactics) {
    testutil::TempDir data;
    const std::string script = std::string(TEST_DATA_DIR) + "/../../scripts/make-sample-data.sh";
    // Everything below reads the generated files, so a script that exits with an error ends the
    // test here.
    ASSERT_EQ(std::system(("bash '" + script + "' '" + data.path() + "sample' >/dev/null").c_str()), 0);
    for (const char* file : {"Tactics1.plist", "Tactics2.plist", "Tactics3.plist", "Tactics4.plist",
                             "TacticsQuick1.plist", "Achievement.plist", "PlayerModel.plist"}) {
        EXPECT_FALSE(readAll(data.path() + "sample/" + file).empty()) << file;
    }

    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 3 500 120 100 1000 9\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\ncard 351 1\ncard 352 1\n"
                                "stars 3 3 3 0\n",
                                scenario, error))
        << error;
    StandInServer server(std::move(scenario));
    const std::string key = loginSeeded(server);
    ASSERT_EQ(key.size(), 32u);
    // Clubs 1-4 play each of the computer clubs' tactics against the club's own.
    for (uint32_t club = 1; club <= 4; ++club) {
        SCOPED_TRACE(club);
        const Bytes frame = exchange(server.gamePort(), FrameBuilder(41000).fixed(key).u32(1000000 + club).frame());
        auto report = decoded<MSG_GAMEINFO_RESPONSE_LIST>(frame, 41000);
        ASSERT_NE(report, nullptr);
        const std::string file = data.path() + "report.bin";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the host opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));

        // The host runs inside this process, so each replay starts from reset singletons and its
        // own empty writable folder.
        testutil::resetSingletons();
        testutil::TempDir writable;
        std::istringstream in;
        std::ostringstream out, err;
        testutil::LogCapture logs;
        ASSERT_EQ(host::runHost({"--replay", file, "--root", data.path() + "sample", "--writable", writable.path()}, in,
                                out, err),
                  0)
            << err.str();
        // Any of these three phrases in the log means that a possession did not play through by
        // itself.
        for (const std::string& line : logs.lines()) {
            EXPECT_EQ(line.find("watchdog"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot be played"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot be read"), std::string::npos) << line;
        }
        int first = 0, second = 0;
        for (const auto& period : report->arrMatter) {
            for (const auto& p : period.arrGameInfo) {
                // A scored possession is worth three when iPlayArg2 is 29 and two otherwise: two
                // plain scores and one with 29 make 7.
                if (p.iResult == 0) (p.iAttackSide == 1 ? first : second) += p.iPlayArg2 == 29 ? 3 : 2;
            }
        }
        // Side 1's points stand next to the away name, so swapped sides fail here even when the
        // totals are right.
        const std::string final = "final      " + report->sAwayName + " " + std::to_string(first) + " : " +
                                  std::to_string(second) + " " + report->sHomeName;
        EXPECT_NE(out.str().find(final), std::string::npos)
            << out.str();
    }
    // Leaves no state of the last replay to tests that run later in the same process.
    testutil::resetSingletons();
}

}  // namespace
