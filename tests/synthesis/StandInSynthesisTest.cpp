// The stand-in server's synthesis: today's free refresh, the preview and
// its price, the commit of the kept preview, the recipes of the scenario
// and every refusal, as the client decodes the replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// The account and club ids must match the ones in kWorld.
constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;
// A card's id is the club id times 100 plus its place: the first is 500101 and the first material,
// at place 11, is 500111.
constexpr uint32_t kFirst = kClub * 100 + 1;
// Ten cards in the line-up, then the materials from place 11 (kFirst + 10).
const std::string kWorld =
    "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n"
    "role 50 123000 60 150 50000 20\n"
    "card 101 1\ncard 102 1\ncard 103 1\ncard 104 1\ncard 105 1\n"
    "card 151 1\ncard 152 1\ncard 153 1\ncard 154 1\ncard 155 1\n";

class StandInSynthesisTest : public ::testing::Test {
public:
    // The world with these cards from place 11 on, and those lines after.
    void start(const std::string& materials, const std::string& extra = "", const std::string& snapshot = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(kWorld + materials + extra, scenario, error)) << error;
        StandInServer::Options options;
        options.snapshotPath = snapshot;
        // The old server goes before the new one is made, so a second start with the same snapshot
        // path acts as a restart.
        server.reset();
        server = std::make_unique<StandInServer>(std::move(scenario), options);
        ASSERT_TRUE(server->listening());
        key = loginSeeded(*server);
        ASSERT_FALSE(key.empty());
    }
    // The body is the key, a currency byte for a refresh, a count byte and the ids at four bytes
    // each. A commit has no currency, so the default of -1 leaves that byte out. The count follows
    // the list, which lets a test send too few cards.
    Bytes send(int id, const std::vector<uint32_t>& ids, int currency = -1) {
        FrameBuilder frame{uint16_t(id)};
        frame.fixed(key);
        if (currency >= 0) frame.u8(uint32_t(currency));
        frame.u8(uint32_t(ids.size()));
        for (uint32_t i : ids) frame.u32(i);
        return exchange(server->gamePort(), frame.frame());
    }
    // 0 while today's free refresh is still there, 1 once it is used.
    int firstFree() {
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), keyed(20010, key)), 20010);
        return reply ? reply->getValidate() : -1;
    }
    // The refresh's result, and its preview when it has one.
    int refresh(const std::vector<uint32_t>& ids, int currency, MSG_SYNT_REFRESH_RESPONSE* preview = nullptr) {
        const Bytes frame = send(StandInServer::kSynthesisRefresh, ids, currency);
        // A refusal comes as a bare result in a frame of at most 5 bytes; a longer frame carries
        // the preview too.
        if (frame.size() <= 5) {
            auto bare = decoded<MSG_VALIDATE_RESPONSE>(frame, StandInServer::kSynthesisRefresh);
            return bare ? bare->getValidate() : -1;
        }
        auto full = decoded<MSG_SYNT_REFRESH_RESPONSE>(frame, StandInServer::kSynthesisRefresh);
        if (!full) return -1;
        if (preview) {
            preview->modelId = full->modelId;
            preview->color = full->color;
            preview->iLevel = full->iLevel;
            preview->tag = full->tag;
            preview->tagId[0] = full->tagId[0];
        }
        return full->iResult;
    }
    int commit(const std::vector<uint32_t>& ids) {
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(send(StandInServer::kSynthesisCommit, ids),
                                                             StandInServer::kSynthesisCommit);
        return reply ? reply->ival : -1;
    }
    // EXPECT is used because ASSERT cannot return from a function with a value; an unknown club
    // fails the test and gives a default state.
    StandInServer::ClubState club() const {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(kAccount, kClub, state));
        return state;
    }
    // Five ids in a row, by default 500111 to 500115, the first five materials.
    static std::vector<uint32_t> five(uint32_t from = kFirst + 10) { return {from, from + 1, from + 2, from + 3, from + 4}; }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

// The third card is better than the other four, so it decides the preview.
const std::string kPlain = "card 101 1\ncard 102 1\ncard 201 3\ncard 104 1\ncard 105 1\n";

