// The league, the daily dungeon and the ranked ladder as their screens ask:
// the answers, the refusals and what the server keeps of them.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Drives a real server over its game port, one request per exchange, and compares both the reply
// and the club state the server holds afterwards. Each test describes its club in scenario lines
// and calls start(), which must come first because it creates the server and the login key that
// ask() puts into each request. Refusals are read as a single result byte, while full answers are
// decoded into their records. The last test starts a second server on the same snapshot file to
// see what survives.
const std::string kFiveCards = "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n";

// Puts the given lines after a fixed server, account and club, so role, card and league lines
// apply to club 5001. A parse error is recorded with EXPECT because a function that returns a
// value cannot use ASSERT.
Scenario worldWith(const std::string& club) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n" + club,
                                scenario, error))
        << error;
    return scenario;
}

// Shared by the tests below. The table tests call start() once per row, so no row sees what an
// earlier one changed.
class StandInModesTest : public ::testing::Test {
protected:
    // A failed ASSERT in here leaves this helper but not the calling test. On a repeated call the
    // new server is built before the old one is destroyed, which matters when both use one
    // snapshot path.
    void start(const std::string& club, const std::string& snapshot = "") {
        StandInServer::Options options;
        options.snapshotPath = snapshot;
        server = std::make_unique<StandInServer>(worldWith(club), options);
        ASSERT_TRUE(server->listening()) << server->startError();
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // Sends the id, the login key and then whatever the callback appends, and returns the raw
    // reply so that callers can check its size as well.
    Bytes ask(int id, const std::function<void(FrameBuilder&)>& payload = nullptr) {
        FrameBuilder request{uint16_t(id)};
        request.fixed(key);
        if (payload) payload(request);
        return exchange(server->gamePort(), request.frame());
    }
    // Byte 4 is the first one after the four-byte frame header. A reply too short to hold it gives
    // -1, which no expected result equals.
    int resultOf(int id, const std::function<void(FrameBuilder&)>& payload = nullptr) {
        const Bytes reply = ask(id, payload);
        return reply.size() >= 5 ? reply[4] : -1;
    }
    // Returns a copy, so a state taken before a request can be compared with one taken after it.
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInModesTest, LeagueSignUpAnswersByTheClubAndTheSeason) {
    struct Row {
        const char* name;
        std::string club;
        unsigned season;
        int result;
    };
    const std::string level25 = "role 25 31000 50 100 100 14\n";
    // With season 2 being played, signing up for 3 succeeds and for 2 answers 3. The "already
    // signed" row differs from the last one in the fourth league field, and "grouping" has 2 in
    // the second. A club without a league line signs up for season 1.
    const Row rows[] = {
        {"below level 25", "role 24 0 50 100 100 14\n" + kFiveCards, 1, 1},
        {"already signed", level25 + kFiveCards + "league 2 3 1 1 1 3 0 0\n", 3, 2},
        {"the first season's sign-up", level25 + kFiveCards, 1, 0},
        {"a season not open", level25 + kFiveCards + "league 2 3 1 0 1 3 0 0\n", 2, 3},
        {"grouping", level25 + kFiveCards + "league 2 2 1 0 1 0 0 0\n", 3, 3},
        {"a short line-up", level25 + "card 101 3\n", 1, 4},
        {"the next season while playing", level25 + kFiveCards + "league 2 3 1 0 1 3 0 0\n", 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.club);
        const auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(ask(44001, [&](FrameBuilder& b) { b.u16(row.season); }), 44001);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->ival, row.result);
        // Result 2 expects the flag as well, because that club was signed up before it asked. The
        // other refusals must leave it at 0.
        EXPECT_EQ(club().league.signedUp, row.result == 0 || row.result == 2 ? 1 : 0);
    }
}

