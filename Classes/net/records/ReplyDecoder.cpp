/*
 * Turns one complete reply frame into the records its id calls for. decodeReplyFrame takes the id
 * from the frame's second u16, finds the table row through a hash index, and calls that row's
 * function, which builds its record on the heap and appends it to the result. Ids without a row,
 * and short frames of rows flagged shortReply, bypass the row's function. The table and the index
 * are function-local statics, built on first use and only read afterwards. The index points into
 * the table, so the table must stay unchanged once built.
 */
#include "net/records/ReplyDecoder.h"

#include <unordered_map>

#include "net/records/DevelopmentRecords.h"
#include "net/FrameReader.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/CardRecords.h"
#include "net/records/MatchRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/ReplyTable.h"
#include "net/records/StoreRecords.h"

namespace {

// Stops at decodeBase: no payload reader is made and bCut is not set here. decodeReplyFrame uses
// it for ids without a row, and it also supplies the plain record of 48004 for both the long and
// the short form.
void plainBase(const unsigned char* frame, size_t count, ReplyRecords& out) {
    auto record = std::make_unique<MSG_BASE>();
    record->decodeBase(frame, count);
    out.push_back(std::move(record));
}

// A decoded record: the frame copy and head, then its own fields.
template <typename T>
void decoded(const unsigned char* frame, size_t count, ReplyRecords& out) {
    // T needs no common virtual interface for this: decodeBase, analyze and bCut are resolved on
    // the concrete type at compile time. A new record type fits the table once it has these three
    // and converts to MSG_HEAD.
    auto record = std::make_unique<T>();
    record->decodeBase(frame, count);
    FrameReader reader = FrameReader::payload(frame, count);
    record->analyze(reader);
    // Must come after analyze, because the reader learns that the frame was cut only while fields
    // are read; readList, for example, marks it when elements are missing. A cut frame is still
    // delivered, with the flag telling its user that fields may be incomplete.
    record->bCut = reader.cut();
    out.push_back(std::move(record));
}

// For records that take the whole frame in one decodeRaw call instead of reading field by field.
// No FrameReader is made here, so unlike decoded this sets no bCut.
template <typename T>
void raw(const unsigned char* frame, size_t count, ReplyRecords& out) {
    auto record = std::make_unique<T>();
    record->decodeRaw(frame, count);
    out.push_back(std::move(record));
}

// 48004: the report, then the same frame as a plain record for its screen.
void reportThenBase(const unsigned char* frame, size_t count, ReplyRecords& out) {
    // The order of these two calls is the order in the result, and so the order in which the
    // queue's user meets them. Each call builds its own record from the same bytes, so neither
    // depends on the other.
    decoded<MSG_GAMEINFO_RESPONSE_LIST>(frame, count, out);
    plainBase(frame, count, out);
}

}  // namespace

