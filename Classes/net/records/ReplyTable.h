#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/records/MSG_HEAD.h"

using ReplyRecords = std::vector<std::unique_ptr<MSG_HEAD>>;

// Builds the record(s) of one complete frame and appends them, oldest first.
using ReplyDecodeFn = void (*)(const unsigned char* frame, size_t count, ReplyRecords& out);

// One row of the reply table: the ids that share a record kind. For a short
// row, a frame of at most 5 bytes carries only a failure result and becomes
// a MSG_VALIDATE_RESPONSE (a plain MSG_BASE for 48004) instead.
struct ReplyRoute {
    std::vector<uint16_t> ids;
    const char* record;  // the record's type name, for logs and tests
    bool shortReply;
    ReplyDecodeFn decode;
};

// Every id the client decodes, in one table; any other id is a plain MSG_BASE.
const std::vector<ReplyRoute>& replyRoutes();
// The row of `id`, or none for an id that becomes a plain MSG_BASE.
const ReplyRoute* findReplyRoute(uint16_t id);

// The largest frame that still counts as a short reply.
constexpr size_t kShortReplyBytes = 5;
