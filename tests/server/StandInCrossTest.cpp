// The cross-server gate: a club of another server on the gate's port and a
// career player's national statistics on the cross port, both without a
// session key.
#include <gtest/gtest.h>

#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/ModeRecords.h"

namespace {

using namespace standin_test;

// The role and card lines follow the remote line and so describe club 7001, not 5001. Both names
// hold a space, so a name runs to the end of its line.
std::unique_ptr<StandInServer> crossServer() {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "remote 7001 8800 远方 球会\n"
                                "role 21 45000 0 0 0 6\n"
                                "card 101 3\ncard 202 2\n"
                                "national 3001 5 456 215 43 61 12 7 38 11 15 4 3 2150 430 610 120 70 詹 某\n",
                                scenario, error))
        << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

TEST(StandInCrossTest, AClubOfAnotherServerIsShownFromTheGate) {
    auto server = crossServer();
    ASSERT_TRUE(server->listening());
    auto club = decoded<MSG_ROLEINFOWITHCARD_RESPONSE>(
        exchange(server->gatePort(), FrameBuilder(46007).u32(7001).frame()), 46007);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->roleInfo->sName, "远方 球会");
    EXPECT_EQ(club->roleInfo->iLevel, 21);
    EXPECT_EQ(club->roleInfo->iRoleValue1, 45000u);
    // The strength comes from the remote line; level and iRoleValue1 come from the role line.
    EXPECT_EQ(club->iClubValue, 8800u);
    ASSERT_EQ(club->cardList->arrCard.size(), 2u);
    EXPECT_EQ(club->cardList->arrCard[1].modelId, 202);
    EXPECT_EQ(club->cardList->arrCard[1].color, 2);
    // The card line gives no position, so the card takes its place in the list, here the second.
    EXPECT_EQ(club->cardList->arrCard[1].bUsed, 2);
    EXPECT_EQ(club->bHasCareer, 0);
}

TEST(StandInCrossTest, NationalStatisticsComeFromTheCrossPort) {
    auto server = crossServer();
    // The ports must differ, or the wrong-port rows of the next test would prove nothing.
    ASSERT_NE(server->crossPort(), server->gatePort());
    auto stats = decoded<MSG_CAREER_MATCHCOUNT>(
        exchange(server->crossPort(), FrameBuilder(46023).u32(3001).frame()), 46023);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->sName, "詹 某");
    EXPECT_EQ(stats->iColor, 5);
    // The national line has no number for this, so it is 0.
    EXPECT_EQ(stats->iCareerTime, 0u);
    EXPECT_EQ(stats->iHitRate, 456);
    // After id, colour and hit rate the line holds five averages, five highs and five totals.
    // Checking the first and last of each group catches a shift by one field: 7 ends the averages
    // and 38 starts the highs.
    EXPECT_EQ(stats->arrAverage[0], 215);
    EXPECT_EQ(stats->arrAverage[4], 7);
    EXPECT_EQ(stats->arrHigh[0], 38);
    EXPECT_EQ(stats->arrHigh[4], 3);
    EXPECT_EQ(stats->arrTotal[0], 2150u);
    EXPECT_EQ(stats->arrTotal[4], 70u);
}

TEST(StandInCrossTest, WhatTheGatesDoNotHoldIsClosedWithoutAnAnswer) {
    auto server = crossServer();
    // A refusal here has no code: the connection closes and exchange returns no bytes. Club 7001
    // and player 3001, which the tests above find, get nothing on the other port, and club 5001
    // gets nothing because it is this server's own.
    const struct {
        const char* what;
        int port;
        Bytes request;
    } rows[] = {
        {"a club no server holds", server->gatePort(), FrameBuilder(46007).u32(7002).frame()},
        {"a club of this server", server->gatePort(), FrameBuilder(46007).u32(5001).frame()},
        {"a cut club request", server->gatePort(), FrameBuilder(46007).u16(1).frame()},
        {"statistics on the gate's port", server->gatePort(), FrameBuilder(46023).u32(3001).frame()},
        {"an unknown player", server->crossPort(), FrameBuilder(46023).u32(3002).frame()},
        {"a cut statistics request", server->crossPort(), FrameBuilder(46023).u8(1).frame()},
        {"a club on the cross port", server->crossPort(), FrameBuilder(46007).u32(7001).frame()},
        {"the server list on the cross port", server->crossPort(), FrameBuilder(60005).u16(1).frame()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(exchange(row.port, row.request).empty());
    }
}

TEST(StandInCrossTest, TheScenarioNamesTheLineOfABadRemoteClubOrPlayer) {
    const struct {
        const char* text;
        const char* line;
    } bad[] = {
        {"remote 7001 x 名\n", "line 1"},                                  // strength not a number
        {"remote 7001 8800\n", "line 1"},                                  // no name
        {"national 1 0 456 1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 名\n", "line 1"},    // colour grades are 1-7
        {"national 1 5 456 1 2 3 4 5 1 2 3 4 5 1 2 3 4 名\n", "line 1"},      // a total short: the name is read as one
        {"national 1 5 456 1 2 3 4 5 1 2 3 4 300 1 2 3 4 5 名\n", "line 1"},  // a high past a byte
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.text);
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(Scenario::parse(row.text, scenario, error));
        EXPECT_NE(error.find(row.line), std::string::npos) << error;
    }
}

}  // namespace