// The whole table; rows follow the record families.
const std::vector<ReplyRoute>& replyRoutes() {
    // Each row is ids, name, shortReply flag, function. The flag is independent of the function:
    // 40000 is decoded raw and still has it set. To add an id to an existing kind, extend that
    // row's list, and keep an id in one row only, since the index holds a single row for each id.
    // An id above 65535 does not compile, because the braces forbid narrowing to uint16_t.
    static const std::vector<ReplyRoute> routes = {
    // Cards, club and lists.
    {{11000}, "MSG_ROLEINFO_RESPONSE", false, &decoded<MSG_ROLEINFO_RESPONSE>},
    {{11001, 20000, 55036}, "MSG_CARDINFO_LIST", false, &decoded<MSG_CARDINFO_LIST>},
    {{11002, 46007}, "MSG_ROLEINFOWITHCARD_RESPONSE", false, &decoded<MSG_ROLEINFOWITHCARD_RESPONSE>},
    {{20018}, "MSG_CAREERPLAYER_INFO", false, &decoded<MSG_CAREERPLAYER_INFO>},
    {{22000, 55034}, "MSG_TOOLINFO_LIST", false, &decoded<MSG_TOOLINFO_LIST>},
    {{23000}, "MSG_TRAINER_LIST", false, &decoded<MSG_TRAINER_LIST>},
    {{41006}, "MSG_THREETEAMINFO_LIST", false, &decoded<MSG_THREETEAMINFO_LIST>},
    {{55039}, "MSG_CAREER_ROLEINFO", false, &decoded<MSG_CAREER_ROLEINFO>},

    // Match reports.
    {{13026, 13033, 13047, 41000, 41003, 41008, 43001, 43004, 44006, 46013, 46025, 47003},
     "MSG_GAMEINFO_RESPONSE_LIST", true, &decoded<MSG_GAMEINFO_RESPONSE_LIST>},
    {{48004}, "MSG_GAMEINFO_RESPONSE_LIST", true, &reportThenBase},
    {{45001}, "MSG_DUNGEON_GAME_RESPONSE", true, &decoded<MSG_DUNGEON_GAME_RESPONSE>},

    // Login, home, mail, rankings and store.
    {{10000}, "MSG_VALTOKEN", false, &decoded<MSG_VALTOKEN>},
    {{10006, 62021}, "MSG_LOGINCLUBLIST", false, &decoded<MSG_LOGINCLUBLIST>},
    {{60000, 60005}, "MSG_SERVER_LIST", false, &decoded<MSG_SERVER_LIST>},
    {{60001, 60002, 60003}, "MSG_LOGIN_RESPONSE", false, &decoded<MSG_LOGIN_RESPONSE>},
    {{60006}, "MSG_QUESTION_RESPONSE", false, &decoded<MSG_QUESTION_RESPONSE>},
    {{62003}, "MSG_ALIPAY_SIGN", false, &decoded<MSG_ALIPAY_SIGN>},
    {{62007}, "MSG_PELLOW_LOGIN_RESPONSE", true, &decoded<MSG_PELLOW_LOGIN_RESPONSE>},
    {{31000}, "MSG_RANKING_LIST", false, &decoded<MSG_RANKING_LIST>},
    {{32000}, "MSG_UNREADMAIL_RESPONSE", false, &decoded<MSG_UNREADMAIL_RESPONSE>},
    {{32001}, "MSG_MAIL_LIST", false, &decoded<MSG_MAIL_LIST>},
    {{33000}, "MSG_HOMEINFO_LIST", false, &decoded<MSG_HOMEINFO_LIST>},
    {{50000}, "MSG_RANDOM_LIST", true, &decoded<MSG_RANDOM_LIST>},
    {{50002}, "MSG_STORE_LIST", false, &decoded<MSG_STORE_LIST>},
    {{51000, 52000}, "MSG_ACTIVITY_INFO", false, &decoded<MSG_ACTIVITY_INFO>},

    // Game modes.
    {{11006}, "MSG_ADDAUTOMATCH_RESPONSE", false, &decoded<MSG_ADDAUTOMATCH_RESPONSE>},
    {{40001}, "MSG_RECVSINGLE_RESPONSE", false, &decoded<MSG_RECVSINGLE_RESPONSE>},
    {{40002}, "MSG_INT16_RESPONSE", false, &decoded<MSG_INT16_RESPONSE>},
    {{41001}, "MSG_TEAMLIST_RESPONSE", false, &decoded<MSG_TEAMLIST_RESPONSE>},
    {{41002}, "MSG_ALLTEAMINFO_LIST", true, &decoded<MSG_ALLTEAMINFO_LIST>},
    {{43000}, "MSG_PVP_LIST", false, &decoded<MSG_PVP_LIST>},
    {{43003}, "MSG_PVP_HISTORY_LIST", false, &decoded<MSG_PVP_HISTORY_LIST>},
    {{44000}, "MSG_LEGGAME_RESPONSE", false, &decoded<MSG_LEGGAME_RESPONSE>},
    {{44003}, "MSG_LEGRANK_LIST", false, &decoded<MSG_LEGRANK_LIST>},
    {{44004}, "MSG_LEGRESULT_INFO", false, &decoded<MSG_LEGRESULT_INFO>},
    {{44005}, "MSG_LEGHIS_LIST", false, &decoded<MSG_LEGHIS_LIST>},
    {{45000}, "MSG_DUNGEON_RESPONSE", false, &decoded<MSG_DUNGEON_RESPONSE>},
    {{46023, 55040}, "MSG_CAREER_MATCHCOUNT", false, &decoded<MSG_CAREER_MATCHCOUNT>},
    {{55045}, "MSG_STORECAREER_LIST", false, &decoded<MSG_STORECAREER_LIST>},
    {{55046}, "MSG_STORECAREER_REFRASH", true, &decoded<MSG_STORECAREER_REFRASH>},
    {{55047}, "MSG_STORECAREER_BUY", false, &decoded<MSG_STORECAREER_BUY>},

    // Development.
    {{20001, 20003, 20005, 20006, 20009, 20017, 23002, 23003, 32003, 42000, 44001, 50003, 50004},
     "MSG_VALIDATEWITHTITLE_RESPONSE", false, &decoded<MSG_VALIDATEWITHTITLE_RESPONSE>},
    {{20007}, "MSG_SYNT_FORMULA_RESPONSE", true, &decoded<MSG_SYNT_FORMULA_RESPONSE>},
    {{20008}, "MSG_SYNT_REFRESH_RESPONSE", true, &decoded<MSG_SYNT_REFRESH_RESPONSE>},
    {{20011, 20014, 20016}, "MSG_STRENGTH_RESPONSE", false, &decoded<MSG_STRENGTH_RESPONSE>},
    {{20013}, "MSG_SKILL_REFRESH_RESPONSE", false, &decoded<MSG_SKILL_REFRESH_RESPONSE>},
    {{21001, 23004, 23005, 23006, 23007, 23008, 55037}, "MSG_CARDSELL_RESPONSE", false,
     &decoded<MSG_CARDSELL_RESPONSE>},
    {{22001, 22002, 22003}, "MSG_USETOOLVALIDATE_RESPONSE", false, &decoded<MSG_USETOOLVALIDATE_RESPONSE>},
    {{54000}, "MSG_BUFFTEAM_LIST", false, &decoded<MSG_BUFFTEAM_LIST>},
    {{54001}, "MSG_BUFFTEAM_UP", false, &decoded<MSG_BUFFTEAM_UP>},
    {{54002}, "MSG_BUFFPLAYER_UP", false, &decoded<MSG_BUFFPLAYER_UP>},
    {{55000}, "MSG_CAREER_CREATE", false, &decoded<MSG_CAREER_CREATE>},
    {{55021}, "MSG_USECAREERTOOL_RESPONSE", false, &decoded<MSG_USECAREERTOOL_RESPONSE>},
    {{55035}, "MSG_USECAREERTOOLVALIDATE_RESPONSE", false, &decoded<MSG_USECAREERTOOLVALIDATE_RESPONSE>},
    {{59000}, "MSG_PLAYEREVALUATION_LIST", false, &decoded<MSG_PLAYEREVALUATION_LIST>},
    {{59001}, "MSG_DOEVALUATION_RESPONSE", false, &decoded<MSG_DOEVALUATION_RESPONSE>},
    {{59002}, "MSG_PRAISEEVALUATION_RESPONSE", false, &decoded<MSG_PRAISEEVALUATION_RESPONSE>},
    {{63000}, "MSG_GETMYTITLE_LIST", false, &decoded<MSG_GETMYTITLE_LIST>},

    // Fixed-size replies.
    {{10002, 10003, 10100, 11005, 20010, 20012, 20015, 21002, 21003, 23001, 30000, 32002, 42001, 43002,
      51014, 52001, 55014, 55027, 55030, 55038, 60004, 60007, 60008, 60012, 60013, 60014, 63001},
     "MSG_VALIDATE_RESPONSE", false, &raw<MSG_VALIDATE_RESPONSE>},
    {{11003}, "MSG_HONOR_RESPONSE", false, &raw<MSG_HONOR_RESPONSE>},
    {{50001}, "MSG_RANDOM_TIME", false, &raw<MSG_RANDOM_TIME>},
    {{33001, 62000}, "MSG_UINT32_RESPONSE", false, &raw<MSG_UINT32_RESPONSE>},
    {{60010}, "MSG_BYTES4_RESPONSE", false, &raw<MSG_BYTES4_RESPONSE>},
    {{44002, 44007, 60011, 62008}, "MSG_RESULTVALUE_RESPONSE", false, &raw<MSG_RESULTVALUE_RESPONSE>},
    {{40003}, "MSG_SHOOTINFO_RESPONSE", false, &raw<MSG_SHOOTINFO_RESPONSE>},
    {{21000}, "MSG_HANDBOOK_RESPONSE", false, &raw<MSG_HANDBOOK_RESPONSE>},
    {{40000}, "MSG_BASKET_RESPONSE", true, &raw<MSG_BASKET_RESPONSE>},
    };
    return routes;
}

