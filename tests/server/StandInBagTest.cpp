// The bag's requests: lists by kind, selling, uses by item type with their
// refusals, and the team rename.
#include <gtest/gtest.h>

#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"

namespace {

using namespace standin_test;

// The given lines go in after club 5001's cards and before club 5002, so the items a test passes
// belong to 5001, the club it logs in with.
std::unique_ptr<StandInServer> serverWith(const std::string& lines) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\n" +
                                    lines + "club 5002 2 1 别家球会\ntaken 飞龙队\nbanned 敏感\n",
                                scenario, error))
        << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

class StandInBagTest : public ::testing::Test {
public:
    // Must run before the other helpers, which need its server and key. A failed ASSERT here only
    // leaves this method; the test body goes on.
    void start(const std::string& lines) {
        server = serverWith(lines);
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // A sale (22001) is laid out like a use (22002): key, 32-bit item, 16-bit count. 9999 marks a
    // reply that did not decode, a code no row expects.
    unsigned use(unsigned item, unsigned count, int id = 22002) {
        auto reply = decoded<MSG_USETOOLVALIDATE_RESPONSE>(
            exchange(server->gamePort(), FrameBuilder(uint16_t(id)).fixed(key).u32(item).u16(count).frame()), id);
        return reply ? reply->iResult : 9999;
    }
    // The length sent counts bytes, not characters, and the bytes go out unchanged, so a name that
    // is not valid UTF-8 reaches the server as it is.
    unsigned rename(const std::string& name, unsigned card = 10145) {
        FrameBuilder f(22003);
        f.fixed(key).u32(card).u16(1).u16(unsigned(name.size()));
        for (char c : name) f.u8(uint8_t(c));
        auto reply = decoded<MSG_USETOOLVALIDATE_RESPONSE>(exchange(server->gamePort(), f.frame()), 22003);
        return reply ? reply->iResult : 9999;
    }
    std::vector<std::pair<uint32_t, uint16_t>> list(unsigned kind) {
        auto reply = decoded<MSG_TOOLINFO_LIST>(
            exchange(server->gamePort(), FrameBuilder(22000).fixed(key).u8(kind).frame()), 22000);
        std::vector<std::pair<uint32_t, uint16_t>> out;
        if (reply) {
            for (const auto& t : reply->arrTool) out.push_back({t.toolId, t.toolNum});
        }
        return out;
    }
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInBagTest, TheListsGoByTheItemsKind) {
    start("item 10110 5\nitem 20101 30\nitem 30001 2\nitem 40001 1\nitem 50001 3\n");
    using List = std::vector<std::pair<uint32_t, uint16_t>>;
    EXPECT_EQ(list(0), (List{{10110, 5}}));
    EXPECT_EQ(list(1), (List{{30001, 2}}));
    EXPECT_EQ(list(2), (List{{20101, 30}}));
    EXPECT_EQ(list(3), (List{{40001, 1}}));
    // Career items have a request of their own, and their id is read from bagId, not toolId.
    auto career = decoded<MSG_TOOLINFO_LIST>(exchange(server->gamePort(), keyed(55034, key)), 55034);
    ASSERT_NE(career, nullptr);
    ASSERT_EQ(career->arrTool.size(), 1u);
    EXPECT_EQ(career->arrTool[0].bagId, 50001u);
    EXPECT_EQ(career->arrTool[0].toolNum, 3u);
}

TEST_F(StandInBagTest, ASaleCreditsPriceTimesCountAndRefusesWhatCannotBeSold) {
    start("item 10110 5\nitem 10144 3\n");
    const int coins = club().club.role.coins;
    struct Row {
        unsigned item, count, result;
    };
    // A sale answers 1 on success and 0 on refusal, while a plain use answers 0 on success. The
    // refusals are six of five held, an item held but not sold, and an item not held.
    for (const Row& row : {Row{10110, 6, 0}, Row{10144, 1, 0}, Row{10999, 1, 0}, Row{10110, 3, 1}}) {
        EXPECT_EQ(use(row.item, row.count, 22001), row.result) << row.item << " x" << row.count;
    }
    // Three sold at 7 coins each; the refused rows added nothing.
    EXPECT_EQ(club().club.role.coins, coins + 21);
    EXPECT_EQ(club().items.at(10110), 2u);
}

TEST_F(StandInBagTest, UsesFollowTheItemsType) {
    start("item 10101 2\nitem 10104 1\nitem 10105 1\nitem 10107 150\nitem 10106 1\nitem 10110 1\nitem 20101 40\n");
    const Scenario::Role before = club().club.role;
    struct Row {
        const char* what;
        unsigned item, count, result;
    };
    // The rows share one server and run in order: the item box brings the fragments from 40 to 45
    // before 30 are spent. A box that gives an item answers with that item instead of 0, and with
    // a number of them as id * 10000 + number, here 201010005.
    const Row rows[] = {
        {"not held", 10144, 1, 1},
        {"not usable", 10110, 1, 2},
        {"a wrong count", 10107, 99, 4},
        {"gold boxes", 10101, 2, 0},
        {"a random box gives its item", 10104, 1, 10110},
        {"an item box gives five fragments", 10105, 1, 20101 * 10000 + 5},
        {"a hundred wildcard pieces", 10107, 100, 0},
        {"a trainer bag below level 40", 10106, 1, 1},
        {"fragments by their use count", 20101, 30, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(use(row.item, row.count), row.result) << row.what;
    const StandInServer::ClubState after = club();
    EXPECT_EQ(after.club.role.coins, before.coins + 2000);
    // An item used up leaves the bag instead of staying with a count of 0.
    EXPECT_EQ(after.items.count(10101), 0u);
    EXPECT_EQ(after.items.at(10110), 2u);
    EXPECT_EQ(after.items.at(20101), 15u);
    EXPECT_EQ(after.items.at(10107), 50u);
    // Five seeded cards, then one from the wildcard pieces and one from the fragments, in row
    // order.
    ASSERT_EQ(after.cards.size(), 7u);
    EXPECT_EQ(after.cards[5].model, 10001);
    // 10107 + 117 is 10224, whose low byte is 240.
    EXPECT_EQ(after.cards[5].colour, uint8_t((10107 + 117) & 0xFF));
    EXPECT_EQ(after.cards[6].model, 101);
    EXPECT_EQ(after.cards[6].colour, 2);
}

TEST_F(StandInBagTest, TheRenameSpendsTheCardAndRefusesWithTheCodesTheScreenShows) {
    start("item 10145 1\n");
    struct Row {
        const char* name;
        unsigned result;
    };
    const std::string notText = "ab\xff\xfe";
    // None of these seven refusals may spend the only card, or the rename below would fail. 飞龙队 is
    // on the taken line, 别家球会 is club 5002's name, and 敏感球队 contains the banned word.
    for (const Row& row : {Row{"abc", 4}, Row{"一二三四五六七八九", 4}, Row{"老球会", 8}, Row{"飞龙队", 5},
                           Row{"别家球会", 5}, Row{"敏感球队", 6}, Row{notText.c_str(), 4}}) {
        EXPECT_EQ(rename(row.name), row.result) << row.name;
    }
    EXPECT_EQ(rename("雷霆战队", 10144), 7u);
    EXPECT_EQ(rename("雷霆战队"), 0u);
    EXPECT_EQ(club().club.name, "雷霆战队");
    EXPECT_EQ(club().items.count(10145), 0u);
    // No card left.
    EXPECT_EQ(rename("猛虎战队"), 7u);
}

}  // namespace
