// The stand-in's skill requests: raising and resetting a card's skills,
// replacing one, and skill-card synthesis with its day's free refresh, each
// refusal in the reply's own layout.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/RawRecords.h"

namespace {

using namespace standin_test;

// 500101: grade A, red: potential 10, skills 1 (quality 2) at 1 and 6
// (quality 4) at 7. 500102: grade C, grey, potential 2, used up.
// 500103: a career player. 500104: a quality-2 skill at its cap of 7.
const char* const kWorld =
    "server 1 4 11 一区\n"
    "account player-1 partner-token-1 100001\n"
    "club 5001 1 1 老球会\n"
    "role 60 500 12 1000 50000 20\n"
    "card 304 7 skills=1:1,6:7\n"
    "card 101 1 skills=1:2\n"
    "card 3001 3 skills=1:1\n"
    "card 305 5 skills=2:7\n"
    "item 30001 2\n"
    "item 30002 3\n"
    "item 30005 1\n"
    "item 30062 1\n"
    "item 31001 1\n";

// The ids are the club's number followed by the place of the card line in kWorld, so 500101 is the
// first line and 500104 the fourth. A card line put in between shifts the later ids.
constexpr uint32_t kCardA = 500101, kCardB = 500102, kCareer = 500103, kCapped = 500104;

// Each test talks to a server over its game port and checks both the reply and the state the
// server then holds. The helpers build one request each, and club() reads the outcome without
// sending another.
class StandInSkillsTest : public ::testing::Test {
public:
    void SetUp() override { start(); }
    // Replaces the running server with one seeded from kWorld plus the extra lines, which is how a
    // test or a table row gets an unspent world. A later role or item line overrides the earlier
    // one, as the 99 diamonds in the reset test do. Requests carry the session key, so the login
    // is repeated as well.
    void start(const std::string& extra = "") {
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string(kWorld) + extra, scenario, error)) << error;
        server = std::make_unique<StandInServer>(std::move(scenario), StandInServer::Options{});
        key = loginSeeded(*server);
        ASSERT_EQ(key.size(), 32u);
    }
    Bytes ask(FrameBuilder& f) { return exchange(server->gamePort(), f.frame()); }
    FrameBuilder request(unsigned id) {
        FrameBuilder f{uint16_t(id)};
        f.fixed(key);
        return f;
    }
    // Results of the requests, -1 when the reply is not whole in its layout.
    int raise(uint32_t card, std::vector<unsigned> levels) {
        FrameBuilder f = request(20005);
        f.u32(card);
        // These are the levels wanted, not steps to add: {2, 8, 0} on a card at 1 and 7 asks for
        // one more level in each of two slots.
        for (unsigned l : levels) f.u8(l);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(ask(f), 20005);
        return reply ? reply->ival : -1;
    }
    int reset(uint32_t card) {
        FrameBuilder f = request(20017);
        f.u32(card);
        auto reply = decoded<MSG_VALIDATEWITHTITLE_RESPONSE>(ask(f), 20017);
        return reply ? reply->ival : -1;
    }
    int replace(uint32_t card, unsigned slot, unsigned skill) {
        FrameBuilder f = request(20012);
        f.u32(card).u8(slot).u16(skill);
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(ask(f), 20012);
        return reply ? reply->result : -1;
    }
    int freeRefresh() {
        FrameBuilder f = request(20015);
        auto reply = decoded<MSG_VALIDATE_RESPONSE>(ask(f), 20015);
        return reply ? reply->result : -1;
    }
    // The result and the previewed card.
    std::pair<int, uint32_t> refresh(unsigned currency, const std::vector<uint32_t>& ids) {
        FrameBuilder f = request(20013);
        f.u8(currency);
        // No count is sent, so the number of cards shows in the length of the frame alone; two ids
        // and four ids both come back as 1.
        for (uint32_t id : ids) f.u32(id);
        auto reply = decoded<MSG_SKILL_REFRESH_RESPONSE>(ask(f), 20013);
        return reply ? std::make_pair(int(reply->iResult), reply->iToolId) : std::make_pair(-1, 0u);
    }
    int commit(uint32_t preview, const std::vector<uint32_t>& ids) {
        FrameBuilder f = request(20014);
        f.u32(preview);
        for (uint32_t id : ids) f.u32(id);
        auto reply = decoded<MSG_STRENGTH_RESPONSE>(ask(f), 20014);
        return reply ? reply->iResult : -1;
    }
    int blueprint(uint32_t id) {
        FrameBuilder f = request(20016);
        f.u32(id);
        auto reply = decoded<MSG_STRENGTH_RESPONSE>(ask(f), 20016);
        return reply ? reply->iResult : -1;
    }
    StandInServer::ClubState club() {
        StandInServer::ClubState state;
        EXPECT_TRUE(server->findClub(100001, 5001, state));
        return state;
    }
    std::vector<unsigned> levels(uint32_t id) {
        const StandInServer::ClubState state = club();
        const int i = StandInServer::cardIndex(state, id);
        if (i < 0) return {};
        const auto& c = state.cards[size_t(i)];
        return {c.skillLevels[0], c.skillLevels[1], c.skillLevels[2]};
    }
    unsigned held(uint32_t item) {
        const StandInServer::ClubState state = club();
        auto it = state.items.find(item);
        // A missing entry counts as zero, so the checks hold whether a used-up item is dropped or
        // kept with a count of 0.
        return it == state.items.end() ? 0 : it->second;
    }

    std::unique_ptr<StandInServer> server;
    std::string key;
};