namespace {

// Flattens the rows into one entry for each id, so a lookup does not scan the lists. For example
// 11001, 20000 and 55036 become three keys that point to the same MSG_CARDINFO_LIST row.
const std::unordered_map<uint16_t, const ReplyRoute*>& routeIndex() {
    // The lambda is called on the spot so that the finished map can be const. Initialisation of a
    // local static runs once even when several threads arrive together, and later lookups need no
    // lock because nothing writes to the map.
    static const std::unordered_map<uint16_t, const ReplyRoute*> index = [] {
        std::unordered_map<uint16_t, const ReplyRoute*> byId;
        // The loop variable has to be a reference: its address is stored, and the address of a
        // copy would dangle after the loop step.
        for (const auto& route : replyRoutes()) {
            // emplace leaves an existing key alone, so if an id stood in two rows, the earlier row
            // would win without any error.
            for (uint16_t id : route.ids) byId.emplace(id, &route);
        }
        return byId;
    }();
    return index;
}

}  // namespace

// The returned pointer refers to the static table, so callers may keep it but must not delete it.
// The first call builds both the table and the index.
const ReplyRoute* findReplyRoute(uint16_t id) {
    const auto& index = routeIndex();
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

// Each branch appends at least one record, so the result is not empty when this returns normally.
// The caller owns the records.
std::vector<std::unique_ptr<MSG_HEAD>> decodeReplyFrame(const unsigned char* frame, size_t count) {
    ReplyRecords records;
    // This reader serves only to pick the route. The decode functions get the original frame and
    // count and start from the beginning themselves, so reading here moves nothing for them.
    FrameReader head(frame, count);
    // The first u16 is read only to step over it; the id follows.
    head.u16();
    const uint16_t id = head.u16();
    const ReplyRoute* route = findReplyRoute(id);
    // Has to be tested first, since the next condition reads through route.
    if (route == nullptr) {
        plainBase(frame, count, records);
    } else if (route->shortReply && head.end() <= kShortReplyBytes) {
        // A short 48004 gives just the plain record, the one its screen also gets after a full
        // report, so that screen sees the same kind in both cases.
        if (id == 48004) {
            plainBase(frame, count, records);
        } else {
            // The record type then differs from the name in the row: a 5-byte 62007 arrives as
            // MSG_VALIDATE_RESPONSE, while one of 6 bytes goes to the row's own function. Code
            // that handles such ids has to check which type it received.
            raw<MSG_VALIDATE_RESPONSE>(frame, count, records);
        }
    } else {
        route->decode(frame, count, records);
    }
    return records;
}
