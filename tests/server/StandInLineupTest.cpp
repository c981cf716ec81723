// The line-up editor's requests: every card with its position, the placed
// cards, the training teams, the save with its refusals and the daily upload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"

namespace {

using namespace standin_test;

// Club 5001 holds twelve cards, ids 500101 to 500112; 201 and 202 share no
// model, the last card repeats the first one's model.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\ncard 206 1\ncard 207 1\n"
    "card 208 1\ncard 209 1\ncard 210 1\ncard 211 1\ncard 212 1\n"
    "club 5002 2 1 别家球会\n";

// The scenario's cards get consecutive ids, so kFirstCard + i is the card at index i of the club's
// list: + 11 is the twelfth and last, + 12 is held by nobody.
constexpr uint32_t kFirstCard = 500101;

// There is no SetUp: each test calls start() itself, because the world text and the snapshot path
// differ. Calling it again replaces both server and key, which the case loops and the restart test
// rely on.
class StandInLineupTest : public ::testing::Test {
public:
    // `extra` follows the line of club 5002, so a line meant for club 5001 has to name it. The
    // assertions here only leave start(), not the calling test.
    void start(const std::string& extra = "", const std::string& snapshot = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        StandInServer::Options options;
        options.snapshotPath = snapshot;
        // On a second call the new server is built before the assignment destroys the old one, so
        // it cannot depend on anything the old one would write while shutting down.
        server = std::make_unique<StandInServer>(std::move(scenario), options);
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // The index in `ids` is the position less one: 0-4 starters, 5-9 bench, 10-12 camp, 13 the
    // camp's substitute. The reply is decoded as 42000 whatever `id` was sent, since the lesson's
    // 12003 is answered under the editor's id.
    std::unique_ptr<MSG_VALIDATEWITHTITLE_RESPONSE> save(const std::vector<uint32_t>& ids, int id = 42000) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key);
        // The request has fourteen places; a shorter list is padded with 0, an empty place.
        for (size_t p = 0; p < 14; ++p) f.u32(p < ids.size() ? ids[p] : 0);
        return decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), f.frame()), 42000);
    }
    std::unique_ptr<MSG_CARDINFO_LIST> cards(int id) {
        return decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(id, key)), id);
    }
    // The state at the moment of the call; ask again after a save to see its effect.
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    // Indexed by card, not by place: entry i is the position of card i, from 1 to 14, or 0 when it
    // is not placed.
    std::vector<int> positions() {
        const StandInServer::ClubState state = club();
        std::vector<int> out;
        for (size_t i = 0; i < state.cards.size(); ++i) out.push_back(StandInServer::positionOf(state, i));
        return out;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInLineupTest, AllCardsCarryTheirPositionsAndTheLineupListOnlyThePlacedOnes) {
    start();
    auto all = cards(20000);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->arrCard.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(all->arrCard[i].cardId, kFirstCard + i);
        EXPECT_EQ(all->arrCard[i].bUsed, i < 10 ? i + 1 : 0);  // the list places, before any save
        EXPECT_EQ(all->arrCard[i].iDivisionUse, 0);
    }
    // Swaps the first and fifth cards, benches the twelfth at 6 and fills the camp, 11 to 14.
    ASSERT_NE(save({kFirstCard + 4, kFirstCard + 1, kFirstCard + 2, kFirstCard + 3, kFirstCard, kFirstCard + 11, 0, 0,
                    0, 0, kFirstCard + 5, kFirstCard + 6, kFirstCard + 7, kFirstCard + 8}),
              nullptr);
    auto placed = cards(11001);
    ASSERT_NE(placed, nullptr);
    std::vector<std::pair<uint32_t, int>> got;
    for (const auto& card : placed->arrCard) got.push_back({card.cardId, card.bUsed});
    // Ordered by card id, not by position. The tenth card, 500110, stood at 10 before the save and
    // is now absent: a save replaces the whole layout.
    const std::vector<std::pair<uint32_t, int>> want = {
        {kFirstCard, 5},      {kFirstCard + 1, 2},  {kFirstCard + 2, 3},  {kFirstCard + 3, 4},  {kFirstCard + 4, 1},
        {kFirstCard + 5, 11}, {kFirstCard + 6, 12}, {kFirstCard + 7, 13}, {kFirstCard + 8, 14}, {kFirstCard + 11, 6}};
    EXPECT_EQ(got, want);
    auto teams = exchange(server->gamePort(), FrameBuilder(54000).fixed(key).u32(0).frame());
    EXPECT_EQ(teams, FrameBuilder(54000).u32(0).frame());
}

