// The stand-in server's career player wizard: creation (55000) and the
// rename, position and face changes (55019, 55020, 55022).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "Scenario.h"
#include "StandInClient.h"
#include "StandInServer.h"
#include "net/FrameReader.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"

namespace {

using namespace standin_test;

// This is the ground each row starts from, with the row's extra lines appended. The banned line is
// what makes 坏人坏人 a refused name in both tests.
const std::string kWorld =
    "server 1 4 11 一区\naccount player-1 partner-token-1 100001\nclub 5001 1 1 老球会\ncard 101 1\nbanned 坏\n";
// The bracketed look holds thirteen values. A face change sends eleven, so the last two, 24 and
// 10, must survive it. The position rows pick cards by list index, and index 3 is expected to be
// the 152 line, so adding or reordering card lines can shift those picks.
const std::string kPlayer =
    "career 5001 3002 3 12 4500 1 9 [1,2,3,4,5,6,7,8,1,2,3,24,10,] 小飞侠\n"
    "careercard 5001 201 4 10 1\ncareercard 5001 203 2 5 0\ncareercard 5001 152 2 5 0\n";

// A parse failure is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value. The scenario is returned even then.
Scenario world(const std::string& extra) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(Scenario::parse(kWorld + extra, scenario, error)) << error;
    return scenario;
}

// The frame is the id, the session key, then the payload's bytes. The id inside the payload
// builder is dropped, which is why callers build payloads with 0.
Bytes request(StandInServer& server, const std::string& key, int id, const FrameBuilder& payload) {
    FrameBuilder frame{uint16_t(id)};
    frame.fixed(key);
    frame.append(payload.payload());
    return exchange(server.gamePort(), frame.frame());
}

// The eleven look values are 0 to 10 and the two after them 30 and 7, all different, so a swapped
// or lost field shows up in the look read back later.
FrameBuilder creation(uint32_t model, const std::string& name) {
    FrameBuilder p{0};
    p.u32(model);
    for (int i = 0; i < 11; ++i) p.u16(uint32_t(i));
    p.u16(30).u16(7).text16(name);
    return p;
}

// A reply too short to hold the status byte gives -1, which no row expects, so an empty reply
// cannot pass for the success value 0.
int status(const Bytes& reply) {
    FrameReader reader = FrameReader::payload(reply.data(), reply.size());
    const int value = reader.u8();
    return reader.cut() ? -1 : value;
}

TEST(StandInWizardTest, CreationRefusesByItsRulesAndMakesThePlayer) {
    struct Row {
        const char* name;
        std::string extra;
        uint32_t model;
        std::string player;
        int result;
    };
    // The refusal by scenario uses the same model and name as the last row, so the fail line alone
    // accounts for its 5.
    const Row rows[] = {
        {"a player exists", kPlayer, 3001, "飞天侠客", 3},
        {"not a template", "", 201, "飞天侠客", 6},
        {"too short", "", 3001, "abc", 1},
        {"nine Chinese", "", 3001, "一二三四五六七八九", 1},
        {"other characters", "", 3001, "ab_cd", 4},
        {"a banned word", "", 3001, "坏人坏人", 2},
        {"the scenario's refusal", "fail 55000 5\n", 3005, "飞天侠客", 5},
        {"made", "", 3005, "飞天侠客", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row keeps one row's player out of the next. The login must come
        // first, as its key goes into each later request.
        StandInServer server(world(row.extra));
        const std::string key = loginSeeded(server);
        auto reply = decoded<MSG_CAREER_CREATE>(request(server, key, 55000, creation(row.model, row.player)), 55000);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->iResult, row.result);
        // Refused rows end here. The checks below spell out 3005 and 飞天侠客, so they fit the one row
        // that succeeds.
        if (row.result != 0) continue;
        EXPECT_NE(reply->iValue, 0u);
        auto player = decoded<MSG_CAREERPLAYER_INFO>(request(server, key, 20018, FrameBuilder(0).u32(0)), 20018);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->cardId, reply->iValue);
        EXPECT_EQ(player->modelId, 3005);
        EXPECT_EQ(player->iLevel, 1);
        EXPECT_EQ(player->sName, "飞天侠客");
        EXPECT_EQ(player->sLook, "[0,1,2,3,4,5,6,7,8,9,10,30,7,]");
        auto role = decoded<MSG_ROLEINFO_RESPONSE>(request(server, key, 11000, FrameBuilder(0)), 11000);
        ASSERT_TRUE(role);
        EXPECT_EQ(role->iRoleValue22, reply->iValue);
    }
}

