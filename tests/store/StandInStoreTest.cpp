// The stand-in server's store: draws and their refusals, the timers, the
// market's refresh and purchases, a payment's credit and what the snapshot keeps.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "SnapshotFile.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "TempDir.h"
#include "net/records/CardRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/StoreRecords.h"

namespace {

using namespace standin_test;

constexpr uint32_t kAccount = 100001;
constexpr uint32_t kClub = 5001;

// Makes a server for one club that owns the given number of equal cards. Five give a bare line-up,
// and 60 fill the card bank so that a draw is refused. The extra lines set the role's balances.
std::unique_ptr<StandInServer> serverWith(const std::string& extra, int cards = 5) {
    std::string world = "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n";
    for (int i = 0; i < cards; ++i) world += "card 101 1\n";
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(world + extra, scenario, error)) << error;
    return std::make_unique<StandInServer>(std::move(scenario));
}

// The result of a draw (0 for a success) and the ids it drew.
struct Drawn {
    // Stays -1 when the reply fits neither layout, so that it cannot pass for a success or a
    // refusal code.
    int result = -1;
    int ids = 0;
};
Drawn drawOnce(StandInServer& server, const std::string& key, int tab, int pool, int mode, int id = 50000) {
    // The mode is 0 for a free draw, 1 for a paid single and 2 for ten.
    const Bytes reply = exchange(server.gamePort(), FrameBuilder(uint16_t(id)).fixed(key).u8(tab).u8(pool).u8(mode).frame());
    Drawn out;
    // A refusal holds a single result byte and is told from a list of drawn ids by its size, as
    // both come under the same id. The guide's draw is asked for under another id but answered
    // under 50000 too, hence the fixed id in both decodes.
    if (reply.size() <= 5) {
        auto refusal = decoded<MSG_VALIDATE_RESPONSE>(reply, 50000);
        if (refusal) out.result = refusal->getValidate();
        return out;
    }
    auto list = decoded<MSG_RANDOM_LIST>(reply, 50000);
    if (list) out = {0, list->iNum};
    return out;
}

// A server resuming a club in the given state: what no request could reach
// in a test's time (the free draws of a whole day) is set directly.
std::unique_ptr<StandInServer> serverFrom(const testutil::TempDir& folder, StandInServer::ClubState state) {
    const std::string path = folder.path() + "store.snapshot";
    std::string error;
    // The file must be written before the server is made, because the server resumes from it. The
    // scenario below names the club without any cards; those come from the given state.
    EXPECT_TRUE(SnapshotFile::save(path, SnapshotFile::format({{kAccount, 0, {state}}}), error)) << error;
    Scenario scenario;
    EXPECT_TRUE(Scenario::parse("server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\n",
                                scenario, error));
    StandInServer::Options options;
    options.snapshotPath = path;
    auto server = std::make_unique<StandInServer>(std::move(scenario), options);
    // Checked here so that a server that could not start is reported with its own error and not as
    // a failed login later.
    EXPECT_TRUE(server->listening()) << server->startError();
    return server;
}

StandInServer::ClubState club(const StandInServer& server) {
    StandInServer::ClubState state;
    EXPECT_TRUE(server.findClub(kAccount, kClub, state));
    return state;
}