TEST_F(StandInModesTest, TheRewardAndTheExchangeMoveThePrestige) {
    start("league 3 3 1 0 2 5 120 1\n" + kFiveCards);
    // This reply supplies the reward id and the last match id used further down.
    const auto state = decoded<MSG_LEGGAME_RESPONSE>(ask(44000), 44000);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->iSeason, 3);
    EXPECT_EQ(state->bRound, 5);
    EXPECT_EQ(state->bHasLast, 1);
    EXPECT_EQ(state->iPrestige, 120u);
    ASSERT_EQ(state->bReward, 1);

    auto reward = [&](uint32_t id) {
        return decoded<MSG_RESULTVALUE_RESPONSE>(ask(44002, [&](FrameBuilder& b) { b.u32(id); }), 44002);
    };
    // The wrong id goes first to show that a refusal does not use up the reward, which the right
    // id still collects.
    EXPECT_EQ(reward(state->iRewardId + 1)->result, 1);
    const auto claimed = reward(state->iRewardId);
    EXPECT_EQ(claimed->result, 0);
    // The club starts with 120 prestige, so the reward adds 200.
    EXPECT_EQ(claimed->value, 320u);
    EXPECT_EQ(reward(state->iRewardId)->result, 2);

    struct Row {
        const char* name;
        unsigned index, count;
        int result;
        size_t bytes;
        uint32_t prestige, drinks;
    };
    // The rows share one club and run in order. Six drinks take 320 down to 20, so one costs 50
    // and seven would need 350. The purchase stands last because the refusals expect the full 320.
    const Row rows[] = {
        {"index 0", 0, 1, 2, 9, 320, 0},
        {"past the list", 5, 1, 2, 9, 320, 0},
        {"no pieces", 1, 0, 2, 9, 320, 0},
        {"too dear", 1, 7, 1, 5, 320, 0},
        {"six energy drinks", 1, 6, 0, 9, 20, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes reply = ask(44007, [&](FrameBuilder& b) { b.u16(row.index).u8(row.count); });
        // The sizes tell two reply forms apart: being too dear answers with the header and result
        // alone, the others with four more bytes.
        ASSERT_EQ(reply.size(), row.bytes);
        EXPECT_EQ(reply[4], row.result);
        EXPECT_EQ(club().league.prestige, row.prestige);
        // The count is asked first because at() throws when the club holds none of the item.
        EXPECT_EQ(club().items.count(10144) ? club().items.at(10144) : 0u, row.drinks);
    }
    // A match of the season played so far has its report; one to come has none.
    const Bytes played = ask(44006, [&](FrameBuilder& b) { b.u32(state->iLastMatchId); });
    EXPECT_GT(played.size(), 5u);
    EXPECT_NE(decoded<MSG_GAMEINFO_RESPONSE_LIST>(played, 44006), nullptr);
    // The id after the last match gets a bare five-byte refusal, not an empty report.
    EXPECT_EQ(ask(44006, [&](FrameBuilder& b) { b.u32(state->iLastMatchId + 1); }).size(), 5u);
    const auto history = decoded<MSG_LEGHIS_LIST>(ask(44005), 44005);
    ASSERT_NE(history, nullptr);
    // One score for each of the five rounds given in the league line.
    EXPECT_EQ(history->arrScore.size(), 5u);
    EXPECT_NE(decoded<MSG_LEGRANK_LIST>(ask(44003), 44003), nullptr);
    EXPECT_NE(decoded<MSG_LEGRESULT_INFO>(ask(44004), 44004), nullptr);
}

TEST_F(StandInModesTest, DungeonChallengesAreRefusedOrPlayed) {
    struct Row {
        const char* name;
        std::string club;
        unsigned level;
        int result;  // -1: a report
    };
    // The list has four levels, so 5 is the first invalid one. Each refused row breaks one
    // condition; the last row meets them all.
    const Row rows[] = {
        {"no such level", "role 20 0 100 100 100 14\n" + kFiveCards, 5, 1},
        {"short of energy", "role 20 0 11 100 100 14\n" + kFiveCards, 4, 2},
        {"a short line-up", "role 20 0 100 100 100 14\ncard 101 3\n", 1, 5},
        {"played", "role 20 0 100 100 100 14\n" + kFiveCards, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.club);
        const auto levels = decoded<MSG_DUNGEON_RESPONSE>(ask(45000), 45000);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->arrItem.size(), 4u);
        EXPECT_EQ(levels->arrItem[0].bRemain, 5);
        const Bytes reply = ask(45001, [&](FrameBuilder& b) { b.u8(row.level); });
        if (row.result >= 0) {
            ASSERT_EQ(reply.size(), 5u);
            EXPECT_EQ(reply[4], row.result);
            continue;
        }
        const auto match = decoded<MSG_DUNGEON_GAME_RESPONSE>(reply, 45001);
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->iDungeonValue1, 1);
        const StandInServer::ClubState after = club();
        // The test does not fix who wins, so it reads the outcome from the win counter and expects
        // drop, energy and item to agree. Level 1 is counted at index 0.
        const bool won = after.dungeonWins[0] == 1;
        EXPECT_EQ(match->arrDrop.size(), won ? 1u : 0u);
        // A win on level 1 costs 6 energy, 100 down to 94.
        EXPECT_EQ(int(after.club.role.energy), won ? 94 : 100) << "only a win costs energy";
        EXPECT_EQ(after.items.count(10101), won ? 1u : 0u);
    }
}

