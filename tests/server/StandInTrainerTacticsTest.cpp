// The stand-in's trainer tactics: raising levels for gold (23003),
// forgetting a learned tactic for diamonds (23008) and learning a tactic
// from another trainer card, which goes (23007), with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Sample models: 601 (quality 2) knows tactics 1 and 2, 602 (quality 3)
// 3, 4, 6, 603 (quality 4) 8, 5, 7. Tactics 1-2 are of quality 1, 7-8 of 4.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 10 0 30 150 100000 6\n"
    "trainer 601 3 20 1 innate=4,2,1\n"          // 1: the head coach
    "trainer 602 5 30 2 learned=8:6\n"           // 2: an assistant
    "trainer 603 2 40 0 innate=45,3,2\n"         // 3: free
    "trainer 602 3 10 0 learned=0:0,1:7\n"       // 4: free, slot 1 empty
    "trainer 603 2 10 0 lock=1\n"                // 5: locked
    "trainer 601 3 20 0 learned=8:1,5:1,7:1\n";  // 6: all slots taken

// The server numbers a club's trainers in the order of their scenario lines, from 1: for club 5001
// the nth is kTrainerIds + 500100 + n. The refusal rows use 99 as a trainer the club does not
// have.
uint32_t idOf(int n) { return StandInServer::kTrainerIds + 5001 * 100 + uint32_t(n); }

// Gives each test its own server and session, so gold, diamonds and trainers start from kWorld
// every time. The helpers send one request each and return the result code, or -1 if no reply
// could be decoded, a value no test expects. Effects are then read back through list() and role(),
// which ask the server again instead of relying on the reply.
class StandInTrainerTacticsTest : public ::testing::Test {
public:
    // A failed ASSERT here also keeps the test body from running, so the tests can use the server
    // and key without checking them.
    void SetUp() override {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(kWorld, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario), StandInServer::Options());
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    std::unique_ptr<MSG_TRAINER_LIST> list() {
        return decoded<MSG_TRAINER_LIST>(exchange(server->gamePort(), keyed(23000, key)), 23000);
    }
    // The pointer leads into the list passed in and is good only as long as that list lives;
    // trainer(*list(), 2)->... works because the temporary lasts to the end of the full
    // expression. Null means the club has no such trainer.
    const MSG_CARDINFO_RESPONSE* trainer(const MSG_TRAINER_LIST& l, int n) {
        for (const MSG_CARDINFO_RESPONSE& c : l.arrCard)
            if (c.cardId == idOf(n)) return &c;
        return nullptr;
    }
    std::unique_ptr<MSG_ROLEINFO_RESPONSE> role() {
        return decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), keyed(11000, key)), 11000);
    }
    // The tests send six levels: the first three go to the trainer's own tactics (sk), the last
    // three to the learned slots (arrTacticLv). Each is the level wanted, not the number of levels
    // to add.
    int raise(uint32_t id, std::vector<unsigned> levels) {
        FrameBuilder f(23003);
        f.fixed(key).u32(id);
        for (unsigned v : levels) f.u8(v);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), f.frame()), 23003);
        return reply ? reply->ival : -1;
    }
    // Slots count from 1 in the request but from 0 in the list: forgetting slot 1 clears
    // arrTacticId[0].
    int forget(uint32_t id, unsigned slot) {
        auto reply = decoded<MSG_CARDSELL_RESPONSE>(
            exchange(server->gamePort(), FrameBuilder(23008).fixed(key).u32(id).u8(slot).frame()), 23008);
        return reply ? reply->iResult : -1;
    }
    int study(uint32_t target, uint32_t material, unsigned tactic) {
        auto reply = decoded<MSG_CARDSELL_RESPONSE>(
            exchange(server->gamePort(), FrameBuilder(23007).fixed(key).u32(target).u32(material).u8(tactic).frame()), 23007);
        return reply ? reply->iResult : -1;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInTrainerTacticsTest, RaisesChargeEveryLevelPassed) {
    // Tactic 1 from 4 to 6: 1060 + 1150; position 3 (no key) and the empty
    // slots are passed over.
    EXPECT_EQ(raise(idOf(1), {6, 2, 9, 0, 0, 0}), 0);
    auto l = list();
    ASSERT_NE(l, nullptr);
    // Only the first position moves: the second already stands at the 2 asked for, and the third
    // stays at 1 although 9 was asked.
    EXPECT_EQ(trainer(*l, 1)->sk[0], 6);
    EXPECT_EQ(trainer(*l, 1)->sk[1], 2);
    EXPECT_EQ(trainer(*l, 1)->sk[2], 1);
    EXPECT_EQ(role()->iMoney, 100000 - 2210);
    // A learned tactic: tactic 8 (quality 4) from 6 to 7 on the assistant.
    EXPECT_EQ(raise(idOf(2), {1, 1, 1, 7, 0, 0}), 0);
    EXPECT_EQ(trainer(*list(), 2)->arrTacticLv[0], 7);
    // Both charges fit one formula, quality x 10 x level squared + 900 for each level left behind:
    // quality 1 at level 4 gives 160 + 900 = 1060, and quality 4 at level 6 gives 1440 + 900 =
    // 2340. That leaves 95450 gold.
    EXPECT_EQ(role()->iMoney, 100000 - 2210 - (4 * 10 * 36 + 900));
}

