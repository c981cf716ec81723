// The card warehouse's and the club profile's requests: selling with its
// refusals and the gold after, the whole locked set, another club of this
// server and the honour counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// Club 5001 holds twelve cards, ids 500101 to 500112 (1-10 in the line-up
// until a save), the twelfth locked; club 6001 is another club of the server.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 3 500 12 60 1000 9\n"
    "card 101 3\ncard 202 2\ncard 203 2\ncard 304 1\ncard 305 1\ncard 206 1\ncard 207 1\n"
    "card 208 1\ncard 209 1\ncard 210 1\ncard 311 1 level=5\ncard 212 1 lock=1\n"
    "honours 3 0 12 65535\n"
    "rival 6001 7700 对手球会\n"
    "role 8 4000 0 0 0 6\n"
    "card 101 4\ncard 102 3\ncard 103 2\n"
    "honours 1 2 3 4\n"
    "stars 3 3 3 3 3 3 3 3 3 3\n"
    "training 1 2 101:3\n"
    "title 11 1 [[10,10]]\n"
    "rival 6002 100 无荣誉球会\n";

// A card's id is the club id times 100 plus its place in the seed counted from 1, so kFirstCard +
// 10 is the eleventh card, 500111.
constexpr uint32_t kFirstCard = 500101;

class StandInProfileTest : public ::testing::Test {
public:
    // Replaces server and key together. On a second call the new server is constructed before the
    // assignment destroys the old one, so with the same snapshot path it must find state written
    // while the first was still alive. A failed ASSERT only leaves start, not the calling test.
    void start(const std::string& extra = "", const std::string& snapshot = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        StandInServer::Options options;
        options.snapshotPath = snapshot;
        server = std::make_unique<StandInServer>(std::move(scenario), options);
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    // Selling and locking share this body: the key, a u16 count and that many u32 ids. An empty
    // list goes out as a bare count of 0.
    Bytes withIds(int id, const std::vector<uint32_t>& ids) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key).u16(unsigned(ids.size()));
        for (uint32_t card : ids) f.u32(card);
        return exchange(server->gamePort(), f.frame());
    }
    std::unique_ptr<MSG_CARDSELL_RESPONSE> sell(const std::vector<uint32_t>& ids) {
        return decoded<MSG_CARDSELL_RESPONSE>(withIds(21001, ids), 21001);
    }
    // Gives -1 when no reply decodes, a value that none of the expected codes takes.
    int lock(const std::vector<uint32_t>& ids) {
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(withIds(21002, ids), 21002);
        return reply ? reply->getValidate() : -1;
    }
    // The payload goes out byte for byte, so callers write ids by hand, high byte first: 0x17,
    // 0x71 is 6001. This also lets a test send a body that is too short.
    Bytes ask(int id, const Bytes& payload) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key);
        for (unsigned char b : payload) f.u8(b);
        return exchange(server->gamePort(), f.frame());
    }
    // Reads the server's own state instead of asking over the protocol, so a reply can be checked
    // against what was stored. ASSERT cannot be used here because the function returns a value.
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    std::vector<uint32_t> ids() {
        std::vector<uint32_t> out;
        for (const auto& c : club().cards) out.push_back(c.id);
        return out;
    }
    std::vector<uint32_t> locked() {
        std::vector<uint32_t> out;
        for (const auto& c : club().cards) {
            if (c.locked) out.push_back(c.id);
        }
        return out;
    }
    std::vector<uint16_t> honoursOf(const Bytes& payload) {
        auto reply = decoded<MSG_HONOR_RESPONSE>(ask(11003, payload), 11003);
        if (!reply) return {};
        return std::vector<uint16_t>(reply->arrValue, reply->arrValue + 4);
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInProfileTest, ASaleTakesTheCardsAndAnswersTheGoldAfter) {
    start();
    // Card 11 (model 311, level 5): 3 x 400 + 5 x 20 - 20.
    auto reply = sell({kFirstCard + 10});
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->iResult, 0);
    EXPECT_EQ(reply->iMoney, 1000u + 1280u);
    EXPECT_EQ(club().club.role.coins, 2280);
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < 12; ++i) {
        // Index 10 is the sold card; the others must keep their ids and their order.
        if (i != 10) kept.push_back(kFirstCard + i);
    }
    EXPECT_EQ(ids(), kept);
    // The card list the warehouse fetches again shows the same.
    auto all = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(20000, key)), 20000);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->arrCard.size(), 11u);
    EXPECT_EQ(all->arrCard.back().cardId, kFirstCard + 11);
    EXPECT_EQ(all->arrCard.back().bLock, 1);
}

