// The stand-in's career information: the own career player's record with
// his lineup, league and VIP, and his statistics; nobody for other ids.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/ModeRecords.h"

namespace {

using namespace standin_test;

// The last number on each careercard line is the slot: 1201 is in slot 1, 1203 in slot 4, and 1202
// has 0 and so is in none.
constexpr const char* kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\n"
    "career 5001 3002 4 10 0 1 0 [1,1,1,2,1,1,1,1,1,1,1,3,23,] 阿龙\n"
    "careercard 5001 1201 3 5 1\n"
    "careercard 5001 1202 2 6 0\n"
    "careercard 5001 1203 5 7 4\n";
// From 90000 on, the values follow the reply's order: seconds, hit rate in tenths of a percent,
// five averages, five highs and five totals.
constexpr const char* kStats = "careerstats 5001 2 90000 456 5 123 0 10 999 41 12 3 0 255 1000 0 7 4000000000 1\n";

class StandInCareerInfoTest : public ::testing::Test {
protected:
    // Must run before ask(), which needs both the server and the key. Each call replaces the
    // server and logs in again, so a test can go through several scenarios without state carried
    // over.
    void open(const std::string& extra) {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario));
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    Bytes ask(int id, uint32_t roleId) {
        FrameBuilder request{uint16_t(id)};
        // The key from the login comes first and the role id after it, the same layout the
        // client's own requests have.
        request.fixed(key).u32(roleId);
        return exchange(server->gamePort(), request.frame());
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInCareerInfoTest, TheOwnRecordCarriesHisLineupLeagueAndVip) {
    open(kStats);
    ASSERT_TRUE(server->creditPayment(5001, 100));  // 1120 diamonds: VIP 2
    // The club's state is fetched only to work out the career player's id for the loop below.
    StandInServer::ClubState club;
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    // All three ids mean the same player: 0 for oneself, the club's id, and the id derived for its
    // career player.
    for (uint32_t id : {0u, 5001u, StandInServer::careerPlayerId(club)}) {
        SCOPED_TRACE(id);
        auto info = decoded<MSG_CAREER_ROLEINFO>(ask(55039, id), 55039);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->careerInfo->sName, "阿龙");
        EXPECT_EQ(info->careerInfo->modelId, 3002);
        // The cards in a slot, at their slots.
        ASSERT_EQ(info->cardList->arrCard.size(), 2u);
        EXPECT_EQ(info->cardList->arrCard[0].iCareerUsed, 1);
        EXPECT_EQ(info->cardList->arrCard[1].iCareerUsed, 4);
        EXPECT_EQ(info->cardList->arrCard[1].modelId, 1203);
        EXPECT_EQ(info->iCareerValue3, 2);
        EXPECT_EQ(info->iCareerValue4, 2);
    }
    // Anybody else is nobody.
    auto nobody = decoded<MSG_CAREER_ROLEINFO>(ask(55039, 0x80000001u), 55039);
    ASSERT_NE(nobody, nullptr);
    // An unknown id still gets a full reply that decodes; only the player in it is empty.
    EXPECT_TRUE(nobody->careerInfo->isEmpty());
}

TEST_F(StandInCareerInfoTest, TheStatisticsAreTheScenariosAndTheClockRuns) {
    struct Case {
        const char* name;
        std::string extra;
        uint32_t roleId;
        std::string shownName;
        uint32_t atLeastSeconds;
        uint16_t hitRate;
        uint32_t firstTotal;
    };
    // The name comes from the career line, so it is there even without statistics. Id 42 gets an
    // empty name and zeros although the statistics line is present.
    const Case cases[] = {
        {"with its line", kStats, 0, "阿龙", 90000, 456, 1000},
        {"without one: zeros", "", 0, "阿龙", 0, 0, 0},
        {"another id", kStats, 42, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.extra);
        auto stats = decoded<MSG_CAREER_MATCHCOUNT>(ask(55040, c.roleId), 55040);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->sName, c.shownName);
        EXPECT_GE(stats->iCareerTime, c.atLeastSeconds);
        // The clock runs on the server, so an exact match could fail. A minute's room accepts
        // 90000 to 90059, or 0 to 59 where the time starts from zero.
        EXPECT_LT(stats->iCareerTime, c.atLeastSeconds + 60);
        EXPECT_EQ(stats->iHitRate, c.hitRate);
        EXPECT_EQ(stats->arrTotal[0], c.firstTotal);
    }
}

TEST(StandInCareerStatsLine, FieldsAreChecked) {
    const std::string head = "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n";
    struct Case {
        const char* line;
        bool reads;
    };
    // A full line has 18 values after the club. The hit rate is the third, in tenths, so 1001
    // would be 100.1%. The ninth is the first high, sent as one byte, so 256 does not fit.
    const Case cases[] = {
        {"careerstats 5001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", true},
        {"careerstats 5002 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", false},   // no such club
        {"careerstats 5001 0 0 1001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", false},  // a hit rate past 100%
        {"careerstats 5001 0 0 0 0 0 0 0 0 256 0 0 0 0 0 0 0 0 0", false},   // a high past its byte
        {"careerstats 5001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", false},       // one short
    };
    for (const Case& c : cases) {
        Scenario scenario;
        std::string error;
        // Only acceptance is compared; the error text may change freely.
        EXPECT_EQ(Scenario::parse(head + c.line + "\n", scenario, error), c.reads) << c.line;
    }
}

}  // namespace