TEST(StandInWizardTest, TheChangesRefuseByTheirRulesAndKeepWhatTheyChange) {
    // The id decides which fields count: text for 55019, card and position for 55020, and none of
    // them for 55022.
    struct Row {
        const char* name;
        std::string extra;
        int id;
        int card;  // 55020: the index in 55036's list of the card for the old slot
        uint8_t position;
        std::string text;
        int result;
    };
    // Card 2 gives 3 when the position is the present one and 5 when it is 4, so the unchanged
    // position has to be found before the card is judged.
    const Row rows[] = {
        {"rename without a player", "", 55019, 0, 0, "飞天侠客", 1},
        {"rename too long", kPlayer, 55019, 0, 0, std::string(17, 'a'), 3},
        {"rename with a banned word", kPlayer, 55019, 0, 0, "坏人坏人", 5},
        {"renamed", kPlayer, 55019, 0, 0, "飞天侠客", 0},
        {"the same position", kPlayer, 55020, 2, 2, "", 3},
        {"a card in the lineup", kPlayer, 55020, 1, 4, "", 12},
        {"a card that cannot take the old slot", kPlayer, 55020, 2, 4, "", 5},
        {"moved", kPlayer, 55020, 3, 4, "", 0},
        {"a face without a player", "", 55022, 0, 0, "", 1},
        {"a new face", kPlayer, 55022, 0, 0, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StandInServer server(world(row.extra));
        const std::string key = loginSeeded(server);
        FrameBuilder payload{0};
        if (row.id == 55019) payload.text16(row.text);
        if (row.id == 55020) {
            auto cards = decoded<MSG_CARDINFO_LIST>(request(server, key, 55036, FrameBuilder(0)), 55036);
            // A missing or short list sends card id 0 instead of reading past the end.
            const uint32_t id = cards && size_t(row.card) < cards->arrCard.size() ? cards->arrCard[size_t(row.card)].cardId : 0;
            payload.u8(row.position).u32(id);
        }
        if (row.id == 55022) {
            for (int i = 0; i < 11; ++i) payload.u16(9);
        }
        EXPECT_EQ(status(request(server, key, row.id, payload)), row.result);
        if (row.result != 0) continue;
        auto player = decoded<MSG_CAREERPLAYER_INFO>(request(server, key, 20018, FrameBuilder(0).u32(0)), 20018);
        ASSERT_TRUE(player);
        if (row.id == 55019) EXPECT_EQ(player->sName, row.text);
        if (row.id == 55022) EXPECT_EQ(player->sLook, "[9,9,9,9,9,9,9,9,9,9,9,24,10,]");
        if (row.id == 55020) {
            // Now a centre; the picked card (152, which plays 2) holds his old slot 2.
            EXPECT_EQ(player->modelId, 3004);
            // The list is fetched again because the slot is recorded on the card, not in the
            // player's record. Index 3 is the card that the moved row picked.
            auto cards = decoded<MSG_CARDINFO_LIST>(request(server, key, 55036, FrameBuilder(0)), 55036);
            ASSERT_TRUE(cards);
            EXPECT_EQ(cards->arrCard[3].iCareerUsed, 2);
        }
    }
}

}  // namespace
