// The stand-in's trainers: the list in the trainer layout with the club's
// tactic choice, the save of the head coach and the two tactics with its
// refusals, and the trainer records a snapshot keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Sample models: 601 knows tactics 1 and 2, 602 knows 3, 4, 6, 603 knows 8, 5, 7.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "trainer 601 3 20 1 innate=4,2,1\n"
    "trainer 602 5 30 2 learned=8:6\n"
    "trainer 603 2 10 0 exp=70 strength=1 lock=1\n";

// The id of the first trainer line in kWorld, the head coach; the assistant is kFirst + 1 and the
// free, locked trainer kFirst + 2.
constexpr uint32_t kFirst = StandInServer::kTrainerIds + 5001 * 100 + 1;

// Leaves the snapshot path unset, so the servers here start from the scenario text alone. A
// scenario that fails to parse is reported with EXPECT, as a function returning a value cannot use
// ASSERT.
std::unique_ptr<StandInServer> serverWith(const std::string& world) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(world, scenario, error)) << error;
    StandInServer::Options options;
    return std::make_unique<StandInServer>(std::move(scenario), options);
}

std::unique_ptr<MSG_TRAINER_LIST> listOf(StandInServer& server, const std::string& key) {
    return decoded<MSG_TRAINER_LIST>(exchange(server.gamePort(), keyed(23000, key)), 23000);
}

// Returns the server's result code, or -1 when no reply could be decoded. A trainer of 0 leaves
// the coaches as they are, and a tactic of 0 means none is played.
int save(StandInServer& server, const std::string& key, uint32_t trainer, uint16_t attack, uint16_t defence) {
    auto reply = decoded<MSG_VALIDATE_RESPONSE>(
        exchange(server.gamePort(), FrameBuilder(23001).fixed(key).u32(trainer).u16(attack).u16(defence).frame()), 23001);
    return reply ? reply->getValidate() : -1;
}

TEST(StandInTrainerTest, TheListCarriesEachTrainerAndTheCoachesTheTacticsArePlayedFrom) {
    auto server = serverWith(kWorld);
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(key.size(), 32u);
    auto list = listOf(*server, key);
    ASSERT_NE(list, nullptr);
    // The size must hold before the three entries are indexed. They come in the order of the
    // scenario's trainer lines.
    ASSERT_EQ(list->arrCard.size(), 3u);
    const MSG_CARDINFO_RESPONSE& head = list->arrCard[0];
    EXPECT_EQ(head.cardId, kFirst);
    EXPECT_EQ(head.modelId, 601);
    EXPECT_EQ(head.color, 3);
    EXPECT_EQ(head.iLevel, 20);
    EXPECT_EQ(head.bUsed, 1);
    // The three levels are those of innate=4,2,1, in the same order.
    EXPECT_EQ(std::vector<int>(head.sk, head.sk + 3), (std::vector<int>{4, 2, 1}));
    const MSG_CARDINFO_RESPONSE& assistant = list->arrCard[1];
    EXPECT_EQ(assistant.bUsed, 2);
    EXPECT_EQ(assistant.arrTacticId[0], 8);
    EXPECT_EQ(assistant.arrTacticLv[0], 6);
    const MSG_CARDINFO_RESPONSE& free = list->arrCard[2];
    EXPECT_EQ(free.bUsed, 0);
    EXPECT_DOUBLE_EQ(free.exp, 70);
    EXPECT_EQ(free.bLock, 1);
    EXPECT_EQ(free.iStrengthenNum, 1);
    EXPECT_EQ(free.iModel, 1);
    // The club plays tactic 1 for both: the head coach's, at his level of it.
    EXPECT_EQ(list->iAttackTacticId, 1);
    // The level is the head coach's own for the tactic: the 4 that opens his innate levels.
    EXPECT_EQ(list->iAttackTacticLv, 4);
    EXPECT_EQ(list->iAttackTacticOwner, kFirst);
    EXPECT_EQ(list->iDefendTacticId, 1);
    EXPECT_EQ(list->iDefendTacticOwner, kFirst);

    // A club without trainers: the same tactics, from no one.
    auto bare = serverWith("server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n");
    const std::string bareKey = loginSeeded(*bare);
    auto none = listOf(*bare, bareKey);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->arrCard.empty());
    EXPECT_EQ(none->iAttackTacticId, 1);
    // With nobody to take a level from, the list falls back to level 1 and owner 0.
    EXPECT_EQ(none->iAttackTacticLv, 1);
    EXPECT_EQ(none->iAttackTacticOwner, 0u);
}

