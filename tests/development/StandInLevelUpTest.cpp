// The stand-in's level-up (20001, and 12001 answered as 20001): experience
// and level by the sample table, the gold, the materials removed while the
// other cards keep their ids, and each refusal in the reply's own layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"

namespace {

using namespace standin_test;

// Cards 500101-500110 stand in the line-up (their list places, no save
// yet); 500111 on are free: two plain materials, a locked card, a
// wildcard, a card at its cap, one a level below it, an experience card.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 60 500 12 60 5000 20\n"
    "card 101 3 level=5 exp=1200\n"
    "card 102 1\ncard 103 1\ncard 104 1\ncard 105 1\ncard 106 1\ncard 107 1\ncard 108 1\ncard 109 1\ncard 110 1\n"
    "card 201 1\n"
    "card 202 2 level=3 exp=100\n"
    "card 203 1 lock=1\n"
    "card 10001 5\n"
    "card 204 1 level=30 exp=43500\n"
    "card 205 1 level=29 exp=41000\n"
    "card 333 1\n";

constexpr uint32_t kTarget = 500101;

class StandInLevelUpTest : public ::testing::Test {
public:
    void start(const std::string& extra = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario), StandInServer::Options{});
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // The reply's result (-1 when it is not a whole 20001 reply).
    int levelUp(uint32_t target, const std::vector<uint32_t>& materials, int id = 20001, int count = -1) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key).u32(target).u16(count < 0 ? unsigned(materials.size()) : unsigned(count));
        for (uint32_t m : materials) f.u32(m);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), f.frame()), 20001);
        return reply ? reply->ival : -1;
    }
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    const StandInServer::Card* card(const StandInServer::ClubState& state, uint32_t id) {
        const int i = StandInServer::cardIndex(state, id);
        return i < 0 ? nullptr : &state.cards[size_t(i)];
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInLevelUpTest, TheTargetGainsTheMaterialsExperienceForTheirGoldAndTheyGo) {
    start();
    // 1000 + (2 x 200 + 800 + 80) experience for 1000 + 1400 gold.
    ASSERT_EQ(levelUp(kTarget, {500112, 500111}), 0);
    const StandInServer::ClubState after = club();
    const StandInServer::Card* target = card(after, kTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->experience, 3480u);
    EXPECT_EQ(target->level, 8);  // 3480 reaches level 8's start (2800), not level 9's (3600)
    EXPECT_EQ(after.club.role.coins, 5000 - 2400);
    EXPECT_EQ(card(after, 500111), nullptr);
    EXPECT_EQ(card(after, 500112), nullptr);
    ASSERT_EQ(after.cards.size(), 15u);

    // The others keep their ids and places, in both lists.
    auto all = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(20000, key)), 20000);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->arrCard.size(), 15u);
    EXPECT_EQ(all->arrCard[0].iLevel, 8);
    EXPECT_DOUBLE_EQ(all->arrCard[0].exp, 3480);
    EXPECT_EQ(all->arrCard[9].cardId, 500110u);
    EXPECT_EQ(all->arrCard[9].bUsed, 10);
    EXPECT_EQ(all->arrCard[10].cardId, 500113u);
    EXPECT_EQ(all->arrCard[10].bUsed, 0);
    EXPECT_EQ(all->arrCard[10].bLock, 1);
    auto placed = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(11001, key)), 11001);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->arrCard.size(), 10u);
    EXPECT_EQ(placed->arrCard[0].iLevel, 8);

    // A card added now takes an id no card had.
    StandInServer::ClubState state = after;
    EXPECT_EQ(StandInServer::addCard(state, 101, 1).id, 500118u);
}

TEST_F(StandInLevelUpTest, ExperiencePastTheCapIsLostAndTheGuidesLevelUpIsAnsweredAs20001) {
    start();
    ASSERT_EQ(levelUp(500116, {500117}, 12001), 0);
    const StandInServer::ClubState after = club();
    const StandInServer::Card* target = card(after, 500116);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->level, 30);  // colour 1's cap
    EXPECT_EQ(target->experience, 43500u);
    EXPECT_EQ(after.club.role.coins, 5000 - 1000);
}

TEST_F(StandInLevelUpTest, ARefusalChangesNothingAndCarriesItsCode) {
    struct Row {
        const char* what;
        std::string extra;
        uint32_t target;
        std::vector<uint32_t> materials;
        int count;  // -1: as many as sent
        int code;
    };
    const Row rows[] = {
        {"too little gold", "role 60 500 12 60 999 20\n", kTarget, {500111}, -1, 1},
        {"no gold at all", "role 60 500 12 60 0 20\n", kTarget, {500111}, -1, 1},
        {"the target at its cap", "", 500115, {500111}, -1, 2},
        {"no such target", "", 999, {500111}, -1, 3},
        {"no material", "", kTarget, {}, -1, 4},
        {"a material not the club's", "", kTarget, {600111}, -1, 4},
        {"the target as its own material", "", 500111, {500111}, -1, 4},
        {"a material twice", "", kTarget, {500111, 500111}, -1, 4},
        {"a count past the frame", "", kTarget, {500111}, 3, 4},
        {"a line-up material", "", kTarget, {500111, 500102}, -1, 5},
        {"a locked material", "", kTarget, {500113}, -1, 6},
        {"the wildcard", "", kTarget, {500114}, -1, 9},
        {"a scenario's refusal", "fail 20001 11\n", kTarget, {500111}, -1, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(row.extra);
        const StandInServer::ClubState before = club();
        EXPECT_EQ(levelUp(row.target, row.materials, 20001, row.count), row.code);
        const StandInServer::ClubState after = club();
        EXPECT_EQ(after.cards, before.cards);
        EXPECT_EQ(after.club.role.coins, before.club.role.coins);
    }
    // The guide's id refuses in the same layout.
    start("fail 12001 3\n");
    EXPECT_EQ(levelUp(kTarget, {500111}, 12001), 3);
}

}  // namespace
