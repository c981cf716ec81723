// The stand-in server's training room: today's points and share, runs
// opened and ended, a point a tap up to the day's limit.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"

namespace {

using namespace standin_test;

// Ends in a newline because open() appends it to the base scenario and one case adds a further
// line after it. Its 5001 is the club that open() sets up.
constexpr const char* kCareerPlayer = "career 5001 3002 3 10 0 1 0 [1,1,1,2,1,1,1,1,1,1,1,3,23,] 阿龙\n";

class StandInTrainingTest : public ::testing::Test {
protected:
    // Replaces the server and the session key together, so a second call in one test starts from a
    // club without the earlier points. The key comes from logging in to this server, so ask()
    // works only after open().
    void open(const std::string& extra) {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                    "account player-1 partner-token-1 100001\n"
                                    "club 5001 1 1 老球会\n"
                                    "role 3 500 12 60 1000 9\n"
                                    "card 101 3\n" +
                                        extra,
                                    scenario, error))
            << error;
        server = std::make_unique<StandInServer>(std::move(scenario));
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    Bytes ask(int id, const Bytes& payload = {}) {
        FrameBuilder request{uint16_t(id)};
        request.fixed(key);
        for (uint8_t b : payload) request.u8(b);
        return exchange(server->gamePort(), request.frame());
    }
    Bytes day() { return ask(StandInServer::kTrainingDay); }
    Bytes start() { return ask(StandInServer::kTrainingStart); }
    // The count travels as two bytes, high byte first: 189 goes out as 0, 189 and 65535 as 255,
    // 255. The casts keep the low 16 bits, so 65535 is the largest count a test can send.
    Bytes end(unsigned taps) { return ask(StandInServer::kTrainingEnd, {uint8_t(taps >> 8), uint8_t(taps)}); }
    static Bytes dayFrame(unsigned points, unsigned percent) { return FrameBuilder(55050).u8(points).u8(percent).frame(); }
    static Bytes won(unsigned points) { return FrameBuilder(55049).u8(0).u32(points).frame(); }
    // Uses EXPECT because gtest's ASSERT macros need a void function; if the club is not found,
    // the test goes on with a default state.
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

// Runs add a point a tap to the day until its limit; the share follows.
TEST_F(StandInTrainingTest, RunsAddTheirTapsUpToTheDaysLimit) {
    open(kCareerPlayer);
    EXPECT_EQ(day(), dayFrame(0, 0));
    struct Run {
        unsigned taps;
        Bytes reply;
        unsigned total, percent;
    };
    // The rows run in order on one server, so the totals add up against the limit of 250. 60
    // points are 24%; 249 are 99.6% and show as 99, so the share is rounded down. The 65535 taps
    // then win only the 1 point still free.
    const Run runs[] = {{60, won(60), 60, 24}, {0, won(0), 60, 24}, {189, won(189), 249, 99}, {65535, won(1), 250, 100}};
    for (const Run& r : runs) {
        SCOPED_TRACE(r.taps);
        // Each end uses up its run, so every row has to open a new one first.
        EXPECT_EQ(start(), FrameBuilder(55048).u8(0).frame());
        EXPECT_EQ(end(r.taps), r.reply);
        EXPECT_EQ(day(), dayFrame(r.total, r.percent));
        EXPECT_EQ(club().trainingPoints, r.total);
    }
    // The day is full: no run opens, and an end without one is refused.
    EXPECT_EQ(start(), FrameBuilder(55048).u8(1).frame());
    EXPECT_EQ(end(5), FrameBuilder(55049).u8(2).frame());
    EXPECT_EQ(club().trainingPoints, 250);
}

// What the server refuses: a run without a career player, an end without a
// run (or a second end of one), an end not in its layout, and the
// scenario's own codes.
TEST_F(StandInTrainingTest, RefusalsLeaveTheDayAsItWas) {
    struct Case {
        const char* name;
        std::string extra;
        // Only the last reply is compared; what the earlier requests did shows in the points. In
        // "a second end" the first end earns 5, and the refused one must leave them at 5.
        std::vector<std::pair<int, Bytes>> requests;  // id and payload, in order
        Bytes lastReply;
        unsigned points;
    };
    const Bytes tapsFive = {0, 5};
    const std::vector<Case> cases = {
        {"no career player", "", {{55048, {}}}, FrameBuilder(55048).u8(1).frame(), 0},
        {"an end without a run", kCareerPlayer, {{55049, tapsFive}}, FrameBuilder(55049).u8(2).frame(), 0},
        {"a second end", kCareerPlayer, {{55048, {}}, {55049, tapsFive}, {55049, tapsFive}},
         FrameBuilder(55049).u8(2).frame(), 5},
        {"an end without its count", kCareerPlayer, {{55048, {}}, {55049, {}}}, FrameBuilder(55049).u8(2).frame(), 0},
        {"an end with bytes after its count", kCareerPlayer, {{55048, {}}, {55049, {0, 5, 0}}},
         FrameBuilder(55049).u8(2).frame(), 0},
        {"the scenario's refusal", std::string(kCareerPlayer) + "fail 55049 3\n", {{55048, {}}, {55049, tapsFive}},
         FrameBuilder(55049).u8(3).frame(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.extra);
        Bytes last;
        for (const auto& [id, payload] : c.requests) last = ask(id, payload);
        EXPECT_EQ(last, c.lastReply);
        EXPECT_EQ(club().trainingPoints, c.points);
        // The refusal must also decode as a record for the id it answers, beyond matching byte for
        // byte.
        auto record = decoded<MSG_BASE>(last, int(c.requests.back().first));
        EXPECT_NE(record, nullptr);
    }
}

// The day's points survive a restart; a new day starts from nothing.
TEST_F(StandInTrainingTest, TheDayIsKeptInTheSnapshot) {
    open(kCareerPlayer);
    ASSERT_EQ(start(), FrameBuilder(55048).u8(0).frame());
    ASSERT_EQ(end(40), won(40));
    const StandInServer::ClubState state = club();
    // Days are counted as whole days since the Unix epoch in UTC, so a new one starts at midnight
    // UTC and not at local midnight.
    const uint32_t today = uint32_t(std::time(nullptr)) / 86400;
    EXPECT_EQ(state.trainingDay, today);
    std::vector<SnapshotFile::Account> accounts(1);
    accounts[0].accountId = 100001;
    accounts[0].clubs.push_back(state);
    const std::string text = SnapshotFile::format(accounts);
    // The newlines on both sides tie the match to a whole line, so 40 cannot match the start of
    // 400. Each replacement below brings its own pair, which keeps the neighbouring lines apart.
    const std::string line = "\ntraining " + std::to_string(today) + " 40\n";
    ASSERT_NE(text.find(line), std::string::npos) << text;

    struct Case {
        const char* name;
        std::string line;
        bool loads;
        Bytes day;
    };
    // 40 of 250 points are 16%. The line from yesterday still loads but counts for nothing today,
    // while 251, one past the limit, makes the parse fail instead of being cut to 250.
    const Case cases[] = {
        {"today", line, true, dayFrame(40, 16)},
        {"yesterday", "\ntraining " + std::to_string(today - 1) + " 40\n", true, dayFrame(0, 0)},
        {"past the limit", "\ntraining " + std::to_string(today) + " 251\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string snapshot = text;
        snapshot.replace(snapshot.find(line), line.size(), c.line);
        std::vector<SnapshotFile::Account> read;
        std::string error;
        ASSERT_EQ(SnapshotFile::parse(snapshot, read, error), c.loads) << error;
        // A snapshot that must not load has no club to look at and no server to start.
        if (!c.loads) continue;
        EXPECT_FALSE(read[0].clubs[0].trainingRun);
        testutil::TempDir dir;
        dir.write("snapshot.txt", snapshot);
        Scenario scenario;
        // This scenario says nothing of training, so the 40 points that day() reports can only
        // come from the snapshot.
        ASSERT_TRUE(Scenario::parse("server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n",
                                    scenario, error))
            << error;
        StandInServer::Options options;
        options.snapshotPath = dir.path() + "snapshot.txt";
        server = std::make_unique<StandInServer>(std::move(scenario), options);
        ASSERT_TRUE(server->listening()) << server->startError();
        // The restarted server needs its own login, as day() sends whatever key is stored here.
        key = loginSeeded(*server);
        EXPECT_EQ(day(), c.day);
    }
}

}  // namespace
