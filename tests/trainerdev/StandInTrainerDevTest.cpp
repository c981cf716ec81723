// The stand-in's trainer development: level-up (23002), evolution (23005),
// strengthening (23006), the sale (23004) and the locked set (21003), each
// refusal in its reply's own layout and changing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Sample models: 601 grade 2 (tops at orange), 602 grade 3, 603 grade 4,
// 20001 an experience trainer. Trainers by place, ids at(place):
//  0 the target      1 head coach      2 assistant        3 same name
//  4 wildcard        5 locked 601      6 experience       7 red 601
//  8 red wildcard    9 603 orange      10 601 at its cap  11 601 orange
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "trainer 601 3 5 0 exp=1000\n"
    "trainer 602 4 10 1\n"
    "trainer 603 4 10 2\n"
    "trainer 601 3 1 0 exp=100\n"
    "trainer 10001 3 1 0\n"
    "trainer 601 3 1 0 lock=1\n"
    "trainer 20001 1 1 0\n"
    "trainer 601 7 1 0\n"
    "trainer 10001 7 1 0\n"
    "trainer 603 5 1 0\n"
    "trainer 601 1 30 0\n"
    "trainer 601 5 1 0 strength=8\n";

// Ids follow the order of the trainer lines in `kWorld`: place 3 of club 5001 is kTrainerIds +
// 500104. The world has places 0 to 11, so at(40) is an id nobody owns. Moving a trainer line
// shifts every id after it.
constexpr uint32_t at(int place) { return StandInServer::kTrainerIds + 5001 * 100 + 1 + uint32_t(place); }
constexpr int32_t kCoins = 500000;

// Runs requests against a server held in memory and compares its club state before and after.
// `start` must come first, since it creates both the server and the login key that every request
// carries; calling it again gives a fresh world.
class StandInTrainerDevTest : public ::testing::Test {
public:
    void start(int32_t coins = kCoins) {
        Scenario scenario;
        std::string error;
        const std::string role = "role 60 500 12 60 " + std::to_string(coins) + " 20\n";
        std::string world = kWorld;
        // The role line goes in front of the first trainer line, after the club it belongs to.
        // This finds the first "trainer" in the text, so no earlier line of `kWorld` may contain
        // that word.
        world.insert(world.find("trainer"), role);
        ASSERT_TRUE(Scenario::parse(world, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario), StandInServer::Options{});
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // Returns a snapshot: it doesn't follow later requests, so tests call it again after each
    // change.
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    // The result points into `c` and is valid only as long as that snapshot lives; null means the
    // club has no such trainer, which is how tests see that a material was consumed.
    static const StandInServer::Trainer* trainer(const StandInServer::ClubState& c, uint32_t id) {
        const int place = StandInServer::trainerIndex(c, id);
        return place < 0 ? nullptr : &c.trainers[size_t(place)];
    }
    // The request: ids, with a u16 count of the rest before place `countAt`.
    Bytes frame(int request, const std::vector<uint32_t>& ids, int countAt = -1) {
        FrameBuilder f{uint16_t(request)};
        f.fixed(key);
        // The loop runs one past the last id so that a count can also stand at the very end: an
        // empty list with `countAt` 0 still sends a count of 0. With `countAt` 1, three ids become
        // id, 2, id, id; with -1 no count is written.
        for (size_t i = 0; i <= ids.size(); ++i) {
            if (int(i) == countAt) f.u16(unsigned(ids.size() - i));
            if (i < ids.size()) f.u32(ids[i]);
        }
        return f.frame();
    }
    // Level-up has a reply layout of its own, so it can't go through `ask`. An undecodable reply
    // gives -1, which no expected code uses.
    int levelUp(const std::vector<uint32_t>& ids) {
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), frame(23002, ids)), 23002);
        return reply ? reply->ival : -1;
    }
    // Evolution, strengthening and the sale share this reply layout; null means the reply did not
    // decode as the request asked for.
    std::unique_ptr<MSG_CARDSELL_RESPONSE> ask(int request, const std::vector<uint32_t>& ids, int countAt = -1) {
        return decoded<MSG_CARDSELL_RESPONSE>(exchange(server->gamePort(), frame(request, ids, countAt)), request);
    }
    int result(int request, const std::vector<uint32_t>& ids, int countAt = -1) {
        auto reply = ask(request, ids, countAt);
        return reply ? reply->iResult : -1;
    }
    // The locked set has no target in front, so the count comes before the first id.
    int lock(const std::vector<uint32_t>& ids) {
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), frame(21003, ids, 0)), 21003);
        return reply ? reply->getValidate() : -1;
    }

    std::unique_ptr<StandInServer> server;
    // The 32-character key from the login, written at the start of each request body.
    std::string key;
};