TEST_F(StandInTrainerTacticsTest, RaiseRefusalsChangeNothing) {
    struct Row {
        const char* what;
        uint32_t id;
        std::vector<unsigned> levels;
        int result;
    };
    // Trainer 1 is of level 20, so 21 is too high. Trainer 3 holds 45, 3 and 2, so asking for 40,
    // 3 and 2 succeeds but raises and charges nothing. The last row stays within the assistant's
    // level of 30 and so gets as far as the gold: 24 levels from 6 to 30 cost 361600 by the
    // formula above, against 100000 held.
    const Row rows[] = {
        {"no such trainer", idOf(99), {5, 2, 1, 0, 0, 0}, 3},
        {"above the trainer's level", idOf(1), {21, 2, 1, 0, 0, 0}, 2},
        {"levels below those held are kept", idOf(3), {40, 3, 2, 0, 0, 0}, 0},
        {"the gold short", idOf(2), {1, 1, 1, 30, 0, 0}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int before = role()->iMoney;
        EXPECT_EQ(raise(row.id, row.levels), row.result);
        EXPECT_EQ(role()->iMoney, before);
    }
    // The raise that could not be paid in full is not done in part: the level is still 6.
    EXPECT_EQ(trainer(*list(), 2)->arrTacticLv[0], 6);
}

TEST_F(StandInTrainerTacticsTest, ForgettingClearsTheSlotForDiamonds) {
    struct Row {
        const char* what;
        uint32_t id;
        unsigned slot;
        int result;
    };
    // The rows share one server and their order matters. The club starts with 150 diamonds and the
    // row that succeeds takes 100, so the last row finds only 50 and is refused for that reason.
    const Row rows[] = {
        {"no such trainer", idOf(99), 1, 1}, {"slot 0", idOf(2), 0, 5}, {"slot 4", idOf(2), 4, 5},
        {"an empty slot", idOf(2), 2, 6},    {"done", idOf(2), 1, 0},   {"the diamonds short", idOf(6), 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(forget(row.id, row.slot), row.result);
    }
    EXPECT_EQ(trainer(*list(), 2)->arrTacticId[0], 0);
    EXPECT_EQ(trainer(*list(), 2)->arrTacticLv[0], 0);
    EXPECT_EQ(role()->iDiamond, 50);
    // The refused trainer keeps its tactic, so the slot is not cleared before the price is
    // checked.
    EXPECT_EQ(trainer(*list(), 6)->arrTacticId[0], 8);
}

TEST_F(StandInTrainerTacticsTest, LearningTakesTheListedTacticAndConsumesTheMaterial) {
    // Material 4 (quality 3) lists 3, 4, 6, then learned 1: the client sends
    // 4 for the third and 5 for the fourth.
    EXPECT_EQ(study(idOf(1), idOf(4), 4), 0);
    auto l = list();
    // The material has left the club, not just lost its tactic.
    EXPECT_EQ(trainer(*l, 4), nullptr);
    // A learned tactic goes into the target's first empty slot. Trainer 1 starts with none, so
    // this one lands in slot 0 and the next in slot 1.
    EXPECT_EQ(trainer(*l, 1)->arrTacticId[0], 6);
    EXPECT_EQ(trainer(*l, 1)->arrTacticLv[0], 1);
    // 6 is of quality 3 at level 1 on the material.
    EXPECT_EQ(role()->iMoney, 100000 - (3 * 8000 + 400 + 11600));
    // Material 3 (quality 4) at its first tactic, level 45, for a target of level 20.
    EXPECT_EQ(study(idOf(1), idOf(3), 1), 0);
    EXPECT_EQ(trainer(*list(), 1)->arrTacticId[1], 8);
    // The level carried over is capped at the target's own: 45 on the material becomes 20.
    EXPECT_EQ(trainer(*list(), 1)->arrTacticLv[1], 20);
}

TEST_F(StandInTrainerTacticsTest, LearningRefusals) {
    struct Row {
        const char* what;
        uint32_t target, material;
        unsigned tactic;
        int result;
    };
    // Trainer 1 is itself a coach, yet offering it as its own material gives 3 and not 9, so that
    // check comes before the one for coaches. In the "known" row the first tactic of material 3 is
    // 8, which the assistant has already learned; in the last row trainer 6 has all three slots
    // filled.
    const Row rows[] = {
        {"no target", idOf(99), idOf(3), 1, 1},
        {"no material", idOf(1), idOf(99), 1, 3},
        {"the target itself", idOf(1), idOf(1), 1, 3},
        {"no such tactic", idOf(1), idOf(3), 4, 3},
        {"locked", idOf(1), idOf(5), 1, 8},
        {"a coach", idOf(1), idOf(2), 1, 9},
        {"known", idOf(2), idOf(3), 1, 6},
        {"no free slot", idOf(6), idOf(4), 1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(study(row.target, row.material, row.tactic), row.result);
    }
    // Checked once after all the rows: a refusal that still took a trainer or gold would show
    // here.
    EXPECT_EQ(list()->arrCard.size(), 6u) << "no material consumed";
    EXPECT_EQ(role()->iMoney, 100000);
}

}  // namespace
