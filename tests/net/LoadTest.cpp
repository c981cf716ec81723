/*
 * Sends 200 numbered requests without waiting between them and checks that each number comes back
 * once. The loopback server echoes the number, SocketClient puts the replies in the shared queue,
 * and the test drains it after waitIdle.
 */
#include <gtest/gtest.h>

#include <set>

#include "LoopbackServer.h"
#include "NetFixture.h"
#include "app/GameApp.h"
#include "net/CCQueue.h"
#include "net/records/MSG_BASE.h"
#include "net/NetConfig.h"
#include "net/SocketClient.h"

namespace {

using Bytes = LoopbackServer::Bytes;

class NetLoad : public NetFixture {};

// Many requests at once: every reply arrives exactly once, nothing races or
// leaks (run under both sanitizer builds).
TEST_F(NetLoad, TwoHundredRequestsAtOnce) {
    constexpr int kRequests = 200;
    constexpr uint16_t kReplyId = 55009;  // a plain record: the frame copy carries the number
    LoopbackServer server([](const Bytes& request) {
        // The number follows 2 bytes of head and 2 of id. A request under 8 bytes yields an empty
        // body instead of a range past its end.
        Bytes number(request.size() >= 8 ? request.begin() + 4 : request.end(), request.end());
        return LoopbackServer::whole(LoopbackServer::frame(kReplyId, number));
    });
    NetConfig::setIoTimeout(std::chrono::seconds(30));
    GameApp::getInstance()->setServer("127.0.0.1", server.port());
    for (int i = 0; i < kRequests; ++i) {
        auto request = std::make_unique<CCMutableData>();
        request->addBytes(55019, 2);
        request->addBytes(static_cast<unsigned>(i), 4);
        request->addHeadLength(request->getLength());
        SocketClient::sendData(std::move(request));
    }
    // The queue is read after all requests have ended, so its size is final.
    ASSERT_TRUE(waitIdle(std::chrono::seconds(120)));
    CCQueue* queue = CCQueue::shareCCQueue();
    EXPECT_FALSE(queue->getBeFailed());
    ASSERT_EQ(queue->size(), static_cast<size_t>(kRequests));
    std::set<unsigned> seen;
    while (std::unique_ptr<MSG_HEAD> record = queue->popMsg()) {
        auto* base = dynamic_cast<MSG_BASE*>(record.get());
        ASSERT_NE(base, nullptr);
        // Head, id and number: 2 + 2 + 4.
        ASSERT_EQ(base->getMsLength(), 8);
        const unsigned char* b = base->data->getBuffer();
        // Replies may arrive in any order, so the numbers are gathered in a set, which also drops
        // repeats.
        seen.insert((unsigned(b[4]) << 24) | (unsigned(b[5]) << 16) | (unsigned(b[6]) << 8) | b[7]);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kRequests));
    // 200 distinct unsigned numbers with 199 as the largest can only be 0 to 199.
    EXPECT_EQ(*seen.rbegin(), static_cast<unsigned>(kRequests - 1));
    EXPECT_EQ(server.requests().size(), static_cast<size_t>(kRequests));
}

}  // namespace
