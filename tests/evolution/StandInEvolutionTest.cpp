// The stand-in's evolution (20003, and 12005 answered as 20003),
// strengthening (20011) and dismantling (20006): what each changes in the
// club, and each refusal in the reply's own layout with nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/DevelopmentRecords.h"

namespace {

using namespace standin_test;

// Cards 500101-500110 stand in the line-up (their list places); 500111 on
// are free. Colour 2 needs three items of grade 1 (position 1: 10001) and
// one material; 301 is quality 3 (top colour 6), 101 quality 1 (top 4).
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 60 500 12 60 100000 20\n"
    "card 101 2\n"
    "card 102 1\ncard 103 1\ncard 104 1\ncard 105 1\ncard 106 1\ncard 107 1\ncard 108 1\ncard 109 1\ncard 110 1\n"
    "card 101 2\n"                 // 500111 a copy of 500101
    "card 10001 2\n"               // 500112 a wildcard of colour 2
    "card 101 2 lock=1\n"          // 500113 a locked copy
    "card 104 4\n"                 // 500114 at its top colour
    "card 101 5\ncard 101 7\n"     // 500115, 500116 strengthening materials (1 and 4 points)
    "card 301 3 strength=4\n"      // 500117 an A card (strengthenMax 8)
    "card 10001 5\n"               // 500118 an orange wildcard
    "card 401 4\ncard 403 5\n"     // 500119, 500120 S cards of resolve types 1 and 3
    "card 101 1\n"                 // 500121 a C card: no yield
    "item 10001 3\n";

// Runs a real StandInServer in the test and talks to it in whole frames. start() builds the club
// and logs in; evolve(), strengthen() and resolve() send one request each with that login's key
// and return the reply's code, or -1 if no such reply could be decoded; club() then reads the
// server's state directly.
class StandInEvolutionTest : public ::testing::Test {
public:
    // The extra lines follow the common world. A later role or item line replaces the earlier
    // value, so "item 10001 2" leaves two items, not five, while an extra card line adds a card
    // with the next id, 500122.
    void start(const std::string& extra = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario), StandInServer::Options{});
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // The reply is decoded as 20003 whatever id the request used, which is part of what the 12005
    // cases check.
    int evolve(uint32_t target, uint32_t material, int id = 20003) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key).u32(target).u32(material);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), f.frame()), 20003);
        return reply ? reply->ival : -1;
    }
    // The material count takes two bytes here, unlike the single byte in resolve().
    int strengthen(uint32_t target, const std::vector<uint32_t>& materials) {
        FrameBuilder f{20011};
        f.fixed(key).u32(target).u16(unsigned(materials.size()));
        for (uint32_t m : materials) f.u32(m);
        auto reply = decoded<MSG_STRENGTH_RESPONSE>(exchange(server->gamePort(), f.frame()), 20011);
        return reply ? reply->iResult : -1;
    }
    // A count of -1 writes the real number of ids. Another value goes into the count byte as it
    // is, so a frame can announce more cards than it holds.
    int resolve(const std::vector<uint32_t>& cards, int count = -1) {
        FrameBuilder f{20006};
        f.fixed(key).u8(count < 0 ? unsigned(cards.size()) : unsigned(count));
        for (uint32_t c : cards) f.u32(c);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), f.frame()), 20006);
        return reply ? reply->ival : -1;
    }
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    // The pointer leads into the state passed in, so callers keep that state in a variable while
    // they read the card. Null means the club no longer has it.
    static const StandInServer::Card* card(const StandInServer::ClubState& state, uint32_t id) {
        const int i = StandInServer::cardIndex(state, id);
        return i < 0 ? nullptr : &state.cards[size_t(i)];
    }
    // An item the club does not have reads as 0, so a used-up stack compares the same whether its
    // entry stays or is removed.
    static uint32_t items(const StandInServer::ClubState& state, uint32_t item) {
        auto it = state.items.find(item);
        return it == state.items.end() ? 0 : it->second;
    }

    // Each start() replaces the server, and the key is valid for the newest one only, which lets a
    // test run every row on an untouched club.
    std::unique_ptr<StandInServer> server;
    std::string key;
};