TEST_F(StandInProfileTest, SaleRefusalsLeaveTheClubAsItWas) {
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        int result;
    };
    // Code 1 covers a list that is empty, repeats an id or names a card the club lacks, 2 a card
    // in the line-up, 3 a locked one. The starter's case also lists the sellable eleventh card, so
    // one bad id refuses the whole list.
    const Case cases[] = {
        {"no such card", {999}, 1},
        {"named twice", {kFirstCard + 10, kFirstCard + 10}, 1},
        {"nothing", {}, 1},
        {"a starter", {kFirstCard + 10, kFirstCard}, 2},
        {"the bench", {kFirstCard + 9}, 2},
        {"locked", {kFirstCard + 11}, 3},
    };
    start();
    // The cases run against one server, so a refusal that changed anything would upset those after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = sell(c.ids);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->iResult, c.result);
        EXPECT_EQ(ids().size(), 12u);
        EXPECT_EQ(club().club.role.coins, 1000);
    }
    // A card of the camp: the bench of two, then cards 8, 9 and 11 in the camp.
    FrameBuilder save(42000);
    save.fixed(key);
    // The values are indexes from kFirstCard, and 99 is sent as a card id of 0 for an empty place.
    // Index 9 appears nowhere, which takes the tenth card off the bench and makes it free to sell.
    const uint32_t slots[14] = {0, 1, 2, 3, 4, 5, 6, 99, 99, 99, 7, 8, 10, 99};
    for (uint32_t place : slots) save.u32(place == 99 ? 0 : kFirstCard + place);
    auto saved = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(exchange(server->gamePort(), save.frame()), 42000);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->ival, 0);
    EXPECT_EQ(sell({kFirstCard + 10})->iResult, 5);
    EXPECT_EQ(sell({kFirstCard + 9})->iResult, 0) << "off the bench since the save";
    // What the scenario asks for, in the sale's own layout.
    start("fail 21001 7\n");
    auto refused = sell({kFirstCard + 10});
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->iResult, 7);
    EXPECT_EQ(ids().size(), 12u);
}

TEST_F(StandInProfileTest, TheLockRequestSetsExactlyTheSetItCarries) {
    start();
    EXPECT_EQ(locked(), std::vector<uint32_t>({kFirstCard + 11}));
    // The twelfth card is not in this list, so its seeded lock must fall: the request replaces the
    // set and does not add to it.
    EXPECT_EQ(lock({kFirstCard + 2, kFirstCard + 10}), 0);
    EXPECT_EQ(locked(), std::vector<uint32_t>({kFirstCard + 2, kFirstCard + 10}));
    EXPECT_EQ(lock({}), 0);
    EXPECT_TRUE(locked().empty());
    // A card not the club's refuses the whole set.
    EXPECT_EQ(lock({kFirstCard, 600101}), 1);
    EXPECT_TRUE(locked().empty());
    // A count the frame does not hold.
    FrameBuilder cut(21002);
    // The count announces three ids and one follows; that one must not be locked either.
    cut.fixed(key).u16(3).u32(kFirstCard);
    auto reply = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), cut.frame()), 21002);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->getValidate(), 1);
    EXPECT_TRUE(locked().empty());
}

TEST_F(StandInProfileTest, SalesAndLocksSurviveARestart) {
    testutil::TempDir dir;
    const std::string path = dir.path() + "state.txt";
    start("", path);
    ASSERT_EQ(sell({kFirstCard + 10})->iResult, 0);
    ASSERT_EQ(lock({kFirstCard + 3}), 0);
    const std::vector<uint32_t> before = ids();
    // The seed again gives twelve cards and 1000 coins, so the eleven cards and 2280 coins found
    // below come from the snapshot.
    start("", path);
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(locked(), std::vector<uint32_t>({kFirstCard + 3}));
    EXPECT_EQ(club().club.role.coins, 2280);
    EXPECT_EQ(honoursOf({0xff, 0xff, 0xff, 0xff, 0}), std::vector<uint16_t>({3, 0, 12, 65535}));
}