TEST_F(StandInSynthesisTest, TheFreeRefreshThenGoldOrDiamonds) {
    start(kPlain);
    EXPECT_EQ(firstFree(), 0);
    MSG_SYNT_REFRESH_RESPONSE preview;
    // The club starts with 150 diamonds and 50000 gold. The first refresh is free even though it
    // names diamonds. After that diamonds cost 100 (150 to 50) and gold 20000 (50000 to 30000 to
    // 10000), and a refresh the club cannot pay for answers 1.
    EXPECT_EQ(refresh(five(), 2, &preview), 0);
    // The best of the five, a blue grade-B card: a grade-B blue at level 1.
    EXPECT_EQ(preview.modelId / 100, 2);
    EXPECT_EQ(preview.color, 3);
    EXPECT_EQ(preview.iLevel, 1);
    EXPECT_EQ(firstFree(), 1);
    EXPECT_EQ(club().club.role.diamonds, 150);
    EXPECT_EQ(refresh(five(), 2), 0);
    EXPECT_EQ(club().club.role.diamonds, 50);
    EXPECT_EQ(refresh(five(), 1), 0);
    EXPECT_EQ(club().club.role.coins, 30000);
    EXPECT_EQ(refresh(five(), 2), 1);  // 50 diamonds left
    EXPECT_EQ(refresh(five(), 1), 0);
    EXPECT_EQ(refresh(five(), 1), 1);  // 10000 gold left
    EXPECT_EQ(club().club.role.coins, 10000);
}

TEST_F(StandInSynthesisTest, TheUsedFreeRefreshOutlivesARestart) {
    testutil::TempDir folder;
    const std::string snapshot = folder.path() + "clubs.txt";
    start(kPlain, "", snapshot);
    ASSERT_EQ(refresh(five(), 1), 0);
    // The same scenario text is loaded again, so the used refresh can come from nowhere but the
    // snapshot.
    start(kPlain, "", snapshot);
    EXPECT_EQ(firstFree(), 1);
    // The preview lives in memory only.
    EXPECT_EQ(commit(five()), 4);
}

TEST_F(StandInSynthesisTest, EveryRefusalOfTheRefreshAndTheCommit) {
    // Places from m on: m + 1 is locked and m + 2 is the wildcard; the other five are plain and
    // make the valid set.
    const std::string lines =
        "card 101 1\ncard 102 1 lock=1\ncard 10001 1\ncard 104 1\ncard 105 1\ncard 106 1\ncard 107 1\n";
    struct Row {
        const char* name;
        int request;
        std::vector<uint32_t> ids;
        int currency;
        int result;
    };
    const uint32_t m = kFirst + 10;
    // The two requests number the same refusal differently: a line-up card is 2 for the refresh
    // and 1 for the commit, a locked card 5 and 6, the wildcard 7 and 8.
    const Row rows[] = {
        {"refresh: a line-up card", 20008, {kFirst, m, m + 3, m + 4, m + 5}, 1, 2},
        {"refresh: a locked card", 20008, {m, m + 1, m + 3, m + 4, m + 5}, 1, 5},
        {"refresh: the wildcard", 20008, {m, m + 2, m + 3, m + 4, m + 5}, 1, 7},
        {"refresh: four cards", 20008, {m, m + 3, m + 4, m + 5}, 1, 3},
        {"refresh: a card twice", 20008, {m, m, m + 3, m + 4, m + 5}, 1, 3},
        {"refresh: no such card", 20008, {m, m + 30, m + 3, m + 4, m + 5}, 1, 3},
        {"refresh: no such currency", 20008, {m, m + 3, m + 4, m + 5, m + 6}, 3, 3},
        {"commit: a line-up card", 20009, {kFirst, m, m + 3, m + 4, m + 5}, -1, 1},
        {"commit: no such card", 20009, {m, m + 30, m + 3, m + 4, m + 5}, -1, 2},
        {"commit: a locked card", 20009, {m, m + 1, m + 3, m + 4, m + 5}, -1, 6},
        {"commit: the wildcard", 20009, {m, m + 2, m + 3, m + 4, m + 5}, -1, 8},
        {"commit: no preview", 20009, {m, m + 3, m + 4, m + 5, m + 6}, -1, 4},
    };
    // One server takes all the rows, so a refusal that changed anything would show in the checks
    // after the loop.
    start(lines);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int result = row.request == 20008 ? refresh(row.ids, row.currency) : commit(row.ids);
        EXPECT_EQ(result, row.result);
    }
    // Nothing was charged, made or taken, and the free refresh is still there.
    EXPECT_EQ(firstFree(), 0);
    // Ten line-up cards and seven materials.
    EXPECT_EQ(club().cards.size(), 17u);
    // A commit takes only the five its preview was made from.
    EXPECT_EQ(refresh({m, m + 3, m + 4, m + 5, m + 6}, 1), 0);
    // Four of the right five are refused with 2, although a preview is now kept.
    EXPECT_EQ(commit({m, m + 3, m + 4, m + 5}), 2);
    EXPECT_EQ(club().cards.size(), 17u);
}