TEST(StandInTrainerTest, ASaveMovesTheHeadCoachAndSetsTacticsItsCoachesKnow) {
    struct Row {
        const char* name;
        uint32_t trainer;
        uint16_t attack, defence;
        int result;
        std::vector<int> roles;
        uint16_t attackAfter, defenceAfter;
        uint32_t attackOwner, defenceOwner;
        int attackLevel;
    };
    // The head coach may supply any of his model's tactics, as 603 does with 8 and 7, its first
    // and third; an assistant supplies only his first, so 602 gives 3 but not the 8 he has
    // learned. In the row where no coach knows tactic 1, its only knower, 601, would lose his role
    // to the new head coach, so the save is refused with 2 and the change of coach is dropped too.
    // The refused rows all end in the starting state: tactic 1 for both, at level 4.
    const Row rows[] = {
        {"the head coach's own tactics", kFirst, 1, 2, 0, {1, 2, 0}, 1, 2, kFirst, kFirst, 4},
        {"a new head coach, the former loses the role", kFirst + 2, 8, 7, 0, {0, 2, 1}, 8, 7, kFirst + 2, kFirst + 2, 1},
        {"an assistant's first tactic", kFirst, 3, 0, 0, {1, 2, 0}, 3, 0, kFirst + 1, 0, 1},
        {"no trainer keeps the coaches", 0, 3, 2, 0, {1, 2, 0}, 3, 2, kFirst + 1, kFirst, 1},
        {"no tactics", kFirst + 1, 0, 0, 0, {0, 1, 0}, 0, 0, 0, 0, 1},
        {"an assistant's later tactic is nobody's", kFirst, 8, 0, 2, {1, 2, 0}, 1, 1, kFirst, kFirst, 4},
        {"no coach knows it, nothing moves", kFirst + 2, 1, 0, 2, {1, 2, 0}, 1, 1, kFirst, kFirst, 4},
        {"no such trainer", kFirst + 9, 1, 2, 1, {1, 2, 0}, 1, 1, kFirst, kFirst, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row, so every row starts from kWorld and their order does not
        // matter.
        auto server = serverWith(kWorld);
        const std::string key = loginSeeded(*server);
        EXPECT_EQ(save(*server, key, row.trainer, row.attack, row.defence), row.result);
        StandInServer::ClubState club;
        ASSERT_TRUE(server->findClub(100001, 5001, club));
        std::vector<int> roles;
        // Roles are gathered in scenario order, to match the row's list: 1 is the head coach, 2 an
        // assistant, 0 free.
        for (const StandInServer::Trainer& t : club.trainers) roles.push_back(t.role);
        EXPECT_EQ(roles, row.roles);
        auto list = listOf(*server, key);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->iAttackTacticId, row.attackAfter);
        EXPECT_EQ(list->iDefendTacticId, row.defenceAfter);
        EXPECT_EQ(list->iAttackTacticOwner, row.attackOwner);
        EXPECT_EQ(list->iDefendTacticOwner, row.defenceOwner);
        EXPECT_EQ(list->iAttackTacticLv, row.attackLevel);
        // The list a client sees must agree with the server's own state checked above.
        for (size_t i = 0; i < list->arrCard.size(); ++i) EXPECT_EQ(list->arrCard[i].bUsed, row.roles[i]) << i;
    }
}

TEST(StandInTrainerTest, ASnapshotKeepsTheTrainersAndTheChoice) {
    auto server = serverWith(kWorld);
    const std::string key = loginSeeded(*server);
    // Picks tactics and an owner that differ from the starting ones (1 and 1, from kFirst), so a
    // snapshot that lost the choice could not pass by falling back to them.
    ASSERT_EQ(save(*server, key, kFirst + 2, 8, 7), 0);
    StandInServer::ClubState club;
    ASSERT_TRUE(server->findClub(100001, 5001, club));
    // Formats and parses in memory, with no file or second server: one account holding the one
    // club just read.
    const std::string text = SnapshotFile::format({{100001, 0, {club}}});
    std::vector<SnapshotFile::Account> accounts;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(text, accounts, error)) << error << "\n" << text;
    // Refers into the accounts list, so it is used up before the next parse fills that list again.
    const StandInServer::ClubState& read = accounts.at(0).clubs.at(0);
    EXPECT_EQ(read.trainers, club.trainers);
    EXPECT_EQ(read.attackTactic, 8);
    EXPECT_EQ(read.attackOwner, kFirst + 2);
    EXPECT_EQ(read.defendTactic, 7);
    EXPECT_EQ(read.defendOwner, kFirst + 2);

    // A snapshot written before the trainers: none, and the first tactics.
    ASSERT_TRUE(SnapshotFile::parse("courtserver snapshot 2\naccount 100001\nclub 5001 1 1 17 \"x\"\nstars 0\nend 4\n",
                                    accounts, error))
        << error;
    // The list still held three trainers from the parse before, so an empty one here also shows
    // that parse() replaces what it is given instead of adding to it.
    EXPECT_TRUE(accounts.at(0).clubs.at(0).trainers.empty());
    EXPECT_EQ(accounts.at(0).clubs.at(0).attackTactic, StandInServer::kClubAttackTactic);

    // Words it cannot trust, in a scenario and in a snapshot; ids are the server's.
    for (const char* words : {"innate=1,2,3,4", "learned=5", "lock=2", "colour=1", "4"}) {
        SCOPED_TRACE(words);
        Scenario scenario;
        EXPECT_FALSE(Scenario::parse(std::string(kWorld) + "trainer 601 1 1 0 " + words + "\n", scenario, error));
        // The end count of 5 is right for this text, which leaves the trainer's words as the only
        // reason to refuse it.
        EXPECT_FALSE(SnapshotFile::parse(std::string("courtserver snapshot 2\naccount 100001\nclub 5001 1 1 17 \"x\"\n") +
                                             "trainer 601 1 1 0 " + words + "\nstars 0\nend 5\n",
                                         accounts, error));
    }
    Scenario scenario;
    // An id is refused in a scenario, where the server does the numbering, but belongs in a
    // snapshot, where the tactic owners refer to it.
    EXPECT_FALSE(Scenario::parse(std::string(kWorld) + "trainer 601 1 1 0 id=7\n", scenario, error));
    EXPECT_FALSE(SnapshotFile::parse("courtserver snapshot 2\naccount 100001\nclub 5001 1 1 17 \"x\"\n"
                                     "trainer 601 1 1 0 id=9\ntrainer 601 1 1 0 id=9\nstars 0\nend 6\n",
                                     accounts, error));
    // The message names the repeated id, which shows that the words id=9 were understood and only
    // their second use was refused.
    EXPECT_NE(error.find("two trainers of id 9"), std::string::npos) << error;
}

}  // namespace