// One refused request, its expected code and the coins the club starts with; rows leave the coins
// out unless gold is the reason for the refusal.
struct Refusal {
    const char* name;
    int request;
    std::vector<uint32_t> ids;
    int code;
    int32_t coins = kCoins;
};

// The gold rows start one coin below the price: 799 of 800, 46999 of 47000 and 9999 of 10000.
// Strengthening past the top uses a +8 trainer and a red one of the same name worth 4 points,
// which would make 12.
TEST_F(StandInTrainerDevTest, RefusalsChangeNothing) {
    const int up = 23002, et = 23005, st = 23006, sell = 23004;
    const Refusal rows[] = {
        {"level-up: too little gold", up, {at(0), at(3)}, 1, 799},
        {"level-up: at the cap", up, {at(10), at(3)}, 2},
        {"level-up: no target", up, {at(40), at(3)}, 3},
        {"level-up: no material", up, {at(0)}, 4},
        {"level-up: a missing material", up, {at(0), at(40)}, 4},
        {"level-up: the target as material", up, {at(0), at(0)}, 4},
        {"level-up: a material twice", up, {at(0), at(3), at(3)}, 4},
        {"level-up: a coach", up, {at(0), at(2)}, 5},
        {"level-up: a wildcard", up, {at(0), at(4)}, 6},
        {"evolution: another name", et, {at(0), at(9)}, 1},
        {"evolution: another colour", et, {at(0), at(7)}, 1},
        {"evolution: the grade's top", et, {at(11), at(9)}, 2},
        {"evolution: too little gold", et, {at(0), at(3)}, 3, 46999},
        {"evolution: the target as material", et, {at(0), at(0)}, 7},
        {"evolution: a wildcard target", et, {at(4), at(3)}, 8},
        {"evolution: a coach as material", et, {at(0), at(2)}, 9},
        {"evolution: a locked material", et, {at(0), at(5)}, 10},
        {"evolution: no target", et, {at(40), at(3)}, 11},
        {"evolution: no material", et, {at(0), 0}, 12},
        {"evolution: red", et, {at(7), at(8)}, 14},
        {"strengthening: a material below orange", st, {at(0), at(3)}, 1},
        {"strengthening: too little gold", st, {at(0), at(7)}, 2, 9999},
        {"strengthening: past +10", st, {at(11), at(7)}, 3},
        {"strengthening: a coach", st, {at(0), at(2)}, 6},
        {"sale: a missing trainer", sell, {at(3), at(40)}, 1},
        {"sale: a coach", sell, {at(3), at(1)}, 2},
    };
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so a request that wrongly succeeds can't spoil the following
        // rows.
        start(row.coins);
        const StandInServer::ClubState before = club();
        // Only strengthening puts a count after the target; evolution and the sale send bare ids.
        const int code = row.request == up ? levelUp(row.ids) : result(row.request, row.ids, row.request == st ? 1 : -1);
        EXPECT_EQ(code, row.code);
        // The whole trainer list is compared, so a material lost or a target changed before the
        // refusal shows up as well.
        EXPECT_EQ(club().trainers, before.trainers);
        EXPECT_EQ(club().club.role.coins, row.coins);
    }
}

TEST_F(StandInTrainerDevTest, LevelUpAtTwiceTheTableForTheGold) {
    start();
    // A blue 601 with 100 experience eats 600 + 800 + 80; the
    // experience trainer 200 + 800 + 10000. Trainer totals are 100 L (L + 1):
    // 13480 reaches level 12 (13200), not 13 (15600).
    ASSERT_EQ(levelUp({at(0), at(3), at(6)}), 0);
    const StandInServer::ClubState c = club();
    const StandInServer::Trainer* t = trainer(c, at(0));
    ASSERT_NE(t, nullptr);
    // 1000 held plus 1480 and 11000 gives 13480. The 80 is four fifths of the 100 experience the
    // material had.
    EXPECT_EQ(t->experience, 1000u + 1480u + 11000u);
    EXPECT_EQ(t->level, 12);
    // Both materials are level 1 and cost 800 each; the large gain of the experience trainer
    // doesn't raise its price.
    EXPECT_EQ(c.club.role.coins, kCoins - 2 * 800);
    EXPECT_EQ(trainer(c, at(3)), nullptr);
    EXPECT_EQ(trainer(c, at(6)), nullptr);
    EXPECT_NE(trainer(c, at(7)), nullptr);  // the others keep their ids
}

