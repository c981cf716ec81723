#pragma once

// The client's side of a stand-in exchange for the server tests: one request
// on its own connection, the reply decoded as the client decodes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameBuilder.h"
#include "StandInServer.h"
#include "net/records/MSG_BASE.h"
#include "net/records/ReplyDecoder.h"

namespace standin_test {

using Bytes = std::vector<unsigned char>;

// The bytes that came back before the server closed.
Bytes exchange(int port, const Bytes& request);

// The reply decoded as the client decodes it; the one record, checked whole.
template <typename Record>
std::unique_ptr<Record> decoded(const Bytes& frame, int id) {
    std::vector<std::unique_ptr<MSG_HEAD>> records = decodeReplyFrame(frame.data(), frame.size());
    EXPECT_EQ(records.size(), 1u);
    if (records.size() != 1) return nullptr;
    EXPECT_EQ(records[0]->getMsId(), id);
    EXPECT_EQ(records[0]->getMsLength(), frame.size());
    auto* base = dynamic_cast<MSG_BASE*>(records[0].get());
    if (base) {
        EXPECT_FALSE(base->bCut);
    }
    auto* record = dynamic_cast<Record*>(records[0].get());
    EXPECT_NE(record, nullptr);
    if (!record) return nullptr;
    records[0].release();
    return std::unique_ptr<Record>(record);
}

// The session key of the scenario's partner account "player-1" (token
// "partner-token-1") logged in with its club 5001; empty when refused.
std::string loginSeeded(StandInServer& server);

// A keyed request with nothing else, or with the given bytes after the key.
Bytes keyed(int id, const std::string& key);

}  // namespace standin_test
