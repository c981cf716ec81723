// Chest claims, the diamond energy refill and the item list, as the challenge
// map and the refill dialog send them.
#include <gtest/gtest.h>

#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Each word gets a space in front, so the result can directly follow a keyword or another run: two
// times 3 gives " 3 3".
std::string repeated(const std::string& word, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += " " + word;
    return out;
}

// The text goes in after club 5001's cards, so its stars, role and item lines are that club's.
std::unique_ptr<StandInServer> serverWith(const std::string& club) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n" +
                                    club,
                                scenario, error))
        << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

// -1 marks a reply that did not decode, a value no row expects.
int claim(StandInServer& server, const Bytes& request) {
    auto result = decoded<MSG_VALIDATE_RESPONSE>(exchange(server.gamePort(), request), 52001);
    return result ? result->getValidate() : -1;
}

Bytes claimRequest(const std::string& key, unsigned id) {
    return FrameBuilder(52001).fixed(key).u16(id).frame();
}

// The stars line covers 19 + 1 + 40 + 1 = 61 clubs, and the 2 is club 20's, so tier 0 has 30 + 29
// + 30 = 89 of 90 stars.
TEST(StandInChestTest, AChestIsClaimedOnceWhenItsStarsAreWon) {
    // Tier 0: clubs 1-10 at three stars (30), 11-20 one short (29), 21-30 full,
    // so its first segment chest is reached, the second and the full chest not;
    // tier 1 is all three stars; club 61 is the newest open one.
    auto server = serverWith("stars" + repeated("3", 19) + " 2" + repeated("3", 40) + " 0\n"
                             "item 10144 2\n"
                             "fail 52001 7\n");
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    // Asks the server anew at each call, so before and after show the state around the claims.
    const auto chests = [&] {
        return decoded<MSG_ACTIVITY_INFO>(exchange(server->gamePort(), FrameBuilder(52000).fixed(key).u32(0).frame()),
                                          52000);
    };
    auto before = chests();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->arrItem.size(), 8u);
    // Bit d is tier d; tier 0 misses its full chest by one star, so bit 0 is clear.
    EXPECT_EQ(before->arrItem[0].iStatus, 0b10u);    // full chests: tier 1 only
    // Bit 0 is tier 0's clubs 1-10; bit 1, its clubs 11-20, stays clear at 29 stars; bits 2 and 3
    // are tier 1.
    EXPECT_EQ(before->arrItem[7].iStatus, 0b1101u);  // segments 2d + k: tier 0's first, both of tier 1
    EXPECT_EQ(before->arrItem[0].iBeGet, 0u);
    EXPECT_EQ(before->arrItem[7].iBeGet, 0u);

    // The order matters: the fail line refuses one request and claims nothing, so the same chest
    // can be claimed next, and the third try finds it taken. Segment ids run as 111 + 2d + k,
    // which makes 115 the first of tier 2. Code 2 covers both a chest not reached and an id that
    // is no chest.
    const struct {
        const char* what;
        Bytes request;
        int code;
    } rows[] = {
        {"the scenario's refusal", claimRequest(key, 111), 7},
        {"tier 0, clubs 1-10", claimRequest(key, 111), 0},
        {"claimed already", claimRequest(key, 111), 1},
        {"tier 0, clubs 11-20: 29 stars", claimRequest(key, 112), 2},
        {"tier 0's full chest: 89 stars", claimRequest(key, 101), 2},
        {"tier 1's full chest", claimRequest(key, 102), 0},
        {"tier 2, not open", claimRequest(key, 115), 2},
        {"no chest of the map", claimRequest(key, 999), 2},
        {"no id", FrameBuilder(52001).fixed(key).u8(1).frame(), 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(claim(*server, row.request), row.code);
    }

    auto after = chests();
    ASSERT_NE(after, nullptr);
    // Only the two successful claims left a mark: 102 among the full chests, 111 among the
    // segments.
    EXPECT_EQ(after->arrItem[0].iBeGet, 0b10u);
    EXPECT_EQ(after->arrItem[7].iBeGet, 0b1u);
    // The rewards: one energy drink from a segment chest, the full chest's item.
    auto items = decoded<MSG_TOOLINFO_LIST>(
        exchange(server->gamePort(), FrameBuilder(22000).fixed(key).u8(0).frame()), 22000);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->arrTool.size(), 2u);
    EXPECT_EQ(items->arrTool[0].toolId, 10144u);
    // Two held at the start and one from chest 111.
    EXPECT_EQ(items->arrTool[0].toolNum, 3);
    EXPECT_EQ(items->arrTool[1].toolId, 10145u);
    EXPECT_EQ(items->arrTool[1].toolNum, 1);
    // Other kinds of list hold nothing here.
    auto skills = decoded<MSG_TOOLINFO_LIST>(
        exchange(server->gamePort(), FrameBuilder(22000).fixed(key).u8(1).frame()), 22000);
    ASSERT_NE(skills, nullptr);
    EXPECT_TRUE(skills->arrTool.empty());
}