TEST(StandInStoreTest, DrawsChargeCountAndRefuseByTheirRules) {
    struct Row {
        const char* name;
        std::string world;
        int cards;
        int tab, pool, mode;
        int repeat;  // the same draw first made this often
        int result;
        int32_t diamondsLeft;
    };
    // The fourth number of the role line is the diamonds. A single costs 30, so 100 leaves 70 and
    // 29 is one short; ten cost 270, so 300 leaves 30. Refused and free draws leave the balance as
    // it was.
    const Row rows[] = {
        {"a paid single", "role 1 0 30 100 5000 6\n", 5, 0, 0, 1, 0, 0, 70},
        {"a ten-draw", "role 1 0 30 300 5000 6\n", 5, 0, 0, 2, 0, 0, 30},
        {"the card bank full", "role 1 0 30 100 5000 6\n", 60, 0, 0, 1, 0, 1, 100},
        {"a free draw not yet due", "role 1 0 30 100 5000 6\n", 5, 0, 1, 0, 1, 3, 100},
        {"diamonds short", "role 1 0 30 29 5000 6\n", 5, 0, 0, 1, 0, 4, 29},
        {"the guide's draw", "role 1 0 30 100 5000 4\n", 5, 0, 1, 0, 0, 0, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto server = serverWith(row.world, row.cards);
        const std::string key = loginSeeded(*server);
        // In the row for a draw not yet due, this first draw starts the timer. It has to succeed,
        // or the refusal after it would have another cause.
        for (int i = 0; i < row.repeat; ++i) EXPECT_EQ(drawOnce(*server, key, row.tab, row.pool, row.mode).result, 0);
        // Two rows share tab, pool and mode: the refused free draw and the guide's. The expected
        // result is therefore part of the choice, and the guide's id goes to the one that
        // succeeds.
        const int id = row.result == 0 && row.mode == 0 && row.pool == 1 ? StandInServer::kGuideDraw : StandInServer::kDraw;
        const Drawn d = drawOnce(*server, key, row.tab, row.pool, row.mode, id);
        EXPECT_EQ(d.result, row.result);
        if (row.result == 0) EXPECT_EQ(d.ids, row.mode == 2 ? 10 : 1);
        EXPECT_EQ(club(*server).club.role.diamonds, row.diamondsLeft);
    }
}

TEST(StandInStoreTest, TheFirstPoolGivesFiveFreeDrawsADay) {
    testutil::TempDir folder;
    StandInServer::ClubState state;
    state.club.id = kClub;
    state.club.hasTeam = true;
    state.club.name = "老球会";
    state.cards = {{101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}};
    // Days are counted whole since 1970. With today's number the used counts below are today's:
    // tab 0 has no free draw left and tab 1 has one.
    state.store.freeDay = uint32_t(std::time(nullptr) / 86400);
    state.store.freeUsed[0] = StandInServer::kFreeDraws;
    state.store.freeUsed[1] = StandInServer::kFreeDraws - 1;
    auto server = serverFrom(folder, state);
    const std::string key = loginSeeded(*server);
    EXPECT_EQ(drawOnce(*server, key, 0, 0, 0).result, 2);
    EXPECT_EQ(drawOnce(*server, key, 1, 0, 0).result, 0);
    EXPECT_EQ(club(*server).store.freeUsed[1], StandInServer::kFreeDraws);
}

TEST(StandInStoreTest, AFreeDrawRestartsItsTimerAndDrawnCardsJoinTheList) {
    auto server = serverWith("role 1 0 30 100 5000 6\n");
    const std::string key = loginSeeded(*server);
    ASSERT_EQ(drawOnce(*server, key, 0, 0, 0).result, 0);
    ASSERT_EQ(drawOnce(*server, key, 1, 2, 2).result, 4) << "1800 diamonds for ten skill draws";
    auto timers = decoded<MSG_RANDOM_TIME>(exchange(server->gamePort(), keyed(50001, key)), 50001);
    ASSERT_NE(timers, nullptr);
    // The timer restarts at 600 seconds and may have lost one by the time it is asked for.
    EXPECT_GE(timers->arrValue[0], 599u);
    // The values come in pairs, seconds to wait and free draws left, so index 2 is the next pool's
    // timer, still at 0.
    EXPECT_EQ(timers->arrValue[1], StandInServer::kFreeDraws - 1);
    EXPECT_EQ(timers->arrValue[2], 0u);
    // All the cards hold the drawn one, in no line-up position; the line-up stays five.
    auto cards = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(20000, key)), 20000);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->iNum, 6);
    // bUsed is the place in the line-up counted from 1, and 0 outside it. The drawn card is the
    // sixth, behind the five seeded ones.
    EXPECT_EQ(cards->arrCard[5].bUsed, 0);
    EXPECT_EQ(cards->arrCard[4].bUsed, 5);
    auto lineup = decoded<MSG_CARDINFO_LIST>(exchange(server->gamePort(), keyed(11001, key)), 11001);
    ASSERT_NE(lineup, nullptr);
    EXPECT_EQ(lineup->iNum, 5);
    auto list = decoded<MSG_STORE_LIST>(exchange(server->gamePort(), keyed(50002, key)), 50002);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->getItemByID(1), nullptr);
}