TEST_F(StandInModesTest, TheLadderCoolsClaimsAndChangesRanks) {
    start("role 20 0 100 100 100 14\n" + kFiveCards);
    const auto ladder = decoded<MSG_PVP_LIST>(ask(43000), 43000);
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(ladder->arrItem.size(), 4u);
    EXPECT_EQ(ladder->arrItem[0].iClubId, 5001u);
    const uint32_t own = ladder->arrItem[0].iRank;
    const uint32_t box = ladder->arrItem[0].iBoxId;

    // Both refused claims come before the valid one, so they also show that a wrong rank or box
    // leaves the box in place.
    EXPECT_EQ(resultOf(43002, [&](FrameBuilder& b) { b.u32(own + 1).u32(box); }), 4) << "not the own rank";
    EXPECT_EQ(resultOf(43002, [&](FrameBuilder& b) { b.u32(own).u32(box + 1); }), 3) << "not the own box";
    EXPECT_EQ(resultOf(43002, [&](FrameBuilder& b) { b.u32(own).u32(box); }), 0);
    // The box is stored as an item numbered 10100 plus its id; box 1 would be item 10101.
    EXPECT_EQ(club().items.at(10100 + box), 1u);
    EXPECT_EQ(resultOf(43002, [&](FrameBuilder& b) { b.u32(own).u32(box); }), 3) << "the box is gone";

    // Neither refusal may count as a challenge, since the loop below expects the counter to start
    // at 1.
    EXPECT_EQ(resultOf(43001, [&](FrameBuilder& b) { b.u32(own); }), 2) << "no rival there";
    EXPECT_EQ(resultOf(43001, [&](FrameBuilder& b) { b.u32(own - 4); }), 2) << "too far up";
    // Five challenges cool nothing; the sixth cools for two minutes.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Read again on each pass because a challenge can change the rank; the rival is the place
        // directly above.
        const uint32_t rank = club().ladderRank;
        const Bytes reply = ask(43001, [&](FrameBuilder& b) { b.u32(rank - 1); });
        ASSERT_NE(decoded<MSG_GAMEINFO_RESPONSE_LIST>(reply, 43001), nullptr);
        EXPECT_EQ(club().ladderChallenges, i);
    }
    EXPECT_EQ(resultOf(43001, [&](FrameBuilder& b) { b.u32(club().ladderRank - 1); }), 1);
    // Allows one second to pass between the server setting its 120-second end and this reading of
    // the clock.
    EXPECT_GE(club().ladderCooldownEnd, uint32_t(std::time(nullptr)) + 119);
    const auto history = decoded<MSG_PVP_HISTORY_LIST>(ask(43003), 43003);
    ASSERT_NE(history, nullptr);
    // The refused seventh request leaves no record.
    ASSERT_EQ(history->arrItem.size(), 6u);
    EXPECT_NE(decoded<MSG_GAMEINFO_RESPONSE_LIST>(ask(43004, [&](FrameBuilder& b) { b.u32(history->arrItem[0].iRecordId); }), 43004),
              nullptr);
    EXPECT_EQ(ask(43004, [&](FrameBuilder& b) { b.u32(999); }).size(), 5u);

    // The role record carries the ladder's counts and the dungeon's day.
    const auto role = decoded<MSG_ROLEINFO_RESPONSE>(ask(11000), 11000);
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->iRoleValue7, 6);
    EXPECT_GE(role->iRoleValue8, 119);
    EXPECT_EQ(role->iRoleValue9, 9);
    // Whole days since 1970, cut to 16 bits.
    EXPECT_EQ(role->iDungeonDay, uint16_t(std::time(nullptr) / 86400));
}

// One level too low still gets a well-formed list without rows, not a refusal.
TEST_F(StandInModesTest, BelowLevel20TheLadderIsEmpty) {
    start("role 19 0 100 100 100 14\n" + kFiveCards);
    const auto ladder = decoded<MSG_PVP_LIST>(ask(43000), 43000);
    ASSERT_NE(ladder, nullptr);
    EXPECT_TRUE(ladder->arrItem.empty());
}

// Each request moves the guide on and answers with the new step, so the last answer equals the
// stored value.
TEST_F(StandInModesTest, TheGuideAdvancesAStepAtATime) {
    start("role 20 0 100 100 100 6\n" + kFiveCards);
    EXPECT_EQ(resultOf(12006), 8);
    EXPECT_EQ(resultOf(12006), 9);
    EXPECT_EQ(club().club.role.guide, 9);
}

TEST_F(StandInModesTest, TheSnapshotKeepsTheModes) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    start("role 25 31000 100 100 100 14\n" + kFiveCards + "league 2 3 1 0 3 4 70 1\n", path);
    ASSERT_EQ(resultOf(44001, [](FrameBuilder& b) { b.u16(3); }), 0);
    // The ladder is opened before its rank is read for the challenge below.
    ask(43000);
    ASSERT_NE(decoded<MSG_GAMEINFO_RESPONSE_LIST>(ask(43001, [&](FrameBuilder& b) { b.u32(club().ladderRank - 1); }), 43001),
              nullptr);
    const StandInServer::ClubState before = club();
    // The first server must be gone before the second opens the same snapshot, which start() alone
    // would not ensure.
    server.reset();
    // This scenario has another level and no cards or league, so the values below can come from
    // the snapshot alone.
    start("role 1 0 1 1 1 6\n", path);
    const StandInServer::ClubState after = club();
    // Signing up for season 3 set the flag but did not move the season, which stays 2.
    EXPECT_EQ(after.league.season, 2);
    EXPECT_EQ(after.league.signedUp, 1);
    EXPECT_EQ(after.league.tier, 3);
    EXPECT_EQ(after.league.prestige, 70u);
    EXPECT_EQ(after.leagueSignTime, before.leagueSignTime);
    EXPECT_EQ(after.ladderRank, before.ladderRank);
    EXPECT_EQ(after.ladderChallenges, 1);
    EXPECT_EQ(after.ladderCooldownEnd, before.ladderCooldownEnd);
    EXPECT_EQ(after.modesDay, before.modesDay);
}

}  // namespace