TEST(StandInRefillTest, ARefillCostsFiftyDiamondsPerRefillBoughtTodayAndFillsTheBar) {
    // Energy 12, 60 diamonds.
    auto server = serverWith("role 3 500 12 60 1000 9\nfail 50004 9\n");
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    const auto role = [&] {
        return decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), keyed(11000, key)), 11000);
    };
    // The rows build on each other. The price is 50 times the refills already bought: 0, then 50,
    // which takes 60 diamonds to 10, then 100, which 10 cannot pay. A refusal, the scenario's
    // included, neither costs diamonds nor counts as a refill.
    const struct {
        const char* what;
        bool matchFirst;  // spend 5 energy on a match before the refill
        int result;
        int energy, diamonds, bought;
    } rows[] = {
        {"the scenario's refusal", false, 9, 12, 60, 0},
        {"the first of the day is free", false, 0, 120, 60, 1},
        {"the bar is full", false, 2, 120, 60, 1},
        {"the second costs 50", true, 0, 120, 10, 2},
        {"the third costs 100: 10 held", true, 1, 115, 10, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.matchFirst) {
            // Takes the bar from 120 to 115; without it the refill would be refused as full and
            // the price never tested.
            const Bytes match = exchange(server->gamePort(), FrameBuilder(41000).fixed(key).u32(1000001).frame());
            ASSERT_GT(match.size(), 5u);
        }
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), keyed(50004, key)), 50004);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->ival, row.result);
        EXPECT_EQ(reply->sText, "");
        auto now = role();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->iEnergy, row.energy);
        EXPECT_EQ(now->iDiamond, row.diamonds);
        // iRoleValue6 carries the refills bought today, which set the next price.
        EXPECT_EQ(now->iRoleValue6, row.bought);
    }
}

TEST(StandInRefillTest, EnergyDrinksAreUsedFromThoseHeld) {
    // Energy 110, three drinks and one other item.
    auto server = serverWith("role 3 500 110 60 1000 9\nitem 10144 3\nitem 10145 1\nfail 22002 8\n");
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    const auto use = [&](uint32_t item, unsigned count) {
        return FrameBuilder(22002).fixed(key).u32(item).u16(count).frame();
    };
    // Again in order: only the sixth row succeeds, taking energy from 110 to 120 and the drinks
    // from three to one, so the last row finds the bar full and keeps its drink. A count of 0 and
    // a count above those held share code 4; a frame that ends before the count gets 1.
    const struct {
        const char* what;
        Bytes request;
        uint32_t result;
        int energy;
        unsigned drinks;
    } rows[] = {
        {"the scenario's refusal", use(10144, 1), 8, 110, 3},
        // The rename card is spent by the rename, not used.
        {"an item that is no drink", use(10145, 1), 2, 110, 3},
        {"none", use(10144, 0), 4, 110, 3},
        {"more than held", use(10144, 4), 4, 110, 3},
        {"a cut request", FrameBuilder(22002).fixed(key).u32(10144).frame(), 1, 110, 3},
        {"two drinks, five points each", use(10144, 2), 0, 120, 1},
        {"the bar is full", use(10144, 1), 5, 120, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto reply = decoded<MSG_USETOOLVALIDATE_RESPONSE>(exchange(server->gamePort(), row.request), 22002);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->iResult, row.result);
        EXPECT_EQ(reply->sText, "");
        // Energy and bag are read back after each row, so a refusal that still changed something
        // shows at the row that caused it.
        auto role = decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), keyed(11000, key)), 11000);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->iEnergy, row.energy);
        auto items = decoded<MSG_TOOLINFO_LIST>(
            exchange(server->gamePort(), FrameBuilder(22000).fixed(key).u8(0).frame()), 22000);
        ASSERT_NE(items, nullptr);
        ASSERT_FALSE(items->arrTool.empty());
        // The drinks stay first in the list, ahead of 10145, because at least one is left after
        // every row.
        EXPECT_EQ(items->arrTool[0].toolId, 10144u);
        EXPECT_EQ(items->arrTool[0].toolNum, row.drinks);
    }
}

}  // namespace
