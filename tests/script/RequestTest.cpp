/*
 * Sends requests from scripts to a server on the local machine and reads the replies back through
 * the message queue. Each test points the application at its server, runs a script that sends,
 * waits until the network is idle and only then looks at the received bytes and the queue. This
 * covers buffers built by hand, requests that carry the session key, the class a short reply is
 * given and the flag a broken connection raises.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoopbackServer.h"
#include "NetFixture.h"
#include "ScriptFixture.h"
#include "app/GameApp.h"
#include "net/CCQueue.h"

namespace {

using Bytes = LoopbackServer::Bytes;

const std::string kKey = "0123456789abcdef0123456789ABCDEF";
// An id the reply table leaves as a plain record.
constexpr uint16_t kPlainId = 51048;
// A match start: a match report, or the 5-byte result reply when refused.
constexpr uint16_t kMatchId = 41000;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ScriptRequestTest : public NetFixture {
protected:
    void pointAt(const LoopbackServer& server) { GameApp::getInstance()->setServer("127.0.0.1", server.port()); }
    // A script error ends only this helper, not the calling test, so the checks after it still run
    // and may fail as well.
    void run(const std::string& code) { ASSERT_TRUE(script.run(code)) << script.error; }

    // Made with the fixture, before SetUp, and destroyed after TearDown.
    ScriptRuntime script;
};

TEST_F(ScriptRequestTest, ABufferBuiltAndSentByAScriptComesBackAsARecordOnTheQueue) {
    LoopbackServer server([](const Bytes&) {
        // [len][51048][u8 7][u16 2]["ok"]
        return LoopbackServer::whole(LoopbackServer::frame(kPlainId, {7, 0, 2, 'o', 'k'}));
    });
    pointAt(server);
    // The head is added last because it needs the length of the rest: id 2, number 4 and text 8
    // make 14. The frame starts with 16, so the head counts its own two bytes too.
    run("local data = CCMutableData:createWithLua()\n"
        "data:addBytes(" + std::to_string(kPlainId) + ", 2)\n"
        "data:addBytes(258, 4)\n"
        "data:addString('球员ab', 8)\n"
        "data:addHeadLength(data:getLength(), 2)\n"
        "SocketClient.sockClient:sendData(data)\n");
    // Requests and queue are read only after the exchange has finished.
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(server.requests().size(), 1u);
    // "球员" is six bytes of UTF-8: the eight bytes of the count are all the text.
    Bytes expected = {0, 16, kPlainId >> 8, kPlainId & 0xFF, 0, 0, 1, 2};
    Bytes text = bytesOf("球员ab");
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(server.requests()[0], expected);

    // Reading moves through the payload: getBytes(1) takes the 7, getBytes(2) takes the text
    // length 2, and getString then reads "ok". The whole reply is 9 bytes, four of head and five
    // of payload. The script took the record off the queue, so it deletes it itself.
    run("local queue = CCQueue.ccQueue\n"
        "failed = queue:getBeFailed()\n"
        "local reply = queue:getMsgByIdAndPop(" + std::to_string(kPlainId) + ")\n"
        "id = reply:getMsId()\n"
        "length = reply:getMsLength()\n"
        "local data = reply.data\n"
        "-- the frame copy is read from the payload on\n"
        "value = data:getBytes(1)\n"
        "text = data:getString(data:getBytes(2))\n"
        "data:destoryByLua()\n"
        "reply:delete()\n"
        "left = queue:getCurrentMsg()\n");
    EXPECT_FALSE(script.eval("failed").boolValue());
    EXPECT_EQ(script.eval("id").intValue(), kPlainId);
    EXPECT_EQ(script.eval("length").intValue(), 9);
    EXPECT_EQ(script.eval("value").intValue(), 7);
    EXPECT_EQ(script.eval("text").stringValue(), "ok");
    EXPECT_TRUE(script.eval("left").isNil());
    EXPECT_EQ(CCQueue::shareCCQueue()->size(), 0u);
}

TEST_F(ScriptRequestTest, KeyedRequestsAndTheResultReplyAsItsOwnClass) {
    GameApp::getInstance()->setSessionKey(kKey);
    LoopbackServer server([](const Bytes&) { return LoopbackServer::whole(LoopbackServer::frame(kMatchId, {3})); });
    pointAt(server);
    run("SocketClient:createSocket():sendInfoById('队名', " + std::to_string(kMatchId) + ")");
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(server.requests().size(), 1u);
    // Length 44 is 2 for itself, 2 for the id, 32 for the key, 2 for the name's length and 6 for
    // the name in UTF-8. The key has no length in front of it.
    Bytes expected = {0, 44, kMatchId >> 8, kMatchId & 0xFF};
    Bytes key = bytesOf(kKey), name = bytesOf("队名");
    expected.insert(expected.end(), key.begin(), key.end());
    expected.push_back(0);
    expected.push_back(6);
    expected.insert(expected.end(), name.begin(), name.end());
    EXPECT_EQ(server.requests()[0], expected);

    // One payload byte makes a reply of five bytes, so it arrives as the result class. getMsgById
    // leaves it on the queue; popMsg then takes it off for the script to delete.
    run("local queue = CCQueue:shareCCQueue()\n"
        "local reply = queue:getMsgById(" + std::to_string(kMatchId) + ")\n"
        "kind = tolua.type(reply)\n"
        "result = reply:getValidate()\n"
        "asReport = tolua.cast(reply, 'MSG_GAMEINFO_RESPONSE_LIST')\n"
        "asHead = tolua.cast(reply, 'MSG_HEAD') ~= nil\n"
        "reply = queue:popMsg()\n"
        "reply:delete()\n");
    EXPECT_EQ(script.eval("kind").stringValue(), "MSG_VALIDATE_RESPONSE");
    EXPECT_EQ(script.eval("result").intValue(), 3);
    // A refusal is never readable as the report its id could carry.
    EXPECT_TRUE(script.eval("asReport").isNil());
    EXPECT_TRUE(script.eval("asHead").boolValue());
}

TEST_F(ScriptRequestTest, AFailedConnectionRaisesTheFlagTheScriptReadsAndClears) {
    LoopbackServer server([](const Bytes&) { return LoopbackServer::never(); });
    // The connection is reset as soon as it is accepted, so no reply can arrive and the request
    // has to fail.
    server.setResetOnAccept(true);
    pointAt(server);
    run("SocketClient.sockClient:sendInfoById(11000)");
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(script.eval("CCQueue.ccQueue:getBeFailed()").boolValue());
    // The flag is cleared from the script and read from C++, which shows that both sides use the
    // same one.
    run("CCQueue.ccQueue:setBeFailed(false)");
    EXPECT_FALSE(CCQueue::shareCCQueue()->getBeFailed());
}

}  // namespace