// A trainer of the same name and a wildcard of the same colour must both work, at the same price,
// and both are used up.
TEST_F(StandInTrainerDevTest, EvolutionTakesTheMaterialAndTheGold) {
    for (uint32_t material : {at(3), at(4)}) {
        SCOPED_TRACE(material);
        start();
        auto reply = ask(23005, {at(0), material});
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->iResult, 0);
        const StandInServer::ClubState c = club();
        EXPECT_EQ(trainer(c, at(0))->colour, 4);
        EXPECT_EQ(trainer(c, material), nullptr);
        // The price is 47000, leaving 453000 of the 500000 coins.
        EXPECT_EQ(c.club.role.coins, kCoins - (3 * 20000 - 13000));
    }
}

// The second request builds on the first: points already gained raise the price of the next
// material, and the material's name doesn't matter.
TEST_F(StandInTrainerDevTest, StrengtheningByTheSharedPoints) {
    start();
    // A red 601 gives 4, a red wildcard 3; (0 + 1) x 10000 a material.
    ASSERT_EQ(result(23006, {at(0), at(7), at(8)}, 1), 0);
    // 0 + 4 + 3 points make +7. Both materials are priced at the level before the request, so the
    // second doesn't cost more than the first.
    const StandInServer::ClubState c = club();
    EXPECT_EQ(trainer(c, at(0))->strength, 7);
    EXPECT_EQ(c.club.role.coins, kCoins - 20000);
    EXPECT_EQ(trainer(c, at(7)), nullptr);
    EXPECT_EQ(trainer(c, at(8)), nullptr);
    // +7 with an orange 603 (1 point) costs 8 x 10000 and reaches +8.
    ASSERT_EQ(result(23006, {at(0), at(9)}, 1), 0);
    EXPECT_EQ(trainer(club(), at(0))->strength, 8);
    EXPECT_EQ(club().club.role.coins, kCoins - 20000 - 80000);
}

// The reply must carry the new balance, 502400 here, and not the 2400 earned, and it must agree
// with the server's own state.
TEST_F(StandInTrainerDevTest, ASaleCreditsEachTrainerAndRepliesTheGold) {
    start();
    // Grade 2 at level 1 with its tactics at 1: 800 each; grade 4 at 1: 1600.
    auto reply = ask(23004, {at(3), at(9)});
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->iResult, 0);
    EXPECT_EQ(reply->iMoney, uint32_t(kCoins + 800 + 1600));
    const StandInServer::ClubState c = club();
    EXPECT_EQ(c.club.role.coins, kCoins + 2400);
    EXPECT_EQ(trainer(c, at(3)), nullptr);
    EXPECT_EQ(trainer(c, at(9)), nullptr);
}

// The ids replace the locked set and are not added to it: trainer 5 starts locked and is unlocked
// because the first request leaves it out.
TEST_F(StandInTrainerDevTest, TheLockedSetBecomesTheIdsSent) {
    start();
    ASSERT_EQ(lock({at(0), at(3)}), 0);
    StandInServer::ClubState c = club();
    for (const StandInServer::Trainer& t : c.trainers) EXPECT_EQ(t.locked, t.id == at(0) || t.id == at(3)) << t.id;
    // An id not the club's: nothing changes.
    EXPECT_EQ(lock({at(5), at(40)}), 1);
    c = club();
    // Trainer 5 is a valid id, yet it stays unlocked because the unknown id beside it refuses the
    // whole request.
    EXPECT_TRUE(trainer(c, at(0))->locked);
    EXPECT_FALSE(trainer(c, at(5))->locked);
    ASSERT_EQ(lock({}), 0);
    // An empty set is a valid request and unlocks all trainers. The snapshot is a temporary, but
    // the loop keeps it alive because `trainers` is a member of it.
    for (const StandInServer::Trainer& t : club().trainers) EXPECT_FALSE(t.locked);
}

}  // namespace
