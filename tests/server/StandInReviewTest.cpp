// The player review walls: listing, posting with its limits and cost,
// praising, and the walls kept across a restart from the snapshot.
#include <gtest/gtest.h>

#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/DevelopmentRecords.h"

namespace {

using namespace standin_test;

// Appends the test's own lines to a shared world of one club and one banned word. A parse error is
// only an EXPECT failure, as the function has to return a value.
Scenario world(const std::string& lines) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\n"
                                "account player-1 partner-token-1 100001\n"
                                "club 5001 1 1 老球会\n"
                                "role 30 0 50 120 5000 7\n"
                                "banned 敏感\n" +
                                    lines,
                                scenario, error))
        << error;
    return scenario;
}

// One session's view of the walls. It holds a reference, so the server must outlive it.
struct Wall {
    StandInServer& server;
    std::string key;
    std::unique_ptr<MSG_PLAYEREVALUATION_LIST> list(uint32_t model) {
        return decoded<MSG_PLAYEREVALUATION_LIST>(
            exchange(server.gamePort(), FrameBuilder(59000).fixed(key).u32(model).frame()), 59000);
    }
    // The pair is the result code and the day's counter after the request. 99 stands for a reply
    // that did not decode and matches no expected result.
    std::pair<unsigned, unsigned> post(uint32_t model, const std::string& text) {
        auto r = decoded<MSG_DOEVALUATION_RESPONSE>(
            exchange(server.gamePort(), FrameBuilder(59001).fixed(key).u32(model).text16(text).frame()), 59001);
        return r ? std::pair<unsigned, unsigned>{r->iResult, r->iValue} : std::pair<unsigned, unsigned>{99, 0};
    }
    std::pair<unsigned, unsigned> praise(uint32_t id) {
        auto r = decoded<MSG_PRAISEEVALUATION_RESPONSE>(
            exchange(server.gamePort(), FrameBuilder(59002).fixed(key).u32(id).frame()), 59002);
        return r ? std::pair<unsigned, unsigned>{r->iResult, r->iValue} : std::pair<unsigned, unsigned>{99, 0};
    }
};

TEST(StandInReviewTest, ASeededWallListsItsReviewsAndTheDaysCounters) {
    // The second review is on model 202 and must not show up on the wall of 101.
    StandInServer server(world("review 101 7 老球迷 防守一流\nreview 202 0 别人 不错\n"));
    Wall wall{server, loginSeeded(server)};
    auto list = wall.list(101);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrItem.size(), 1u);
    EXPECT_EQ(list->arrItem[0].iPraise, 7u);
    EXPECT_EQ(list->arrItem[0].sAuthor, "老球迷");
    EXPECT_EQ(list->arrItem[0].sText, "防守一流");
    EXPECT_EQ(list->iCoolTime, 0u);
    EXPECT_EQ(list->iReviewNum, 0u);
}

TEST(StandInReviewTest, APostIsRefusedByLengthBannedWordsAndTheCooldown) {
    StandInServer server(world(""));
    Wall wall{server, loginSeeded(server)};
    std::string seventyOne;
    for (int i = 0; i < 71; ++i) seventyOne += "好";
    struct Row {
        const char* what;
        std::string text;
        unsigned result, counter;
    };
    // The rows run in order on one session. The first text is 71 characters in 213 bytes, 0xff
    // occurs in no UTF-8 text, and the banned word is found inside a longer one. The three
    // refusals must neither count nor start the cooldown, or the post after them would fail.
    const Row rows[] = {
        {"too long", seventyOne, 2, 0},
        {"not text", "ab\xff", 2, 0},
        {"a banned word", "很敏感", 4, 0},
        {"a post", "防守一流", 0, 1},
        {"within the cooldown", "再说一次", 1, 1},
    };
    for (const Row& row : rows) EXPECT_EQ(wall.post(101, row.text), std::make_pair(row.result, row.counter)) << row.what;
    auto list = wall.list(101);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrItem.size(), 1u);
    EXPECT_EQ(list->arrItem[0].sAuthor, "老球会");
    // The bound leaves room for time passing between the post and the listing.
    EXPECT_GT(list->iCoolTime, 1790u);
    EXPECT_EQ(list->iReviewNum, 1u);
}

TEST(StandInReviewTest, PraisesStopAtFiveADayAndTheWallsSurviveARestart) {
    testutil::TempDir folder;
    const std::string snapshot = folder.path() + "club.snapshot";
    StandInServer::Options options;
    options.snapshotPath = snapshot;
    uint32_t id = 0;
    {
        // The inner block destroys this server before the second one opens the same snapshot.
        StandInServer server(world("review 101 2 老球迷 防守一流\n"), options);
        ASSERT_TRUE(server.listening()) << server.startError();
        Wall wall{server, loginSeeded(server)};
        id = wall.list(101)->arrItem[0].iReviewId;
        // One club may praise the same review repeatedly; the sixth try gets code 1 and leaves the
        // counter at 5.
        for (unsigned n = 1; n <= 5; ++n) EXPECT_EQ(wall.praise(id), std::make_pair(0u, n));
        EXPECT_EQ(wall.praise(id), std::make_pair(1u, 5u));
        EXPECT_EQ(wall.post(101, "第二条评价").first, 0u);
    }
    StandInServer again(world("review 101 2 老球迷 防守一流\n"), options);
    ASSERT_TRUE(again.listening()) << again.startError();
    Wall wall{again, loginSeeded(again)};
    auto list = wall.list(101);
    ASSERT_NE(list, nullptr);
    // The second world seeds the old review again, yet the wall holds two and not three, so the
    // restored wall is not added to the seeded one. The new post is listed first, and the old
    // review has its 2 seeded praises plus 5.
    ASSERT_EQ(list->arrItem.size(), 2u);
    EXPECT_EQ(list->arrItem[0].sText, "第二条评价");
    EXPECT_EQ(list->arrItem[1].iPraise, 7u);
    EXPECT_EQ(list->iPraiseNum, 5u);
    EXPECT_EQ(list->iReviewNum, 1u);
    // The id taken before the restart is used again, and the new server must not hand out five
    // fresh praises.
    EXPECT_EQ(wall.praise(id), std::make_pair(1u, 5u));
}

}  // namespace