TEST_F(StandInSynthesisTest, TheCommitMakesTheKeptPreviewOnce) {
    start(kPlain);
    MSG_SYNT_REFRESH_RESPONSE preview;
    ASSERT_EQ(refresh(five(), 1, &preview), 0);
    // The five of the preview in another order: the commit must not depend on it.
    const std::vector<uint32_t> order = {kFirst + 14, kFirst + 12, kFirst + 10, kFirst + 13, kFirst + 11};
    EXPECT_EQ(commit(order), 0);
    const StandInServer::ClubState after = club();
    // 15 cards less the five used, plus the new one, make 11. The line-up keeps its ids and
    // places, and the new card comes last.
    ASSERT_EQ(after.cards.size(), 11u);
    for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(after.cards[n].id, kFirst + n);
    EXPECT_EQ(after.cards.back().model, preview.modelId);
    EXPECT_EQ(after.cards.back().colour, preview.color);
    EXPECT_EQ(after.club.role.coins, 50000);  // the day's first refresh was free, the commit costs nothing
    // The preview is used up.
    EXPECT_EQ(commit(five()), 2);
}

TEST_F(StandInSynthesisTest, TheRecipesOfTheScenario) {
    // A recipe line names the result model first and then its players, up to four.
    start("card 301 5\ncard 302 5\ncard 303 5\ncard 304 5\ncard 105 1\n",
          "recipe 2501 301 302 303 304\nrecipe 402 101\nrecipe 305 151 152 153 154\n");
    const Bytes frame = exchange(server->gamePort(), keyed(StandInServer::kSynthesisRecipes, key));
    auto recipes = decoded<MSG_SYNT_FORMULA_RESPONSE>(frame, StandInServer::kSynthesisRecipes);
    ASSERT_NE(recipes, nullptr);
    // Recipes keep the order of their lines, and the unused fourth entry has a count of 0.
    EXPECT_EQ(recipes->arrFormula[0].iNum, 4);
    EXPECT_EQ(recipes->arrFormula[0].arrModel[3], 304);
    EXPECT_EQ(recipes->arrFormula[0].iResultModel, 2501);
    EXPECT_EQ(recipes->arrFormula[1].iNum, 1);
    EXPECT_EQ(recipes->arrFormula[1].iResultModel, 402);
    EXPECT_EQ(recipes->arrFormula[2].iResultModel, 305);
    EXPECT_EQ(recipes->arrFormula[3].iNum, 0);
    // The four orange players and any fifth give the result, orange with tag 1.
    MSG_SYNT_REFRESH_RESPONSE preview;
    // The materials are 301 to 304 in orange plus 105, which is no part of the recipe.
    ASSERT_EQ(refresh(five(), 1, &preview), 0);
    EXPECT_EQ(preview.modelId, 2501);
    EXPECT_EQ(preview.color, 5);
    EXPECT_EQ(preview.tag, 1);
    EXPECT_EQ(preview.tagId[0], 1);

    Scenario bad;
    std::string error;
    // A result with five players is one too many.
    EXPECT_FALSE(Scenario::parse(kWorld + "recipe 1 2 3 4 5 6\n", bad, error));
    // Five recipe lines are refused as well.
    EXPECT_FALSE(Scenario::parse(kWorld + "recipe 1\nrecipe 2\nrecipe 3\nrecipe 4\nrecipe 5\n", bad, error));
}

}  // namespace
