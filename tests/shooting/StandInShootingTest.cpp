// The stand-in server's shooting training: ten tries a day, a table per
// game, the coins of the baskets a report names, and auto-training.
#include <gtest/gtest.h>

#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// `extra` is appended after the last card line, so it needs no leading newline, but its own lines
// must be closed by one. The tests count on the ids 100001 and 5001 and on the 1000 coins of the
// role line.
std::unique_ptr<StandInServer> serverWith(const std::string& extra = "") {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 3 500 12 60 1000 9\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n" +
                                    extra,
                                scenario, error))
        << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

// Holds a server and the key of a logged-in session. The helpers each make one full exchange with
// the game port, so calling one twice sends two requests.
class StandInShootingTest : public ::testing::Test {
protected:
    void SetUp() override { open(""); }
    // May be called again within a test to start over with another scenario. The login is repeated
    // because the key belongs to the server that gave it.
    void open(const std::string& extra) {
        server = serverWith(extra);
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // In the answer iValue1 is the tries left today and iValue2 the best result in coins.
    std::unique_ptr<MSG_SHOOTINFO_RESPONSE> info() {
        return decoded<MSG_SHOOTINFO_RESPONSE>(exchange(server->gamePort(), keyed(40003, key)), 40003);
    }
    // Spends a try and starts a new game. The bytes stay undecoded because the two answers differ
    // in length: 84 bytes for a table, 5 for a refusal.
    Bytes table() { return exchange(server->gamePort(), keyed(40000, key)); }
    std::unique_ptr<MSG_RECVSINGLE_RESPONSE> result(const Bytes& request) {
        return decoded<MSG_RECVSINGLE_RESPONSE>(exchange(server->gamePort(), request), 40001);
    }
    std::unique_ptr<MSG_INT16_RESPONSE> autoTrain() {
        return decoded<MSG_INT16_RESPONSE>(exchange(server->gamePort(), keyed(40002, key)), 40002);
    }
    // A report: the seconds granted and the (row 0, row 1) targets of each ball.
    Bytes report(const std::vector<std::pair<int, int>>& balls, int count = -1) {
        // After the key come the seconds, the count and three bytes a ball: its index and a target
        // for each row. A `count` of 0 or more replaces the true number, to send a report that
        // contradicts itself.
        FrameBuilder r(40001);
        r.fixed(key).u8(60).u8(unsigned(count < 0 ? int(balls.size()) : count));
        for (size_t i = 0; i < balls.size(); ++i) r.u8(unsigned(i)).u8(unsigned(balls[i].first)).u8(unsigned(balls[i].second));
        return r.frame();
    }
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInShootingTest, TenTriesADayAreSpentByGamesAndAutoTraining) {
    auto first = info();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->iValue1, 10);
    EXPECT_EQ(first->iValue2, 0);
    // Nine games and one auto-training make up the ten tries, which shows that both draw on the
    // same allowance.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(table().size(), 84u);
    auto average = autoTrain();
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->iMoney, StandInServer::kShootAutoCoins);
    EXPECT_EQ(info()->iValue1, 0);
    // Out of tries: the short refusal, and auto-training gives nothing.
    EXPECT_EQ(table(), FrameBuilder(40000).u8(1).frame());
    EXPECT_EQ(autoTrain()->iMoney, 0);
    EXPECT_EQ(club().club.role.coins, 1000 + StandInServer::kShootAutoCoins);
    // shotTries counts the tries spent, so it rises to 10 while iValue1 falls to 0; the two
    // refused requests add nothing.
    EXPECT_EQ(club().shotTries, 10);
}

TEST_F(StandInShootingTest, ATableHoldsCoinsTimeAndGiftsOnly) {
    const Bytes t = table();
    ASSERT_EQ(t.size(), 84u);
    bool time = false, gift = false;
    // Starts at 4 to skip the header. Kinds 1 to 4 are coins, 20 is time, and 24 upwards are
    // gifts.
    for (size_t i = 4; i < t.size(); ++i) {
        const int kind = t[i];
        EXPECT_TRUE((kind >= 1 && kind <= 4) || kind == 20 || kind >= 24) << kind;
        time = time || kind == 20;
        gift = gift || kind >= 24;
    }
    EXPECT_TRUE(time);
    EXPECT_TRUE(gift);
}