TEST_F(StandInSkillsTest, RaisingSpendsTheCardEachLevelNames) {
    struct Row {
        const char* name;
        uint32_t card;
        std::vector<unsigned> levels;
        int result;
        std::vector<unsigned> after;
        std::map<uint32_t, unsigned> stock;
    };
    // Card A starts at 1 and 7. Asking for 2 and 8 adds up to its potential of 10, which is still
    // allowed, and spends one 30001 (2 to 1) and the one 30062 (1 to 0). Asking for 4 and 7 makes
    // 11 and gets 2. Asking for 1 and 9 makes 10 but needs two cards where one is held, so it gets
    // 1 and the 30062 stays: a raise happens whole or not at all.
    const Row rows[] = {
        {"one level each, the advance with the next grade's card", kCardA, {2, 8, 0}, 0, {2, 8, 0}, {{30001, 1}, {30062, 0}}},
        {"two of one card", kCardA, {3, 7, 0}, 0, {3, 7, 0}, {{30001, 0}}},
        {"a second grade-5 card is missing", kCardA, {1, 9, 0}, 1, {1, 7, 0}, {{30062, 1}}},
        {"past the potential", kCardA, {4, 7, 0}, 2, {1, 7, 0}, {{30001, 2}}},
        {"used up", kCardB, {3, 0, 0}, 2, {2, 0, 0}, {{30001, 2}}},
        {"at the cap", kCapped, {8, 0, 0}, 3, {7, 0, 0}, {{30002, 3}}},
        {"a career player", kCareer, {2, 0, 0}, 7, {1, 0, 0}, {{30001, 2}}},
        {"a level lowered", kCardA, {0, 7, 0}, 4, {1, 7, 0}, {}},
        {"an empty slot's level is not read", kCardA, {2, 7, 1}, 0, {2, 7, 0}, {{30001, 1}}},
        {"no such card", 999, {1, 1, 1}, 4, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        EXPECT_EQ(raise(row.card, row.levels), row.result);
        EXPECT_EQ(levels(row.card), row.after);
        for (const auto& [item, count] : row.stock) EXPECT_EQ(held(item), count) << item;
    }
}

TEST_F(StandInSkillsTest, AResetSetsEveryLevelToOneForAHundredDiamonds) {
    // The raise gives the reset something to undo and spends one of the two 30001, so the stock
    // check below can show that cards are not handed back.
    ASSERT_EQ(raise(kCardA, {2, 7, 0}), 0);
    EXPECT_EQ(reset(kCardA), 0);
    EXPECT_EQ(levels(kCardA), (std::vector<unsigned>{1, 1, 0}));
    EXPECT_EQ(club().club.role.diamonds, 900);
    EXPECT_EQ(held(30001), 1u) << "the cards spent stay spent";
    EXPECT_EQ(reset(999), 2);
    // One diamond short of the price. The new world has the seeded levels again, so 1 and 7 mean
    // that the refused reset changed nothing.
    start("role 60 500 12 99 50000 20\n");
    EXPECT_EQ(reset(kCardA), 1);
    EXPECT_EQ(levels(kCardA), (std::vector<unsigned>{1, 7, 0}));
}

TEST_F(StandInSkillsTest, AReplacementKeepsCategoryAndQualityAndCostsByGrade) {
    struct Row {
        const char* name;
        unsigned slot, skill;
        int result;
        unsigned after;
        int coins;
    };
    // Slots count from 1, so slot 1 is skills[0] and slot 4 lies past the three a card has. Going
    // from skill 1 to skill 2 takes 10000 of the 50000 gold; the refused rows expect the old skill
    // and the full 50000.
    const Row rows[] = {
        {"another sub-category: grade 2 costs 10000", 1, 2, 0, 2, 40000},
        {"another category", 1, 3, 2, 1, 50000},
        {"the same sub-category", 1, 1, 3, 1, 50000},
        {"a skill of another quality", 1, 5, 4, 1, 50000},
        {"no such slot", 4, 2, 6, 1, 50000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        EXPECT_EQ(replace(kCardA, row.slot, row.skill), row.result);
        const StandInServer::ClubState state = club();
        EXPECT_EQ(state.cards[0].skills[0], row.after);
        EXPECT_EQ(state.club.role.coins, row.coins);
        if (row.result == 0) {
            EXPECT_EQ(state.cards[0].skillLevels[0], 1);
        }
    }
    start("role 60 500 12 1000 9999 20\n");
    EXPECT_EQ(replace(kCardA, 1, 2), 1) << "not enough gold";
}

TEST_F(StandInSkillsTest, TheDaysFirstRefreshIsFreeThenGoldOrDiamonds) {
    // Asking does not use the free refresh up: the refresh that follows still leaves the gold at
    // 50000.
    EXPECT_EQ(freeRefresh(), 0);
    // The three must share a quality, not an id. The same list serves several refreshes because a
    // refresh spends none of its cards; the commit does.
    const std::vector<uint32_t> three = {30001, 30002, 30002};
    const auto first = refresh(1, three);
    EXPECT_EQ(first.first, 0);
    const StandInServer::ClubState afterFree = club();
    EXPECT_EQ(afterFree.club.role.coins, 50000);
    EXPECT_EQ(afterFree.skillPreview, first.second);
    EXPECT_EQ(freeRefresh(), 1) << "used today";
    EXPECT_EQ(refresh(1, three).first, 0);
    EXPECT_EQ(club().club.role.coins, 30000);
    EXPECT_EQ(refresh(2, three).first, 0);
    EXPECT_EQ(club().club.role.diamonds, 900);
    struct Row {
        const char* name;
        unsigned currency;
        std::vector<uint32_t> ids;
        int result;
    };
    // The free refresh is gone and the 30000 gold left would cover the price, so these refusals
    // come from the cards. Three of 30001 pass the count and the quality and fail on stock, as two
    // are held.
    const Row rows[] = {
        {"two cards", 1, {30001, 30002}, 1},
        {"four cards", 1, {30001, 30002, 30002, 30002}, 1},
        {"qualities differ", 1, {30001, 30002, 30005}, 2},
        {"not skill cards", 1, {31001, 30002, 30002}, 2},
        {"more than held", 1, {30001, 30001, 30001}, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refresh(row.currency, row.ids).first, row.result);
    }
    // Each balance is one below its price, 100 diamonds and 20000 gold, so the two paid attempts
    // fail with the code of their own currency.
    start("role 60 500 12 99 19999 20\n");
    EXPECT_EQ(refresh(1, three).first, 0) << "free, whatever the balance";
    EXPECT_EQ(refresh(1, three).first, 5);
    EXPECT_EQ(refresh(2, three).first, 6);
}

TEST_F(StandInSkillsTest, ACommitGrantsThePreviewForTheThree) {
    const std::vector<uint32_t> three = {30001, 30002, 30002};
    EXPECT_EQ(commit(30002, three), 2) << "nothing previewed";
    const auto preview = refresh(1, three);
    ASSERT_EQ(preview.first, 0);
    const unsigned before = held(preview.second);
    EXPECT_EQ(commit(preview.second + 1, three), 2);
    // Neither this refusal nor the one before clears the preview, or the correct commit after them
    // would fail.
    EXPECT_EQ(commit(preview.second, {30001, 30002}), 1);
    EXPECT_EQ(commit(preview.second, three), 0);
    EXPECT_EQ(held(30001), preview.second == 30001 ? 2u : 1u);
    // The commit adds one of the previewed card and takes away its copies among the three. With
    // 30002 previewed that is 3 + 1 - 2 = 2; with a card outside the three it is one more than
    // before.
    EXPECT_EQ(held(preview.second), before + 1 - unsigned(std::count(three.begin(), three.end(), preview.second)));
    EXPECT_EQ(club().skillPreview, 0u);
    EXPECT_EQ(commit(preview.second, three), 2) << "the preview is used";
}

TEST_F(StandInSkillsTest, ABlueprintTurnsItsMaterialsIntoItsResult) {
    EXPECT_EQ(blueprint(30001), 1) << "not a blueprint";
    EXPECT_EQ(blueprint(31001), 0);
    EXPECT_EQ(held(31001), 0u);
    // The blueprint goes together with one 30001 (2 to 1) and two 30002 (3 to 1), and one 30005
    // comes in (1 to 2).
    EXPECT_EQ(held(30001), 1u);
    EXPECT_EQ(held(30002), 1u);
    EXPECT_EQ(held(30005), 2u);
    EXPECT_EQ(blueprint(31001), 1) << "none left";
    start("item 30002 1\n");
    EXPECT_EQ(blueprint(31001), 5) << "two of 30002 needed";
    // A refusal for missing materials keeps the blueprint as well.
    EXPECT_EQ(held(31001), 1u);
}

}  // namespace
