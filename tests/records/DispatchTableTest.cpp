#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrameBuilder.h"
#include "net/MSG_BASE.h"
#include "net/MSG_CARDINFO_LIST.h"
#include "net/MSG_CAREERPLAYER_INFO.h"
#include "net/MSG_CAREER_ROLEINFO.h"
#include "net/MSG_DUNGEON_GAME_RESPONSE.h"
#include "net/MSG_GAMEINFO_RESPONSE_LIST.h"
#include "net/MSG_RAW_RESPONSE.h"
#include "net/MSG_ROLEINFOWITHCARD_RESPONSE.h"
#include "net/MSG_ROLEINFO_RESPONSE.h"
#include "net/MSG_THREETEAMINFO_LIST.h"
#include "net/MSG_TOOLINFO_LIST.h"
#include "net/ReplyDecoder.h"
#include "net/ReplyTable.h"

namespace {

using Check = bool (*)(const MSG_HEAD*);

template <typename T>
bool is(const MSG_HEAD* record) {
    return dynamic_cast<const T*>(record) != nullptr;
}

// Exactly this type, not a subclass (a trainer list is also a card list).
template <typename T>
bool exactly(const MSG_HEAD* record) {
    return record != nullptr && typeid(*record) == typeid(T);
}

struct Expected {
    std::set<uint16_t> ids;
    const char* record;
    Check check;
    bool shortReply;
};

// The reply table as the protocol defines it: id -> record kind.
const std::vector<Expected>& expectedTable() {
    static const std::vector<Expected> table = {
        {{11000}, "MSG_ROLEINFO_RESPONSE", &exactly<MSG_ROLEINFO_RESPONSE>, false},
        {{11001, 20000, 55036}, "MSG_CARDINFO_LIST", &exactly<MSG_CARDINFO_LIST>, false},
        {{11002, 46007}, "MSG_ROLEINFOWITHCARD_RESPONSE", &is<MSG_ROLEINFOWITHCARD_RESPONSE>, false},
        {{20018}, "MSG_CAREERPLAYER_INFO", &is<MSG_CAREERPLAYER_INFO>, false},
        {{22000, 55034}, "MSG_TOOLINFO_LIST", &is<MSG_TOOLINFO_LIST>, false},
        {{23000}, "MSG_TRAINER_LIST", &is<MSG_TRAINER_LIST>, false},
        {{41006}, "MSG_THREETEAMINFO_LIST", &is<MSG_THREETEAMINFO_LIST>, false},
        {{55039}, "MSG_CAREER_ROLEINFO", &is<MSG_CAREER_ROLEINFO>, false},
        {{13026, 13033, 13047, 41000, 41003, 41008, 43001, 43004, 44006, 46013, 46025, 47003},
         "MSG_GAMEINFO_RESPONSE_LIST", &exactly<MSG_GAMEINFO_RESPONSE_LIST>, true},
        {{48004}, "MSG_GAMEINFO_RESPONSE_LIST", &exactly<MSG_GAMEINFO_RESPONSE_LIST>, true},
        {{45001}, "MSG_DUNGEON_GAME_RESPONSE", &is<MSG_DUNGEON_GAME_RESPONSE>, true},
        {{10002, 10003, 10100, 11005, 20010, 20012, 20015, 21002, 21003, 23001, 30000, 32002, 42001, 43002,
          51014, 52001, 55014, 55027, 55030, 55038, 60004, 60007, 60008, 60012, 60013, 60014, 63001},
         "MSG_VALIDATE_RESPONSE", &is<MSG_VALIDATE_RESPONSE>, false},
        {{11003}, "MSG_HONOR_RESPONSE", &is<MSG_HONOR_RESPONSE>, false},
        {{50001}, "MSG_RANDOM_TIME", &is<MSG_RANDOM_TIME>, false},
        {{33001, 62000}, "MSG_UINT32_RESPONSE", &is<MSG_UINT32_RESPONSE>, false},
        {{60010}, "MSG_BYTES4_RESPONSE", &is<MSG_BYTES4_RESPONSE>, false},
        {{44002, 44007, 60011, 62008}, "MSG_RESULTVALUE_RESPONSE", &is<MSG_RESULTVALUE_RESPONSE>, false},
        {{40003}, "MSG_SHOOTINFO_RESPONSE", &is<MSG_SHOOTINFO_RESPONSE>, false},
        {{21000}, "MSG_HANDBOOK_RESPONSE", &is<MSG_HANDBOOK_RESPONSE>, false},
        {{40000}, "MSG_BASKET_RESPONSE", &is<MSG_BASKET_RESPONSE>, true},
    };
    return table;
}

std::vector<unsigned char> frameOf(uint16_t id, size_t payloadBytes) {
    return FrameBuilder(id).fixed(std::string(payloadBytes, '\0')).frame();
}

TEST(DispatchTable, EveryListedIdDecodesToItsRecord) {
    for (const auto& row : expectedTable()) {
        for (uint16_t id : row.ids) {
            SCOPED_TRACE(id);
            const ReplyRoute* route = findReplyRoute(id);
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(std::string(route->record), row.record);
            EXPECT_EQ(route->shortReply, row.shortReply);
            auto frame = frameOf(id, 64);
            auto records = decodeReplyFrame(frame.data(), frame.size());
            ASSERT_FALSE(records.empty());
            EXPECT_TRUE(row.check(records[0].get())) << row.record;
            EXPECT_EQ(records[0]->getMsId(), id);
        }
    }
}

TEST(DispatchTable, TableHoldsNothingElseAndNoIdTwice) {
    std::set<uint16_t> expected;
    for (const auto& row : expectedTable()) expected.insert(row.ids.begin(), row.ids.end());
    std::multiset<uint16_t> routed;
    for (const auto& route : replyRoutes()) routed.insert(route.ids.begin(), route.ids.end());
    EXPECT_EQ(routed.size(), std::set<uint16_t>(routed.begin(), routed.end()).size()) << "an id in two rows";
    EXPECT_EQ(std::set<uint16_t>(routed.begin(), routed.end()), expected);
}

TEST(DispatchTable, ShortRepliesBecomeValidateRecords) {
    for (const auto& row : expectedTable()) {
        for (uint16_t id : row.ids) {
            SCOPED_TRACE(id);
            auto frame = FrameBuilder(id).u8(4).frame();  // 5 bytes: a failure result only
            auto records = decodeReplyFrame(frame.data(), frame.size());
            ASSERT_EQ(records.size(), 1u);
            if (id == 48004) {
                EXPECT_TRUE(exactly<MSG_BASE>(records[0].get()));  // the plain record only
            } else if (row.shortReply) {
                auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(records[0].get());
                ASSERT_NE(result, nullptr);
                EXPECT_EQ(result->getValidate(), 4);
            } else {
                EXPECT_TRUE(row.check(records[0].get())) << row.record;
            }
        }
    }
}

}  // namespace