TEST_F(StandInProfileTest, AnotherClubOfThisServerIsShownAndAnUnknownOneClosed) {
    start();
    auto view = decoded<MSG_ROLEINFOWITHCARD_RESPONSE>(ask(11002, {0, 0, 0x17, 0x71}), 11002);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->roleInfo->sName, "对手球会");
    EXPECT_EQ(view->roleInfo->iLevel, 8);
    EXPECT_EQ(view->iClubValue, 7700u);
    ASSERT_EQ(view->cardList->arrCard.size(), 3u);
    EXPECT_EQ(view->cardList->arrCard[0].modelId, 101);
    EXPECT_EQ(view->cardList->arrCard[0].bUsed, 1);
    EXPECT_EQ(view->roleInfo->iRoleValue22, 0u);
    // 0x1389 is 5001, the session's own club, and 0x1b59 below is 7001, which the world does not
    // hold. Both get no reply at all instead of an error code.
    EXPECT_TRUE(ask(11002, {0, 0, 0x13, 0x89}).empty()) << "the own club is nobody's rival";
    EXPECT_TRUE(ask(11002, {0, 0, 0x1b, 0x59}).empty());
}

TEST_F(StandInProfileTest, HonoursOfTheOwnClubOrAnotherByTheFlag) {
    start();
    struct Case {
        const char* name;
        Bytes payload;
        std::vector<uint16_t> counters;
    };
    // The payload is a four-byte club id and a flag: 0 asks for the own club, here with 0xffffffff
    // as the id, and 1 for the club named. 0x1772 is 6002, which has no honours line and reads as
    // four zeros.
    const Case cases[] = {
        {"own", {0xff, 0xff, 0xff, 0xff, 0}, {3, 0, 12, 65535}},
        {"a rival", {0, 0, 0x17, 0x71, 1}, {1, 2, 3, 4}},
        {"a rival without a line", {0, 0, 0x17, 0x72, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(honoursOf(c.payload), c.counters);
    }
    EXPECT_TRUE(ask(11003, {0, 0, 0x1b, 0x59, 1}).empty()) << "an unknown club is closed unanswered";
    EXPECT_TRUE(ask(11003, {0xff, 0xff}).empty()) << "a cut request";
}

TEST_F(StandInProfileTest, ARivalsTrainingAndTitlesAreItsOwn) {
    start();
    auto training = decoded<MSG_BUFFTEAM_LIST>(ask(54000, {0, 0, 0x17, 0x71}), 54000);
    ASSERT_NE(training, nullptr);
    ASSERT_EQ(training->arrTeam.size(), 1u);
    auto titles = decoded<MSG_GETMYTITLE_LIST>(ask(63000, {0, 0, 0x17, 0x71}), 63000);
    ASSERT_NE(titles, nullptr);
    ASSERT_EQ(titles->arrTitle.size(), 1u);
    // 6002 has no title line and must answer with an empty list, neither 6001's title nor a closed
    // connection.
    auto none = decoded<MSG_GETMYTITLE_LIST>(ask(63000, {0, 0, 0x17, 0x72}), 63000);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->arrTitle.empty());
}

TEST_F(StandInProfileTest, AnotherClubsAchievementsGoByItsStars) {
    start();
    const auto chests = [this](uint32_t club) {
        return decoded<MSG_ACTIVITY_INFO>(exchange(server->gamePort(), FrameBuilder(52000).fixed(key).u32(club).frame()),
                                          52000);
    };
    // Thirty stars on tier 0's first ten clubs reach its first segment chest.
    auto rival = chests(6001);
    ASSERT_NE(rival, nullptr);
    ASSERT_EQ(rival->arrItem.size(), 8u);
    // The seed's stars line gives 6001 ten clubs at three stars each, 30 in all. The own club,
    // asked for with id 0, has no such line, so its item stays at 0.
    EXPECT_EQ(rival->arrItem[7].iStatus & 1u, 1u);
    auto own = chests(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->arrItem[7].iStatus, 0u);
    EXPECT_TRUE(exchange(server->gamePort(), FrameBuilder(52000).fixed(key).u32(9999).frame()).empty());
}

}  // namespace
