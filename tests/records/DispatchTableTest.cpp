/*
 * Holds the routing of reply ids against a second, hand-written table of id, record name, record
 * type and short-reply flag. All three tests walk expectedTable: one decodes a zero-filled frame
 * for each id, one compares the id sets in both directions, and one sends frames that stop after
 * the result byte. Adding, moving or removing a route therefore means changing the table here too,
 * or a test fails.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrameBuilder.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/StoreRecords.h"
#include "net/records/ReplyDecoder.h"
#include "net/records/ReplyTable.h"

namespace {

using Check = bool (*)(const MSG_HEAD*);

// The pointer form of dynamic_cast yields null on a mismatch, so this returns false for a wrong
// type and for a null record, and true for T or a class derived from it.
template <typename T>
bool is(const MSG_HEAD* record) {
    return dynamic_cast<const T*>(record) != nullptr;
}

// Exactly this type, not a subclass (a trainer list is also a card list).
template <typename T>
bool exactly(const MSG_HEAD* record) {
    // The null test has to come first: typeid on a dereferenced null pointer to a polymorphic type
    // throws std::bad_typeid instead of giving false.
    return record != nullptr && typeid(*record) == typeid(T);
}

// One row stands for a record kind and the ids that lead to it. The name and the check are
// separate evidence: the name is compared with the text stored in the route, the check with the
// type of the object that decoding really produced.
struct Expected {
    std::set<uint16_t> ids;
    const char* record;
    Check check;
    // True where a reply holding just a result byte is expected as a MSG_VALIDATE_RESPONSE instead
    // of the row's own record; 48004 is handled apart in the short-reply test.
    bool shortReply;
};

// The reply table as the protocol defines it: id -> record kind.
const std::vector<Expected>& expectedTable() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid for each test. Rows whose record type has subclasses need exactly, because is would
    // let a derived record pass under a base-class row.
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
        {{10000}, "MSG_VALTOKEN", &is<MSG_VALTOKEN>, false},
        {{10006, 62021}, "MSG_LOGINCLUBLIST", &is<MSG_LOGINCLUBLIST>, false},
        {{60000, 60005}, "MSG_SERVER_LIST", &is<MSG_SERVER_LIST>, false},
        {{60001, 60002, 60003}, "MSG_LOGIN_RESPONSE", &is<MSG_LOGIN_RESPONSE>, false},
        {{60006}, "MSG_QUESTION_RESPONSE", &is<MSG_QUESTION_RESPONSE>, false},
        {{62003}, "MSG_ALIPAY_SIGN", &is<MSG_ALIPAY_SIGN>, false},
        {{62007}, "MSG_PELLOW_LOGIN_RESPONSE", &is<MSG_PELLOW_LOGIN_RESPONSE>, true},
        {{31000}, "MSG_RANKING_LIST", &is<MSG_RANKING_LIST>, false},
        {{32000}, "MSG_UNREADMAIL_RESPONSE", &is<MSG_UNREADMAIL_RESPONSE>, false},
        {{32001}, "MSG_MAIL_LIST", &is<MSG_MAIL_LIST>, false},
        {{33000}, "MSG_HOMEINFO_LIST", &is<MSG_HOMEINFO_LIST>, false},
        {{50000}, "MSG_RANDOM_LIST", &is<MSG_RANDOM_LIST>, true},
        {{50002}, "MSG_STORE_LIST", &is<MSG_STORE_LIST>, false},
        {{51000, 52000}, "MSG_ACTIVITY_INFO", &is<MSG_ACTIVITY_INFO>, false},
        {{11006}, "MSG_ADDAUTOMATCH_RESPONSE", &is<MSG_ADDAUTOMATCH_RESPONSE>, false},
        {{40001}, "MSG_RECVSINGLE_RESPONSE", &is<MSG_RECVSINGLE_RESPONSE>, false},
        {{40002}, "MSG_INT16_RESPONSE", &is<MSG_INT16_RESPONSE>, false},
        {{41001}, "MSG_TEAMLIST_RESPONSE", &is<MSG_TEAMLIST_RESPONSE>, false},
        {{41002}, "MSG_ALLTEAMINFO_LIST", &is<MSG_ALLTEAMINFO_LIST>, true},
        {{43000}, "MSG_PVP_LIST", &is<MSG_PVP_LIST>, false},
        {{43003}, "MSG_PVP_HISTORY_LIST", &is<MSG_PVP_HISTORY_LIST>, false},
        {{44000}, "MSG_LEGGAME_RESPONSE", &is<MSG_LEGGAME_RESPONSE>, false},
        {{44003}, "MSG_LEGRANK_LIST", &is<MSG_LEGRANK_LIST>, false},
        {{44004}, "MSG_LEGRESULT_INFO", &is<MSG_LEGRESULT_INFO>, false},
        {{44005}, "MSG_LEGHIS_LIST", &is<MSG_LEGHIS_LIST>, false},
        {{45000}, "MSG_DUNGEON_RESPONSE", &is<MSG_DUNGEON_RESPONSE>, false},
        {{46023, 55040}, "MSG_CAREER_MATCHCOUNT", &is<MSG_CAREER_MATCHCOUNT>, false},
        {{55045}, "MSG_STORECAREER_LIST", &is<MSG_STORECAREER_LIST>, false},
        {{55046}, "MSG_STORECAREER_REFRASH", &is<MSG_STORECAREER_REFRASH>, true},
        {{55047}, "MSG_STORECAREER_BUY", &is<MSG_STORECAREER_BUY>, false},
        {{20001, 20003, 20005, 20006, 20009, 20017, 23002, 23003, 32003, 42000, 44001, 50003, 50004},
         "MSG_VALIDATEWITHTITLE_RESPONSE", &is<MSG_VALIDATEWITHTITLE_RESPONSE>, false},
        {{20007}, "MSG_SYNT_FORMULA_RESPONSE", &is<MSG_SYNT_FORMULA_RESPONSE>, true},
        {{20008}, "MSG_SYNT_REFRESH_RESPONSE", &is<MSG_SYNT_REFRESH_RESPONSE>, true},
        {{20011, 20014, 20016}, "MSG_STRENGTH_RESPONSE", &is<MSG_STRENGTH_RESPONSE>, false},
        {{20013}, "MSG_SKILL_REFRESH_RESPONSE", &is<MSG_SKILL_REFRESH_RESPONSE>, false},
        {{21001, 23004, 23005, 23006, 23007, 23008, 55037}, "MSG_CARDSELL_RESPONSE", &is<MSG_CARDSELL_RESPONSE>,
         false},
        {{22001, 22002, 22003}, "MSG_USETOOLVALIDATE_RESPONSE", &is<MSG_USETOOLVALIDATE_RESPONSE>, false},
        {{54000}, "MSG_BUFFTEAM_LIST", &is<MSG_BUFFTEAM_LIST>, false},
        {{54001}, "MSG_BUFFTEAM_UP", &is<MSG_BUFFTEAM_UP>, false},
        {{54002}, "MSG_BUFFPLAYER_UP", &is<MSG_BUFFPLAYER_UP>, false},
        {{55000}, "MSG_CAREER_CREATE", &is<MSG_CAREER_CREATE>, false},
        {{55021}, "MSG_USECAREERTOOL_RESPONSE", &is<MSG_USECAREERTOOL_RESPONSE>, false},
        {{55035}, "MSG_USECAREERTOOLVALIDATE_RESPONSE", &is<MSG_USECAREERTOOLVALIDATE_RESPONSE>, false},
        {{59000}, "MSG_PLAYEREVALUATION_LIST", &is<MSG_PLAYEREVALUATION_LIST>, false},
        {{59001}, "MSG_DOEVALUATION_RESPONSE", &is<MSG_DOEVALUATION_RESPONSE>, false},
        {{59002}, "MSG_PRAISEEVALUATION_RESPONSE", &is<MSG_PRAISEEVALUATION_RESPONSE>, false},
        {{63000}, "MSG_GETMYTITLE_LIST", &is<MSG_GETMYTITLE_LIST>, false},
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

// The count constructor of std::string really holds that many zero bytes, where a literal would
// end at the first one. Results, counts and text lengths in such a payload read as 0, so records
// decode as successes with empty lists.
std::vector<unsigned char> frameOf(uint16_t id, size_t payloadBytes) {
    return FrameBuilder(id).fixed(std::string(payloadBytes, '\0')).frame();
}

TEST(DispatchTable, EveryListedIdDecodesToItsRecord) {
    for (const auto& row : expectedTable()) {
        for (uint16_t id : row.ids) {
            SCOPED_TRACE(id);
            const ReplyRoute* route = findReplyRoute(id);
            // Stops the test before route is dereferenced below; the ids after a missing one are
            // then not tried in that run.
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(std::string(route->record), row.record);
            EXPECT_EQ(route->shortReply, row.shortReply);
            // With 64 payload bytes the frame is 68 bytes long, well beyond a bare result, so rows
            // marked shortReply must also give their full record here.
            auto frame = frameOf(id, 64);
            auto records = decodeReplyFrame(frame.data(), frame.size());
            ASSERT_FALSE(records.empty());
            // Decoding may return several records; the one that carries the reply is expected
            // first, and only that one is checked.
            EXPECT_TRUE(row.check(records[0].get())) << row.record;
            // Several ids share a record type, such as 20011, 20014 and 20016 for
            // MSG_STRENGTH_RESPONSE, so the record has to carry the id it came from.
            EXPECT_EQ(records[0]->getMsId(), id);
        }
    }
}

TEST(DispatchTable, TableHoldsNothingElseAndNoIdTwice) {
    std::set<uint16_t> expected;
    for (const auto& row : expectedTable()) expected.insert(row.ids.begin(), row.ids.end());
    // A multiset keeps repeats. An id present in two routes makes it one larger than the set built
    // from it, which a plain set would hide.
    std::multiset<uint16_t> routed;
    for (const auto& route : replyRoutes()) routed.insert(route.ids.begin(), route.ids.end());
    EXPECT_EQ(routed.size(), std::set<uint16_t>(routed.begin(), routed.end()).size()) << "an id in two rows";
    // Equality works both ways: a route absent from the table above fails just as a listed id
    // without a route does.
    EXPECT_EQ(std::set<uint16_t>(routed.begin(), routed.end()), expected);
}

TEST(DispatchTable, ShortRepliesBecomeValidateRecords) {
    for (const auto& row : expectedTable()) {
        for (uint16_t id : row.ids) {
            SCOPED_TRACE(id);
            auto frame = FrameBuilder(id).u8(4).frame();  // 5 bytes: a failure result only
            auto records = decodeReplyFrame(frame.data(), frame.size());
            ASSERT_EQ(records.size(), 1u);
            // This branch must precede the shortReply test, because the row of 48004 has that flag
            // set as well and would otherwise be expected to yield a validate record with result
            // 4.
            if (id == 48004) {
                EXPECT_TRUE(exactly<MSG_BASE>(records[0].get()));  // the plain record only
            } else if (row.shortReply) {
                auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(records[0].get());
                ASSERT_NE(result, nullptr);
                EXPECT_EQ(result->getValidate(), 4);
            } else {
                // Without the flag a short frame still becomes the row's own type, whatever fields
                // are missing: 11000 gives a MSG_ROLEINFO_RESPONSE even from a single payload
                // byte.
                EXPECT_TRUE(row.check(records[0].get())) << row.record;
            }
        }
    }
}

}  // namespace
