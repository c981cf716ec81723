// The stand-in server's career card requests: a slot filled (55014), cards
// sold (55037) and the locked set replaced (55038), with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;
// Has no career line of its own, so a test that adds nothing to it gets a club without a career
// player.
const std::string kWorld =
    "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\ncard 101 1\ncard 102 1\n";
// A level-12 career player of slot 2 (model 3002) with four career cards:
// 201 in slot 1, then 203, a level-20 205 and 202, free. The stand-in gives
// a model the sample table's positions: its last digit and the next one.
const std::string kCareer =
    "career 5001 3002 3 12 4500 1 9 [1,2,3,4,5,6,7,8,9,10,11,24,10,] 小飞侠\n"
    "careercard 5001 201 4 10 1\n"
    "careercard 5001 203 2 5 0\n"
    "careercard 5001 205 2 20 0\n"
    "careercard 5001 202 2 7 0\n";

// The extra lines come after the world because they refer to its club. A parse error is reported
// through EXPECT, as ASSERT cannot be used in a function that returns a value; the caller still
// gets a scenario.
Scenario world(const std::string& extra) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(kWorld + extra, scenario, error)) << error;
    return scenario;
}

// The session key always comes first in the body, and the bytes of the particular request follow
// it.
Bytes request(StandInServer& server, const std::string& key, int id, const Bytes& after = {}) {
    FrameBuilder frame{uint16_t(id)};
    frame.fixed(key);
    for (uint8_t b : after) frame.u8(b);
    return exchange(server.gamePort(), frame.frame());
}

// Highest byte first: 0x12345678 becomes 12 34 56 78.
Bytes u32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
// The ids follow one another with no count in front, so two cards are eight bytes and an empty
// list is no bytes at all.
Bytes ids(const std::vector<uint32_t>& list) {
    Bytes out;
    for (uint32_t id : list) {
        const Bytes b = u32(id);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The career cards as 55036 lists them: the player's own first.
std::unique_ptr<MSG_CARDINFO_LIST> careerCards(StandInServer& server, const std::string& key) {
    // Scenario lines carry no card ids, so the tests take them from this list by position: 0 is
    // the player, and the careercard lines follow in their order.
    return decoded<MSG_CARDINFO_LIST>(request(server, key, StandInServer::kCareerCards), StandInServer::kCareerCards);
}

// -1 stands for a reply that could not be decoded. No test expects it, so such a reply fails the
// comparison and no null pointer is followed.
int validate(StandInServer& server, const std::string& key, int id, const Bytes& payload) {
    auto reply = decoded<MSG_VALIDATE_RESPONSE>(request(server, key, id, payload), id);
    return reply ? reply->getValidate() : -1;
}

TEST(StandInCareerCardsTest, ASlotTakesACardThatCanPlayItOrIsRefusedByItsRule) {
    struct Row {
        const char* name;
        std::string extra;  // scenario lines after the world
        uint8_t slot;
        int card;  // index in 55036's list (0 the player's own), or -1 an unknown id
        int result;
    };
    // Several rows break more than one rule and so fix the order of the checks. Without a career
    // player the unknown card gives 9, not 6. Card 201 plays 1 and 2, yet for slot 3 it gives 10,
    // not 1, because being in the lineup counts before the position. Card 205 does play slot 1, so
    // only its level 20 against the player's 12 refuses it. The scenario's refusal repeats the
    // request of the last row, which succeeds without the fail line.
    const Row rows[] = {
        {"no career player", "", 1, -1, 9},
        {"back with the club", "career 5001 3002 3 12 4500 0 9 [1,] 小飞侠\ncareercard 5001 202 2 7 0\n", 3, 1, 11},
        {"an unknown card", kCareer, 3, -1, 6},
        {"the player's own slot", kCareer, 2, 4, 8},
        {"a card already in the lineup", kCareer, 3, 1, 10},
        {"neither position", kCareer, 1, 2, 1},
        {"above the player's level", kCareer, 1, 3, 12},
        {"the scenario's refusal", kCareer + "fail 55014 4\n", 3, 4, 4},
        {"the substitute place of its second position", kCareer, 3, 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row, so a slot filled in one cannot affect the next.
        StandInServer server(world(row.extra));
        const std::string key = loginSeeded(server);
        auto before = careerCards(server, key);
        ASSERT_TRUE(before);
        const uint32_t id = row.card < 0 ? 0x12345678 : before->arrCard[size_t(row.card)].cardId;
        Bytes payload = {row.slot};
        const Bytes idBytes = u32(id);
        payload.insert(payload.end(), idBytes.begin(), idBytes.end());
        EXPECT_EQ(validate(server, key, StandInServer::kCareerSlot, payload), row.result);
        auto after = careerCards(server, key);
        ASSERT_TRUE(after);
        if (row.result == 0) {
            // The same index is used before and after: filling a slot does not reorder the list.
            EXPECT_EQ(after->arrCard[size_t(row.card)].iCareerUsed, row.slot);
        } else {
            // A refused request must leave the lineup as it was, so every card is compared and not
            // just the one asked for.
            for (size_t i = 0; i < before->arrCard.size(); ++i) EXPECT_EQ(after->arrCard[i].bUsed, before->arrCard[i].bUsed);
        }
    }
}

// An occupied slot is no reason for refusal: the new card takes it, and the former card is set
// free in the same step.
TEST(StandInCareerCardsTest, ASlotsFormerCardLeavesIt) {
    // 155 plays 5 and 1 (the sample table's rule); 201 holds slot 1.
    StandInServer server(world(kCareer + "careercard 5001 155 2 5 0\n"));
    const std::string key = loginSeeded(server);
    auto before = careerCards(server, key);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->arrCard[1].iCareerUsed, 1);
    Bytes payload = {1};
    // Index 5 is the card added above, after the player and the four cards of kCareer. At level 5
    // it stays below the player's 12, so the level rule does not interfere.
    const Bytes idBytes = u32(before->arrCard[5].cardId);
    payload.insert(payload.end(), idBytes.begin(), idBytes.end());
    EXPECT_EQ(validate(server, key, StandInServer::kCareerSlot, payload), 0);
    auto after = careerCards(server, key);
    EXPECT_EQ(after->arrCard[1].iCareerUsed, 0);
    EXPECT_EQ(after->arrCard[5].iCareerUsed, 1);
}

TEST(StandInCareerCardsTest, ASaleCreditsTheLevelsAndRefusesWhatMayNotGo) {
    StandInServer server(world(kCareer));
    const std::string key = loginSeeded(server);
    auto list = careerCards(server, key);
    ASSERT_TRUE(list);
    // The positions used below reach up to 4, so the size has to be certain first.
    ASSERT_EQ(list->arrCard.size(), 5u);
    const uint32_t player = list->arrCard[0].cardId, inSlot = list->arrCard[1].cardId;
    // free1 is the level-5 card 203 and free2 the level-7 card 202; index 3 between them is card
    // 205, which is locked next.
    const uint32_t free1 = list->arrCard[2].cardId, free2 = list->arrCard[4].cardId;
    ASSERT_EQ(validate(server, key, StandInServer::kLockCareerCards, u32(list->arrCard[3].cardId)), 0);
    struct Row {
        const char* name;
        std::vector<uint32_t> cards;
        int result;
    };
    // A sale goes through whole or not at all. The first two rows both contain free1, which could
    // be sold alone, and still the list keeps its five cards.
    const Row refused[] = {
        {"an unknown card", {free1, 0x12345678}, 1},
        {"a card twice", {free1, free1}, 1},
        {"a locked card", {list->arrCard[3].cardId}, 3},
        {"the player's own card", {player}, 6},
        {"a card in the career lineup", {inSlot}, 7},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        auto reply = decoded<MSG_CARDSELL_RESPONSE>(request(server, key, StandInServer::kSellCareerCards, ids(row.cards)),
                                                    StandInServer::kSellCareerCards);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->iResult, row.result);
        EXPECT_EQ(careerCards(server, key)->arrCard.size(), 5u);
    }
    // Levels 5 and 7 at 100 gold a level.
    auto sold = decoded<MSG_CARDSELL_RESPONSE>(request(server, key, StandInServer::kSellCareerCards, ids({free1, free2})),
                                               StandInServer::kSellCareerCards);
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->iResult, 0);
    // The reply carries the new balance and not just the gain: (5 + 7) levels at 100 make 1200 on
    // top of the 5000 held before.
    EXPECT_EQ(sold->iMoney, 5000u + 1200u);
    EXPECT_TRUE(sold->sText.empty());
    auto after = careerCards(server, key);
    // Left are the player, the card in slot 1 and the locked card.
    ASSERT_EQ(after->arrCard.size(), 3u);
    for (const MSG_CARDINFO_RESPONSE& c : after->arrCard) EXPECT_TRUE(c.cardId != free1 && c.cardId != free2);
}

