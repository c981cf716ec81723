/*
 * Turns one reply frame into its records. decodeReplyFrame reads the message id, finds the row for
 * it through an index over the route table, and lets the row's function append what it decodes. An
 * id without a row gives a plain record, and a short answer to a row marked shortReply is decoded
 * as a result instead. The table and the index are built on first use and not changed afterwards,
 * so the route pointers handed out stay valid while the program runs.
 */
#include "net/ReplyDecoder.h"

#include <algorithm>
#include <unordered_map>

#include "net/FrameReader.h"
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
#include "net/ReplyTable.h"

namespace {

// Keeps the frame and head without interpreting the payload, for replies that have no row or whose
// screen reads the frame itself.
void plainBase(const unsigned char* frame, size_t count, ReplyRecords& out) {
    auto record = std::make_unique<MSG_BASE>();
    record->decodeBase(frame, count);
    out.push_back(std::move(record));
}

// A decoded record: the frame copy and head, then its own fields.
template <typename T>
void decoded(const unsigned char* frame, size_t count, ReplyRecords& out) {
    // decodeBase has to come first: several analyze methods branch on the id or pass it on to
    // their cards. The cut flag is taken only after analyze, when the reader has been through all
    // the fields. A cut record is still delivered, so its user must check bCut before relying on
    // the later fields.
    auto record = std::make_unique<T>();
    record->decodeBase(frame, count);
    FrameReader reader = FrameReader::payload(frame, count);
    record->analyze(reader);
    record->bCut = reader.cut();
    out.push_back(std::move(record));
}

template <typename T>
void raw(const unsigned char* frame, size_t count, ReplyRecords& out) {
    // These records take their fields straight from the frame through decodeRaw; no reader is
    // involved, and bCut is not set here.
    auto record = std::make_unique<T>();
    record->decodeRaw(frame, count);
    out.push_back(std::move(record));
}

// 48004: the report, then the same frame as a plain record for its screen.
void reportThenBase(const unsigned char* frame, size_t count, ReplyRecords& out) {
    // One frame yields two records here, the report at index 0 and the plain one at index 1, so a
    // caller must not assume a single result.
    decoded<MSG_GAMEINFO_RESPONSE_LIST>(frame, count, out);
    plainBase(frame, count, out);
}

}  // namespace

// The whole table; rows follow the record families.
const std::vector<ReplyRoute>& replyRoutes() {
    // A row holds its ids, the record's name, the shortReply flag and the decode function. The
    // name is a separate string that the compiler does not compare with the template argument, so
    // change the two together.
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

const std::unordered_map<uint16_t, const ReplyRoute*>& routeIndex() {
    static const std::unordered_map<uint16_t, const ReplyRoute*> index = [] {
        std::unordered_map<uint16_t, const ReplyRoute*> byId;
        for (const auto& route : replyRoutes()) {
            // The index points into the static table, which must therefore never grow or move.
            // emplace keeps the first entry, so an id listed in two rows would go to the earlier
            // one.
            for (uint16_t id : route.ids) byId.emplace(id, &route);
        }
        return byId;
    }();
    return index;
}

}  // namespace

// Null means the id has no row; decodeReplyFrame then falls back to a plain record.
const ReplyRoute* findReplyRoute(uint16_t id) {
    const auto& index = routeIndex();
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

std::vector<std::unique_ptr<MSG_HEAD>> decodeReplyFrame(const unsigned char* frame, size_t count) {
    ReplyRecords records;
    FrameReader head(frame, count);
    // The id is the second u16 of the head; this read only steps over the first.
    head.u16();
    const uint16_t id = head.u16();
    const ReplyRoute* route = findReplyRoute(id);
    if (route == nullptr) {
        plainBase(frame, count, records);
    } else if (route->shortReply && head.end() <= kShortReplyBytes) {
        // A row marked shortReply can also be answered with just a result, too short for its usual
        // record. A short 45001, for example, arrives as MSG_VALIDATE_RESPONSE rather than as a
        // dungeon match, so the receiver has to tell the two types apart. 48004 stays a plain
        // record, the same type its screen gets next to a full report.
        if (id == 48004) {
            plainBase(frame, count, records);
        } else {
            raw<MSG_VALIDATE_RESPONSE>(frame, count, records);
        }
    } else {
        // Rows without the flag come here at any length: a short 11000 frame still goes through
        // the MSG_ROLEINFO_RESPONSE decoder.
        route->decode(frame, count, records);
    }
    return records;
}