TEST_F(StandInLineupTest, ASaveKeepsThePositionsOrIsRefusedWithItsCode) {
    const uint32_t c = kFirstCard;
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        int result;
    };
    // Code 1 is a gap, 4 a repeated card, 9 an incomplete camp and 14 a card the club does not
    // hold. In the last case 500100 + 12 is c + 11 again, so positions 12 and 13 name the same
    // card.
    const Case cases[] = {
        {"five starters", {c, c + 1, c + 2, c + 3, c + 4}, 0},
        {"a starter missing", {c, c + 1, 0, c + 3, c + 4}, 1},
        {"a bench gap", {c, c + 1, c + 2, c + 3, c + 4, 0, c + 5}, 1},
        {"one card twice", {c, c + 1, c + 2, c + 3, c + 4, c}, 4},
        {"one card in both line-ups", {c, c + 1, c + 2, c + 3, c + 4, 0, 0, 0, 0, 0, c, c + 5, c + 6}, 4},
        {"a camp of two", {c, c + 1, c + 2, c + 3, c + 4, 0, 0, 0, 0, 0, c + 5, c + 6}, 9},
        {"a camp substitute alone", {c, c + 1, c + 2, c + 3, c + 4, 0, 0, 0, 0, 0, 0, 0, 0, c + 5}, 9},
        {"a card of another club", {c, c + 1, c + 2, c + 3, 500201}, 14},
        {"a card past the list", {c, c + 1, c + 2, c + 3, c + 12}, 14},
        {"a whole camp and a full bench",
         {c, c + 1, c + 2, c + 3, c + 4, c + 5, c + 6, c + 7, c + 8, c + 9, c + 10, c + 11, 500100 + 12, 0}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh server for each case, so an accepted save cannot affect the next one.
        start();
        const std::vector<int> before = positions();
        auto reply = save(k.ids);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(int(reply->ival), k.result);
        if (k.result != 0) {
            EXPECT_EQ(positions(), before);
            continue;
        }
        const std::vector<int> after = positions();
        // Cards six to ten lose the places they had by list order, as the save left the bench
        // empty.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], i < 5 ? int(i + 1) : 0) << i;
    }
}

// The career player in career mode stands at his career position in the
// card list; a save that keeps him in either line-up is refused for him.
TEST_F(StandInLineupTest, TheCareerPlayerInCareerModeIsRefusedInEitherLineup) {
    const uint32_t c = kFirstCard;
    const struct {
        const char* name;
        // An index into `ids`, so 2 is position 3 and 11 is position 12.
        size_t place;  // of the career player in the save
        int result;
    } cases[] = {{"in the five-a-side line-up", 2, 16}, {"in the camp", 11, 17}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start("career 5001 3003 5 30 9000 1 10 [1,2,1,2,1,2,1,2,1,2,1,12,23,] 生涯球星\n");
        // Acceptable in itself, with five starters and a camp of three, so only the career player
        // can cause the refusal.
        std::vector<uint32_t> ids = {c, c + 1, c + 2, c + 3, c + 4, 0, 0, 0, 0, 0, c + 5, c + 6, c + 7, 0};
        ids[k.place] = StandInServer::careerPlayerId(club());
        // A 0 would be an empty place and test a gap instead.
        ASSERT_NE(ids[k.place], 0u);
        const std::vector<int> before = positions();
        auto reply = save(ids);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(int(reply->ival), k.result);
        EXPECT_EQ(positions(), before);
    }
}

TEST_F(StandInLineupTest, TheLessonsSaveIsAnsweredAsTheEditorsAndCreditsItsDiamonds) {
    start();
    const int diamonds = club().club.role.diamonds;
    // The first two cards are swapped, so position 2 for the first card proves the save was
    // applied; by list order it would be 1.
    auto reply = save({kFirstCard + 1, kFirstCard, kFirstCard + 2, kFirstCard + 3, kFirstCard + 4}, 12003);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->ival, 0);
    EXPECT_EQ(club().club.role.diamonds, diamonds + 100);
    EXPECT_EQ(positions()[0], 2);

    // A refusal the scenario asks for comes in the same layout.
    start("fail 42000 17\nfail 12003 5\n");
    // The line-up is valid, so the codes can only come from the fail lines.
    for (int id : {42000, 12003}) {
        auto refused = save({kFirstCard, kFirstCard + 1, kFirstCard + 2, kFirstCard + 3, kFirstCard + 4}, id);
        ASSERT_NE(refused, nullptr) << id;
        EXPECT_EQ(refused->ival, id == 42000 ? 17 : 5);
    }
}

TEST_F(StandInLineupTest, ThreeUploadsADayThenNone) {
    start();
    // The reply counts the uploads left before this one, and stays at 0 once they are used up.
    for (unsigned expected : {3u, 2u, 1u, 0u, 0u}) {
        const Bytes reply = exchange(server->gamePort(), keyed(46002, key));
        EXPECT_EQ(reply, FrameBuilder(46002).u8(expected).frame());
    }
}

TEST_F(StandInLineupTest, SavedPositionsSurviveARestart) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    start("", path);
    ASSERT_EQ(save({kFirstCard + 4, kFirstCard + 1, kFirstCard + 2, kFirstCard + 3, kFirstCard, kFirstCard + 11})->ival,
              0);
    const std::vector<int> saved = positions();
    start("", path);
    EXPECT_EQ(positions(), saved);
    // By list order these would be 1 and 0, so the match above is not between two unsaved layouts.
    EXPECT_EQ(saved[0], 5);
    EXPECT_EQ(saved[11], 6);
}

}  // namespace