TEST(StandInCareerCardsTest, TheLockSetReplacesTheLockedCardsAndTheSnapshotKeepsIt) {
    // Declared before the servers and so destroyed after them: the folder exists as long as either
    // server may use the snapshot.
    testutil::TempDir folder;
    StandInServer::Options options;
    options.snapshotPath = folder.path() + "cards.snapshot";
    // Kept outside the block because the id is compared again after the first server has gone.
    uint32_t locked = 0;
    {
        StandInServer server(world(kCareer), options);
        const std::string key = loginSeeded(server);
        auto list = careerCards(server, key);
        ASSERT_TRUE(list);
        // One unknown id is enough to refuse the set, even beside a card that exists.
        EXPECT_EQ(validate(server, key, StandInServer::kLockCareerCards, ids({list->arrCard[2].cardId, 0x12345678})), 1);
        EXPECT_EQ(validate(server, key, StandInServer::kLockCareerCards, ids({list->arrCard[2].cardId, list->arrCard[3].cardId})), 0);
        // The whole new set: one of the two unlocked again.
        locked = list->arrCard[3].cardId;
        // Card 203 is unlocked simply by being left out. If the server added to the set instead of
        // replacing it, 203 would still be locked in the check after the restart.
        EXPECT_EQ(validate(server, key, StandInServer::kLockCareerCards, ids({locked})), 0);
    }
    // Starts after the block has destroyed the first server, with the same world and the same
    // snapshot path, so the lock found below must come from the snapshot.
    StandInServer resumed(world(kCareer), options);
    ASSERT_TRUE(resumed.listening()) << resumed.startError();
    const std::string key = loginSeeded(resumed);
    auto list = careerCards(resumed, key);
    ASSERT_TRUE(list);
    // Compared by card id, so this also requires the resumed server to give the cards the same ids
    // as before.
    for (const MSG_CARDINFO_RESPONSE& c : list->arrCard) EXPECT_EQ(c.bLock, c.cardId == locked ? 1 : 0) << c.cardId;
    // An empty set unlocks all.
    EXPECT_EQ(validate(resumed, key, StandInServer::kLockCareerCards, {}), 0);
    auto unlocked = careerCards(resumed, key);
    ASSERT_TRUE(unlocked);
    for (const MSG_CARDINFO_RESPONSE& c : unlocked->arrCard) EXPECT_EQ(c.bLock, 0);
}

}  // namespace