// The coins are those of the coin baskets the report names, once per game.
TEST_F(StandInShootingTest, AReportIsPaidTheCoinsOfTheBasketsItNames) {
    const Bytes t = table();
    ASSERT_EQ(t.size(), 84u);
    // Coins by kind, so kind 3 is worth 50; the 0 in front only shifts the index.
    const int values[] = {0, 10, 20, 50, 100};
    int expected = 0;
    std::vector<std::pair<int, int>> balls;
    // Every target once: row 0 in the first byte, row 1 in the second.
    for (int i = 0; i < 40; ++i) {
        // Targets are sent one higher than their index: the first ball sends 1 and 41 for indexes
        // 0 and 40, found in t[4] and t[44].
        balls.push_back({i + 1, 41 + i});
        for (int target : {i, 40 + i}) {
            const int kind = t[4 + size_t(target)];
            if (kind >= 1 && kind <= 4) expected += values[kind];
        }
    }
    balls.push_back({41, 40});  // targets of the wrong row count for nothing
    // The order is part of the test. The first report claims 60 balls but carries 41, and its
    // refusal must leave the game open for the second to be paid; the third comes after that
    // payment.
    const struct {
        const char* what;
        Bytes request;
        int result;
        int coins;
    } rows[] = {
        {"a count the bytes do not hold", report(balls, 60), 1, 0},
        {"the report", report(balls), 0, expected},
        {"the same game again", report(balls), 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto answer = result(row.request);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->iResult, row.result);
        EXPECT_EQ(answer->iMoney, row.coins);
        EXPECT_EQ(answer->sText, row.result == 0 ? "[]" : "");
    }
    EXPECT_EQ(club().club.role.coins, 1000 + expected);
    EXPECT_EQ(info()->iValue2, expected);
}

TEST_F(StandInShootingTest, RefusalsComeInEachRequestsOwnLayout) {
    // A fail line gives a request number and the code to refuse it with, and it works once: the
    // first info() reads 0 tries, the last one 10.
    open("fail 40003 1\nfail 40000 3\nfail 40001 2\nfail 40002 1\n");
    auto tries = info();
    ASSERT_NE(tries, nullptr);
    EXPECT_EQ(tries->iValue1, 0);
    EXPECT_EQ(table(), FrameBuilder(40000).u8(3).frame());
    auto refused = result(report({}));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->iResult, 2);
    EXPECT_EQ(autoTrain()->iMoney, 0);
    // None of them spent a try.
    EXPECT_EQ(info()->iValue1, 10);
}

TEST(StandInShootingSnapshotTest, TodaysTriesAndTheBestSurviveARestart) {
    StandInServer::ClubState club;
    club.club.id = 5001;
    club.shotTries = 4;
    club.shotDay = 20000;
    club.shotBest = 370;
    std::vector<SnapshotFile::Account> accounts = {{100001, 0, {club}}};
    std::vector<SnapshotFile::Account> read;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(SnapshotFile::format(accounts), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].clubs.size(), 1u);
    EXPECT_EQ(read[0].clubs[0].shotTries, 4);
    EXPECT_EQ(read[0].clubs[0].shotDay, 20000u);
    EXPECT_EQ(read[0].clubs[0].shotBest, 370);
    // Past its fields, the line is refused.
    std::string text = SnapshotFile::format(accounts);
    // Only the tries change, from 4 to 400; the rest of the line stays. If format() wrote the line
    // differently, find() would return npos and replace() would throw.
    text.replace(text.find("shooting 4"), 10, "shooting 400");
    EXPECT_FALSE(SnapshotFile::parse(text, read, error));
}

}  // namespace