// Evolves a line-up card with a free wildcard, once under each request id, and checks everything
// the club pays and keeps.
TEST_F(StandInEvolutionTest, AnEvolutionRaisesTheColourForItsItemsMaterialAndGold) {
    for (int id : {20003, 12005}) {
        SCOPED_TRACE(id);
        start();
        // The line-up card with the wildcard: 3 x 10001 and 2 x 2 x 3000 gold.
        ASSERT_EQ(evolve(500101, 500112, id), 0);
        const StandInServer::ClubState after = club();
        ASSERT_NE(card(after, 500101), nullptr);
        EXPECT_EQ(card(after, 500101)->colour, 3);
        EXPECT_EQ(card(after, 500112), nullptr);
        // Colour 2 needs three of these items and the world holds exactly three.
        EXPECT_EQ(items(after, 10001), 0u);
        EXPECT_EQ(after.club.role.coins, 100000 - 12000);
        // The evolved card is still in place 1 of the line-up: the change is made to the card
        // itself and removing the material does not shift it.
        EXPECT_EQ(StandInServer::positionOf(after, size_t(StandInServer::cardIndex(after, 500101))), 1);
    }
}

// One row for each refusal code, each on a fresh club. Cards, items and coins must all be the same
// afterwards, so no cost may be taken before the last check has passed.
TEST_F(StandInEvolutionTest, AnEvolutionRefusalChangesNothing) {
    struct Row {
        const char* what;
        std::string extra;
        uint32_t target, material;
        int code;
    };
    // The gold row has 11999, one less than the 12000 an evolution from colour 2 costs. Using the
    // target as its own material gives 7 and not 6, although it is the same player and colour.
    // Materials 500101 and 500113 would both match the target but stand in the line-up or are
    // locked, which gives 9 and 10.
    const Row rows[] = {
        {"items short", "item 10001 2\n", 500101, 500111, 1},
        {"the top colour", "", 500114, 500111, 2},
        {"short gold", "role 60 500 12 60 11999 20\n", 500101, 500111, 3},
        {"no such target", "", 999, 500111, 5},
        {"no material", "", 500111, 0, 6},
        {"a material of another player", "", 500111, 500102, 6},
        {"the target as material", "", 500111, 500111, 7},
        {"a wildcard target", "", 500112, 500111, 8},
        {"a line-up material", "card 101 1\n", 500111, 500101, 9},
        {"a locked material", "", 500111, 500113, 10},
        {"a scenario's refusal", "fail 12005 16\n", 500101, 500111, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(row.extra);
        const StandInServer::ClubState before = club();
        // The scenario's fail line names request 12005, so the row with code 16 has to be sent
        // under that id; the others use 20003.
        EXPECT_EQ(evolve(row.target, row.material, row.code == 16 ? 12005 : 20003), row.code);
        const StandInServer::ClubState after = club();
        EXPECT_EQ(after.cards, before.cards);
        EXPECT_EQ(after.items, before.items);
        EXPECT_EQ(after.club.role.coins, before.club.role.coins);
    }
}

// Follows one club through a refusal and two successes, then checks the refusals on fresh clubs.
// The order matters, because materials used by one step are gone for the next.
TEST_F(StandInEvolutionTest, AStrengtheningAddsThePointsForTheSharedCost) {
    start("role 60 500 12 60 300000 20\n");
    // An orange card gives 1 point, a red non-wildcard 4: the A card from +4
    // to +9 would pass its strengthenMax of 8; the C card takes the red one
    // to its cap of 4 for 1 x 10000.
    ASSERT_EQ(strengthen(500117, {500115, 500116}), 3);
    // Card 500116 can be used here only because the refusal just before left it in the club.
    ASSERT_EQ(strengthen(500111, {500116}), 0);
    StandInServer::ClubState after = club();
    EXPECT_EQ(card(after, 500111)->strength, 4);
    EXPECT_EQ(after.club.role.coins, 300000 - 10000);
    EXPECT_EQ(card(after, 500116), nullptr);
    // Then the A card from +4 with the orange card and the orange wildcard: 5 x 10000 x 2.
    ASSERT_EQ(strengthen(500117, {500115, 500118}), 0);
    after = club();
    // Orange gives 1 point for the wildcard as well: 4 + 1 + 1 = 6, within the cap of 8.
    EXPECT_EQ(card(after, 500117)->strength, 6);
    EXPECT_EQ(after.club.role.coins, 300000 - 10000 - 100000);
    EXPECT_EQ(card(after, 500115), nullptr);
    EXPECT_EQ(card(after, 500118), nullptr);

    struct Row {
        const char* what;
        std::string extra;
        uint32_t target;
        std::vector<uint32_t> materials;
        int code;
    };
    // With 9999 gold the club is one short of the 10000 for a single material on a card at +0. The
    // cap row adds 4 and 1 to the +4 card, giving 9 against 8. An unknown material and an unknown
    // target share code 4.
    const Row rows[] = {
        {"a material below orange", "", 500111, {500102}, 1},
        {"short gold", "role 60 500 12 60 9999 20\n", 500111, {500115}, 2},
        {"past the model's cap", "", 500117, {500116, 500118}, 3},
        {"a card not the club's", "", 500111, {600101}, 4},
        {"no such target", "", 999, {500115}, 4},
        {"a wildcard target", "", 500112, {500115}, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(row.extra);
        const StandInServer::ClubState before = club();
        EXPECT_EQ(strengthen(row.target, row.materials), row.code);
        EXPECT_EQ(club().cards, before.cards);
        EXPECT_EQ(club().club.role.coins, before.club.role.coins);
    }
}

// Dismantles three cards in one request, then checks that a refused request leaves every card and
// item in place.
TEST_F(StandInEvolutionTest, ADismantlingTurnsCardsIntoFragmentsOfTheirColour) {
    start();
    // A colour 3 A card: 10; S type 1 colour 4: 15; S type 3 colour 5: 30.
    ASSERT_EQ(resolve({500117, 500119, 500120}), 0);
    const StandInServer::ClubState after = club();
    // The fragment id follows the card's colour as 10123 + colour: 3 gives 10126, 4 gives 10127
    // and 5 gives 10128.
    EXPECT_EQ(items(after, 10126), 10u);
    EXPECT_EQ(items(after, 10127), 15u);
    EXPECT_EQ(items(after, 10128), 30u);
    for (uint32_t id : {500117u, 500119u, 500120u}) EXPECT_EQ(card(after, id), nullptr) << id;

    struct Row {
        const char* what;
        std::string extra;
        std::vector<uint32_t> cards;
        int count;
        int code;
    };
    // A request is taken whole or not at all: 500117 alone would yield fragments, but listed with
    // the line-up card 500105 it stays in the club. The count row announces two cards and sends
    // one id, which gets the same code as an empty list. Card 500122 is the one added by that
    // row's own extra line.
    const Row rows[] = {
        {"a card without yield", "", {500121}, -1, 1},
        {"a line-up card", "card 301 3\n", {500101}, -1, 1},
        {"a placed A card", "", {500117, 500105}, -1, 1},
        {"no card", "", {}, -1, 3},
        {"a count past the frame", "", {500117}, 2, 3},
        {"a locked card", "card 302 3 lock=1\n", {500122}, -1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(row.extra);
        const StandInServer::ClubState before = club();
        EXPECT_EQ(resolve(row.cards, row.count), row.code);
        EXPECT_EQ(club().cards, before.cards);
        EXPECT_EQ(club().items, before.items);
    }
}

}  // namespace