TEST(StandInStoreTest, TheMarketRefreshesForItsPriceAndSellsOnce) {
    auto server = serverWith("role 1 0 30 60 20000 6\n");
    const std::string key = loginSeeded(*server);
    auto market = decoded<MSG_STORECAREER_LIST>(exchange(server->gamePort(), keyed(55045, key)), 55045);
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(market->iNum, 6);
    auto refresh = decoded<MSG_STORECAREER_REFRASH>(exchange(server->gamePort(), keyed(55046, key)), 55046);
    ASSERT_NE(refresh, nullptr);
    // The reply carries the price paid and not the balance: 60 - 50 leaves the 10 checked below.
    EXPECT_EQ(refresh->iDiamond, 50u);
    EXPECT_EQ(refresh->storeList->iRefreshNum, 1);
    EXPECT_EQ(club(*server).club.role.diamonds, 10);
    // The next refresh costs 100: refused.
    auto refused = decoded<MSG_VALIDATE_RESPONSE>(exchange(server->gamePort(), keyed(55046, key)), 55046);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->getValidate(), 1);

    // Purchases go by the slots in the refresh's reply, not by those of the first list. The
    // reference points into that reply, which has to stay alive while it is used.
    const MSG_STORECAREER_LIST& list = *refresh->storeList;
    const auto buy = [&](uint8_t slot, uint8_t currency) {
        auto reply = decoded<MSG_STORECAREER_BUY>(
            exchange(server->gamePort(), FrameBuilder(55047).fixed(key).u8(slot).u8(currency).frame()), 55047);
        return reply ? int(reply->iResult) : -1;
    };
    // Slot 0 sells for gold, slot 1 only for diamonds (10 left: short).
    EXPECT_EQ(buy(list.arrItem[1].iSlotId, 1), 5);
    // The price is read from the list, so the expected result is worked out here. The discount is
    // a percentage in whole numbers: a price of 11 or more is too much for the 10 diamonds left
    // and gives 1, a smaller one is bought.
    EXPECT_EQ(buy(list.arrItem[1].iSlotId, 2), list.arrItem[1].iDiamondPrice * list.arrItem[1].iDiscount / 100 > 10 ? 1 : 0);
    EXPECT_EQ(buy(list.arrItem[0].iSlotId, 1), 0);
    EXPECT_EQ(buy(list.arrItem[0].iSlotId, 1), 2);
    // An unknown slot and an unknown currency share the code 6; adding 100 gives a slot outside
    // the list.
    EXPECT_EQ(buy(uint8_t(list.arrItem[0].iSlotId + 100), 1), 6);
    EXPECT_EQ(buy(list.arrItem[0].iSlotId, 3), 6);
    // One purchase was paid in gold, so its price comes off once; the second try on the sold slot
    // cost nothing.
    EXPECT_EQ(club(*server).club.role.coins, int32_t(20000 - list.arrItem[0].iGoldPrice));
    EXPECT_EQ(club(*server).store.careerCards.size(), 1u);
}

TEST(StandInStoreTest, APaymentIsCreditedByTheTableAndTheRoleRecordCarriesIt) {
    auto server = serverWith("role 10 0 30 100 5000 6\n");
    const std::string key = loginSeeded(*server);
    struct Row {
        int price;
        int32_t diamonds;
        uint32_t recharged;
        int monthCard;
        int autos;
    };
    // 550 for 50 yuan (VIP 1: 20 matches), 300 and the month card for 30,
    // nothing for a price outside the table; 1000 yuan passes two bounds.
    const Row rows[] = {{50, 650, 550, 0, 20}, {30, 950, 850, 30, 20}, {6, 950, 850, 30, 20}, {1000, 12550, 12450, 30, 40}};
    // The rows build on each other, so the figures are running totals: 100 + 550 = 650 diamonds, +
    // 300 = 950, nothing for 6, + 11600 = 12550. The recharged total leaves out the 100 held at
    // the start and so stays that much lower.
    for (const Row& row : rows) {
        // A price outside the table is still accepted, though it credits nothing; the refusal
        // below is for an unknown club.
        ASSERT_TRUE(server->creditPayment(kClub, row.price));
        auto role = decoded<MSG_ROLEINFO_RESPONSE>(exchange(server->gamePort(), keyed(11000, key)), 11000);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->iDiamond, row.diamonds) << row.price;
        EXPECT_EQ(role->iChongzhi, int32_t(row.recharged)) << row.price;
        EXPECT_EQ(role->iMonthCardDays, row.monthCard) << row.price;
        EXPECT_EQ(role->iAutoCount, row.autos) << row.price;
    }
    EXPECT_FALSE(server->creditPayment(999, 50));
}

TEST(StandInStoreTest, TheSnapshotKeepsTheStore) {
    StandInServer::ClubState state;
    state.club.id = kClub;
    state.club.hasTeam = true;
    state.club.name = "老球会";
    state.store.recharged = 850;
    state.store.monthCardDays = 30;
    state.store.autoCount = 20;
    state.store.freeAt[4] = 1800000000;
    state.store.freeUsed[1] = 2;
    state.store.careerCards = {{303, 3}};
    // The round trip goes through the text form alone, with no file or server taking part.
    const std::string text = SnapshotFile::format({{kAccount, 0, {state}}});
    std::vector<SnapshotFile::Account> back;
    std::string error;
    ASSERT_TRUE(SnapshotFile::parse(text, back, error)) << error;
    // If the account or the club were lost, at() would throw and fail the test, where plain
    // indexing would read past the end.
    const StandInServer::ClubState::Store& s = back.at(0).clubs.at(0).store;
    EXPECT_EQ(s.recharged, 850u);
    EXPECT_EQ(s.monthCardDays, 30);
    EXPECT_EQ(s.autoCount, 20);
    EXPECT_EQ(s.freeAt[4], 1800000000u);
    EXPECT_EQ(s.freeUsed[1], 2u);
    EXPECT_EQ(s.careerCards, state.store.careerCards);
}

}  // namespace
