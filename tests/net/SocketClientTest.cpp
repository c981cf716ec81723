/*
 * Sends requests through SocketClient to loopback servers and checks the bytes that arrive there,
 * the record that lands in the CCQueue, and the failure flag and log lines when no whole frame
 * comes back. A typical test gives a LoopbackServer a handler with a scripted reply, points the
 * server setting at it, sends, and calls waitIdle before it looks at the queue, because the
 * request is finished on other threads. The queue, the settings and the current client are shared
 * state, so loops over table rows empty the queue after each row, and a time-out is set before the
 * send it applies to. A small helper class fills a listener's queue to get a connect that nobody
 * answers.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "RefusingPort.h"
#include "WaitFor.h"
#include "NetFixture.h"
#include "app/GameApp.h"
#include "net/CCQueue.h"
#include "net/records/MSG_BASE.h"
#include "net/NetConfig.h"
#include "net/SocketClient.h"

namespace {

using Bytes = LoopbackServer::Bytes;
using Reply = LoopbackServer::Reply;

// Exactly 32 characters, the width of the key field in a request, so this key goes out without
// padding or cutting.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";

// Ids the reply table leaves as plain records, so the frame copy is all there is.
constexpr uint16_t kPlainId = 51048;
// A second id, so that two replies in one test can be told apart.
constexpr uint16_t kOtherPlainId = 55009;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// High byte first, as the head and the id stand in a frame: u16(20000) gives 0x4E, 0x20. Bits
// above the lower 16 are lost.
Bytes u16(unsigned value) {
    return Bytes{static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF)};
}

// Copies the raw frame a plain record holds. A record of another type or without data gives an
// empty result, so the comparison in the test fails instead of the process. The length is the
// record's own, so its buffer must hold at least that many bytes.
Bytes frameBytesOf(MSG_HEAD* record) {
    auto* base = dynamic_cast<MSG_BASE*>(record);
    if (base == nullptr || base->data == nullptr) return {};
    return Bytes(base->data->getBuffer(), base->data->getBuffer() + base->getMsLength());
}

class SocketClientTest : public NetFixture {
protected:
    // Only the port is taken over, so the server object itself has to stay alive until the request
    // is done.
    void pointAt(const LoopbackServer& server) { GameApp::getInstance()->setServer("127.0.0.1", server.port()); }
    CCQueue* queue = CCQueue::shareCCQueue();
};

// reset() drops whatever was set before, so get() shows the built-in values. The ports have
// defaults but the hosts are empty, so a gate send needs a host to be set first.
TEST_F(SocketClientTest, TimeOutIsASettingOf15Seconds) {
    NetConfig::reset();
    NetConfig::Values defaults = NetConfig::get();
    EXPECT_EQ(defaults.ioTimeout, std::chrono::milliseconds(15000));
    EXPECT_EQ(defaults.gatePort, 5577);
    EXPECT_EQ(defaults.nationalPort, 5599);
    EXPECT_TRUE(defaults.gateHost.empty());
    EXPECT_TRUE(defaults.crossHost.empty());
}

// Compares each request byte for byte. The head counts the whole frame including its own two
// bytes: with id and key it is 2 + 2 + 32 = 36, and the text "abc" with its length adds 2 + 3,
// which makes 41.
TEST_F(SocketClientTest, RequestBytesOnTheWire) {
    struct Row {
        const char* name;
        std::string key;
        std::function<void()> send;
        Bytes expected;
    };
    // "abc" fills 3 of the 32 key bytes and leaves 29 to be zero.
    const Bytes zeros29(29, 0);
    const Row rows[] = {
        {"id only", kKey, [] { SocketClient::sendInfoById(20000); }, concat({u16(36), u16(20000), bytesOf(kKey)})},
        {"id and text", kKey, [] { SocketClient::sendInfoById("abc", 32001); },
         concat({u16(41), u16(32001), bytesOf(kKey), u16(3), bytesOf("abc")})},
        {"no key (login phase)", kKey,
         [] {
             // Built by hand because sendInfoById puts the key behind the id. The body has 2 + 2 +
             // 3 = 7 bytes when getLength() is read, yet the expected head is 9, so addHeadLength
             // has to count its own two bytes too.
             auto request = std::make_unique<CCMutableData>();
             request->addBytes(60001, 2);
             request->addBytes(3, 2);
             request->addString("usr", 3);
             request->addHeadLength(request->getLength());
             SocketClient::sendData(std::move(request));
         },
         concat({u16(9), u16(60001), u16(3), bytesOf("usr")})},
        {"short key is zero-padded", "abc", [] { SocketClient::sendInfoById(20000); },
         concat({u16(36), u16(20000), bytesOf("abc"), zeros29})},
        {"long key is cut", kKey + "overlong", [] { SocketClient::sendInfoById(20000); },
         concat({u16(36), u16(20000), bytesOf(kKey)})},
        {"no session yet", "", [] { SocketClient::sendInfoById(20000); },
         concat({u16(36), u16(20000), Bytes(32, 0)})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The request needs a whole reply to end well; without one the failure flag checked below
        // would be raised.
        LoopbackServer server([](const Bytes&) { return LoopbackServer::whole(LoopbackServer::frame(kPlainId)); });
        pointAt(server);
        GameApp::getInstance()->setSessionKey(row.key);
        row.send();
        ASSERT_TRUE(waitIdle());
        // Asserted rather than expected, because the next check reads element 0.
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], row.expected);
        EXPECT_FALSE(queue->getBeFailed());
        queue->reset();
    }
}

// However the reply is cut into reads, it must give one record whose bytes equal the frame. The
// rows cut the head itself in two, append bytes that belong to no frame, and go up to the largest
// frame.
TEST_F(SocketClientTest, AFrameIsAssembledFromAnySplit) {
    // 4 bytes of head and id plus 32 of payload make 36.
    const Bytes reply36 = LoopbackServer::frame(kPlainId, Bytes(32, 0x5A));
    // 12000 bytes in all is the most a frame may have: the failure table below has a head of 12001
    // refused.
    Bytes biggest = LoopbackServer::frame(kPlainId, Bytes(12000 - 4, 0x33));
    struct Row {
        const char* name;
        Reply reply;
        Bytes expected;
    };
    std::vector<Row> rows = {
        {"whole", LoopbackServer::whole(reply36), reply36},
        {"the smallest frame: head and id", LoopbackServer::whole(LoopbackServer::frame(kPlainId)),
         LoopbackServer::frame(kPlainId)},
        {"20 + 16", LoopbackServer::split(reply36, {20, 16}), reply36},
        {"one byte per read", LoopbackServer::oneBytePerSend(reply36), reply36},
        {"head alone first", LoopbackServer::split(reply36, {1, 1, 34}), reply36},
        {"bytes after the frame are ignored", LoopbackServer::whole(concat({reply36, Bytes(10, 0xEE)})), reply36},
        {"12000 bytes in pieces", LoopbackServer::split(biggest, {3000, 3000, 3000, 3000}), biggest},
        {"12000 bytes and more: reads stop at the buffer", LoopbackServer::whole(concat({biggest, Bytes(3000, 0x44)})),
         biggest},
    };
    // Every split of the frame into two reads.
    for (size_t first = 1; first < reply36.size(); ++first) {
        // 36 bytes give 35 splits, from 1 + 35 to 35 + 1, and the first of them divides the
        // two-byte head. The pause of 5 ms makes it likely that the pieces arrive in separate
        // reads.
        rows.push_back({"two reads", LoopbackServer::split(reply36, {first, reply36.size() - first},
                                                            std::chrono::milliseconds(5)),
                        reply36});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reply reply = row.reply;
        LoopbackServer server([reply](const Bytes&) { return reply; });
        pointAt(server);
        SocketClient::sendInfoById(20000);
        ASSERT_TRUE(waitIdle());
        // Exactly one, so bytes after the frame have not become a second record.
        ASSERT_EQ(queue->size(), 1u);
        // Popping also empties the queue, which is why this loop has no reset.
        std::unique_ptr<MSG_HEAD> record = queue->popMsg();
        EXPECT_EQ(record->getMsId(), kPlainId);
        EXPECT_EQ(record->getMsLength(), row.expected.size());
        EXPECT_EQ(frameBytesOf(record.get()), row.expected);
        EXPECT_FALSE(queue->getBeFailed());
    }
}

// Whatever goes wrong, be it the lookup, the connect, the read or the frame itself, the outcome is
// the same: a raised flag, an empty queue and no current client. Only the log tells the cases
// apart.
TEST_F(SocketClientTest, EveryFailureRaisesTheFlagAndPushesNothing) {
    // Kept short because the row that never answers waits for all of it.
    NetConfig::setIoTimeout(std::chrono::milliseconds(300));
    const Bytes reply36 = LoopbackServer::frame(kPlainId, Bytes(32, 1));
    // Builds a 36-byte frame whose head claims another length. Heads 0 to 3 are below the 4 bytes
    // that head and id take, and 12001 is one above the largest frame.
    auto withHead = [](unsigned head) { return concat({u16(head), u16(kPlainId), Bytes(32, 1)}); };
    using Lines = std::vector<std::string>;
    // The same first line opens all four lists. A failure before the reply is read logs nothing
    // more; the others go on with their cause.
    const Lines sendFailed = {"断线"};
    // The part after the colon is the text SocketException has for WouldBlock, without its final
    // line break. The next list does the same with NotConnected.
    const Lines timedOut = {"断线", "Socket Exception:Socket is Non-Blocking, requested operation would block"};
    const Lines peerClosed = {"断线", "Socket Exception:Illegal operation on an unconnected Socket"};
    const Lines notAFrame = {"断线", "其他例外", "recvDatas Error"};
    struct Row {
        const char* name;
        Reply reply;
        std::string host;  // empty: the loopback server
        bool refused;
        Lines log;         // exactly what the request logs
    };
    const Row rows[] = {
        {"never answers", LoopbackServer::never(), "", false, timedOut},
        {"closes after half a frame", LoopbackServer::closeAfter(reply36, 18), "", false, peerClosed},
        {"closes after one head byte", LoopbackServer::closeAfter(reply36, 1), "", false, peerClosed},
        {"closes without a reply", Reply{}, "", false, peerClosed},
        {"head 0", LoopbackServer::whole(withHead(0)), "", false, notAFrame},
        {"head 1", LoopbackServer::whole(withHead(1)), "", false, notAFrame},
        {"head 2", LoopbackServer::whole(withHead(2)), "", false, notAFrame},
        {"head 3", LoopbackServer::whole(withHead(3)), "", false, notAFrame},
        {"head 12001", LoopbackServer::whole(concat({withHead(12001), Bytes(12001, 0)})), "", false, notAFrame},
        {"host does not resolve", Reply{}, "no-such-host.invalid", false, sendFailed},
        {"no host set", Reply{}, "-", false, sendFailed},
        {"connection refused", Reply{}, "", true, sendFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reply reply = row.reply;
        LoopbackServer server([reply](const Bytes&) { return reply; });
        // Must live until the request has ended, as a released port could be taken by another
        // listener and the connect would no longer be refused.
        RefusingPort refusing;
        int port = row.refused ? refusing.port() : server.port();
        // An empty host in a row already means the loopback server, so "-" stands for a host that
        // is really empty.
        std::string host = row.host.empty() ? "127.0.0.1" : (row.host == "-" ? "" : row.host);
        GameApp::getInstance()->setServer(host, port);
        // Earlier rows have left lines in the log, so the count before the send marks where this
        // row's own lines begin.
        size_t logged = logLines().size();
        EXPECT_NO_THROW(SocketClient::sendInfoById(20000));
        ASSERT_TRUE(waitIdle());
        EXPECT_TRUE(queue->getBeFailed());
        EXPECT_EQ(queue->size(), 0u);
        EXPECT_EQ(SocketClient::sockClient(), nullptr);
        Lines lines = logLines();
        EXPECT_EQ(Lines(lines.begin() + static_cast<long>(logged), lines.end()), row.log);
        queue->reset();
    }
}

// Each connection is reset as soon as it is accepted: the send then often
// fails while the receive thread already waits on the same connection, and
// sometimes the receive fails first. Either way one request gives a raised
// flag and no record, and neither thread outlives the connection's use (run
// under both sanitizer builds).
TEST_F(SocketClientTest, AResetMidRequestFailsCleanly) {
    LoopbackServer server([](const Bytes&) { return Reply{}; });
    // Set before the first request, so that its connection is reset as well.
    server.setResetOnAccept(true);
    pointAt(server);
    // Which side notices the reset first is a matter of timing, so a single run shows little;
    // twenty make it likelier that both orders occur.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        size_t logged = logLines().size();
        SocketClient::sendInfoById(20000);
        ASSERT_TRUE(waitIdle());
        EXPECT_TRUE(queue->getBeFailed());
        EXPECT_EQ(queue->size(), 0u);
        EXPECT_EQ(SocketClient::sockClient(), nullptr);
        std::vector<std::string> lines = logLines();
        // Without a new line the loop below would pass without having checked anything.
        ASSERT_GT(lines.size(), logged);
        for (size_t at = logged; at < lines.size(); ++at) {
            // rfind with position 0 matches only at the start of the line. The socket text itself
            // depends on the timing, so only its prefix is fixed.
            EXPECT_TRUE(lines[at] == "断线" || lines[at].rfind("Socket Exception:", 0) == 0) << lines[at];
        }
        queue->reset();
    }
}

// A peer that trickles its reply a byte at a time, each byte well inside the
// read time-out, cannot hold a request (and the wait layer) for long: a
// request without its whole frame twice the time-out after it was sent
// fails as a time-out does.
TEST_F(SocketClientTest, ATricklingPeerFailsAsATimeOutDoes) {
    // With 60 ms between bytes no single read comes near 300 ms, yet the 404-byte frame would take
    // about 404 x 60 ms, or 24 seconds. The limit for the whole request, 2 x 300 = 600 ms, is
    // reached after about ten bytes.
    NetConfig::setIoTimeout(std::chrono::milliseconds(300));
    const Bytes reply = LoopbackServer::frame(kPlainId, Bytes(400, 1));
    LoopbackServer server([reply](const Bytes&) {
        return LoopbackServer::split(reply, std::vector<size_t>(reply.size(), 1), std::chrono::milliseconds(60));
    });
    pointAt(server);
    size_t logged = logLines().size();
    SocketClient::sendInfoById(20000);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(queue->getBeFailed());
    EXPECT_EQ(queue->size(), 0u);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(logged), lines.end()),
              (std::vector<std::string>{"断线", "Socket Exception:Socket is Non-Blocking, requested operation would block"}));
}

// A time-out of zero is the shortest one, not none at all.
TEST_F(SocketClientTest, ZeroTimeOutStillTimesOut) {
    // For a socket's receive option, zero means waiting without end. The value therefore cannot be
    // handed on as it is, or this request would never finish against a server that stays silent.
    NetConfig::setIoTimeout(std::chrono::milliseconds(0));
    LoopbackServer server([](const Bytes&) { return LoopbackServer::never(); });
    pointAt(server);
    SocketClient::sendInfoById(20000);
    ASSERT_TRUE(waitIdle(std::chrono::seconds(20)));
    EXPECT_TRUE(queue->getBeFailed());
    EXPECT_EQ(queue->size(), 0u);
    std::vector<std::string> lines = logLines();
    // Guards back(), which must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    // The millisecond bounds the connect too: it times out there or in the read.
    EXPECT_TRUE(lines.back() == "Socket Exception:Socket is Non-Blocking, requested operation would block" ||
                lines.back() == "断线")
        << lines.back();
}

// Both requests are out together and the server answers the second one first. The queue must
// follow the arrival of the replies, not the order of the sends.
TEST_F(SocketClientTest, TwoRequestsGiveTwoRecordsInArrivalOrder) {
    // The first request's reply is held back until the second one's record is queued.
    LoopbackServer server([this](const Bytes& request) {
        // Bytes 2 and 3 of a request are its id, high byte first, so 78 and 32 (0x4E20) mark the
        // request for 20000. The size is tested before those bytes are read.
        bool first = request.size() >= 4 && request[2] == (20000 >> 8) && request[3] == (20000 & 0xFF);
        if (first) {
            // getMsgById only looks: the record it finds stays queued and is counted again at the
            // end of the test.
            testutil::waitFor("the second reply to be queued",
                              [this] { return queue->getMsgById(kOtherPlainId) != nullptr; }, std::chrono::seconds(20));
            return LoopbackServer::whole(LoopbackServer::frame(kPlainId));
        }
        return LoopbackServer::whole(LoopbackServer::frame(kOtherPlainId));
    });
    // The first request waits for the second one's whole round trip, so its read needs a time-out
    // that does not run out meanwhile.
    NetConfig::setIoTimeout(std::chrono::seconds(20));
    pointAt(server);
    SocketClient::sendInfoById(20000);
    SocketClient::sendInfoById(11000);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(queue->size(), 2u);
    // The predicate accepts any id, so findOldest returns the record that came first, while
    // getCurrentMsg below returns the one that came last.
    EXPECT_EQ(queue->getMsgById(kOtherPlainId), queue->findOldest([](int) { return true; }));
    EXPECT_EQ(queue->getCurrentMsg()->getMsId(), kPlainId);
    EXPECT_FALSE(queue->getBeFailed());
}

// Holds the reply back so that the client can be looked at while the request is surely out, then
// releases it and checks that the client is gone once the record can be seen.
TEST_F(SocketClientTest, SockClientIsSetExactlyWhileARequestIsOut) {
    // Atomic because the handler reads it while the test thread sets it. It is declared before the
    // server, so it is destroyed after the server whose handler refers to it.
    std::atomic<bool> release{false};
    LoopbackServer server([&release](const Bytes&) {
        testutil::waitFor("the test to release the reply", [&release] { return release.load(); },
                          std::chrono::seconds(20));
        return LoopbackServer::whole(LoopbackServer::frame(kPlainId));
    });
    NetConfig::setIoTimeout(std::chrono::seconds(20));
    pointAt(server);
    EXPECT_EQ(SocketClient::sockClient(), nullptr);
    SocketClient::sendInfoById(20000);
    std::shared_ptr<SocketClient> inFlight = SocketClient::sockClient();
    ASSERT_NE(inFlight, nullptr);  // set before sendInfoById returns
    // While a request is out, createSocket hands back the current client instead of making
    // another.
    EXPECT_EQ(SocketClient::createSocket(), inFlight);
    // The test's own reference would otherwise keep the client alive after its request has ended.
    inFlight.reset();
    release.store(true);
    // The moment the reply can be seen, no request is out any more.
    ASSERT_TRUE(testutil::waitFor("the reply", [this] { return queue->getCurrentMsg() != nullptr; },
                                  std::chrono::seconds(20)));
    EXPECT_EQ(SocketClient::sockClient(), nullptr);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(SocketClient::sockClient(), nullptr);
    EXPECT_EQ(queue->size(), 1u);

    // With no request out a client is still returned, but it does not become the current one and
    // is not counted as in flight.
    std::shared_ptr<SocketClient> empty = SocketClient::createSocket();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SocketClient::sockClient(), nullptr);  // an empty connection is no request
    EXPECT_EQ(queue->requestsInFlight(), 0);
}

// In each row the settings the send should use lead to the server, while the other host does not
// resolve and the other port refuses. A send that picks the wrong host or port therefore fails
// instead of passing unnoticed.
TEST_F(SocketClientTest, GateEndpointsUseTheirSettings) {
    struct Row {
        const char* name;
        void (*send)(std::unique_ptr<CCMutableData>);
        bool gateHost;     // else the cross host
        bool nationalPort;  // else the gate port
    };
    const Row rows[] = {
        {"sendDataToGate", &SocketClient::sendDataToGate, true, false},
        {"sendKfDataToGate", &SocketClient::sendKfDataToGate, false, false},
        {"sendNationalDataToGate", &SocketClient::sendNationalDataToGate, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackServer server([](const Bytes&) { return LoopbackServer::whole(LoopbackServer::frame(kPlainId)); });
        RefusingPort refusing;
        int unused = refusing.port();
        NetConfig::setGateHost(row.gateHost ? "127.0.0.1" : "no-such-host.invalid");
        NetConfig::setCrossHost(row.gateHost ? "no-such-host.invalid" : "127.0.0.1");
        NetConfig::setGatePort(row.nationalPort ? unused : server.port());
        NetConfig::setNationalPort(row.nationalPort ? server.port() : unused);
        auto request = std::make_unique<CCMutableData>();
        // No key is added on this way: 2 bytes of id and 4 of value, with the 2 of the head, make
        // the expected 8. The value is written high byte first, so 77 arrives as 0, 0, 0, 77.
        request->addBytes(46007, 2);
        request->addBytes(77, 4);
        request->addHeadLength(request->getLength());
        row.send(std::move(request));
        ASSERT_TRUE(waitIdle());
        EXPECT_FALSE(queue->getBeFailed());
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], concat({u16(8), u16(46007), Bytes{0, 0, 0, 77}}));
        queue->reset();
    }
}

// One exchange that succeeds and one that breaks off carry a recognisable text in both directions.
// The log is then searched for the text and the key, both plain and in hex.
TEST_F(SocketClientTest, NoLogLineCarriesTheKeyOrFrameBytes) {
    const std::string secretPayload = "tokenTOKENtoken-pw-digest-0f0f0f";
    Bytes replyPayload = bytesOf(secretPayload);
    // Both handlers capture by reference, which works because replyPayload is declared before the
    // servers and outlives them.
    LoopbackServer good([&](const Bytes&) { return LoopbackServer::whole(LoopbackServer::frame(kPlainId, replyPayload)); });
    LoopbackServer bad([&](const Bytes&) {
        // The frame has 36 bytes, so 16 bytes of the payload have already been sent when the
        // connection closes and the failure is logged.
        return LoopbackServer::closeAfter(LoopbackServer::frame(kPlainId, replyPayload), 20);
    });
    GameApp::getInstance()->setSessionKey(kKey);
    for (LoopbackServer* server : {&good, &bad}) {
        pointAt(*server);
        SocketClient::sendInfoById(secretPayload, 60001);
        ASSERT_TRUE(waitIdle());
    }
    // The queue is not reset between the servers, so the record from the first and the flag from
    // the second are both still there.
    EXPECT_EQ(queue->size(), 1u);
    EXPECT_TRUE(queue->getBeFailed());
    std::vector<std::string> lines = logLines();
    EXPECT_FALSE(lines.empty());  // the failure was logged
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        // Also catches a line that prints only the beginning of the key.
        EXPECT_EQ(line.find(kKey.substr(0, 8)), std::string::npos) << line;
        EXPECT_EQ(line.find("token"), std::string::npos) << line;
        EXPECT_EQ(line.find("30313233"), std::string::npos) << line;  // the key in hex
        EXPECT_EQ(line.find("746f6b656e"), std::string::npos) << line;  // the payload in hex
    }
}

// Bad input has to show up as the raised flag and not as an exception, here for a null request and
// for an empty one without a host.
TEST_F(SocketClientTest, SendOperationsNeverThrow) {
    EXPECT_NO_THROW(SocketClient::sendData(static_cast<CCMutableData*>(nullptr)));
    EXPECT_NO_THROW(SocketClient::sendDataToGate(new CCMutableData()));  // no gate host set
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(queue->getBeFailed());
}

}  // namespace

namespace {

// A loopback listener that never accepts, its queue filled by connections
// of its own: the system then drops further connection attempts, which wait
// as they would behind a gate that drops packets.
class FullListener {
public:
    // Throws nothing: on any failure it returns with m_port still 0, so the user has to check
    // port() first.
    FullListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        // Port 0 lets the system choose a free port, and getsockname writes the choice into
        // address, which the connects below then use as their target. A backlog of 0 asks for the
        // shortest queue, so few connections fill it. The chain stops at the first call that
        // fails.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_fd, 0) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        // Connections until one is left waiting: the queue is full.
        for (int i = 0; i < 16; ++i) {
            // Non-blocking, because a blocking connect would hang here as soon as the queue is
            // full.
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            // Recorded before the connect, so the destructor closes the descriptor however the
            // attempt ends.
            m_fillers.push_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) continue;
            pollfd p{fd, POLLOUT, 0};
            // A completed connection makes the socket writable and poll returns 1, so the loop
            // tries another. A result of 0 means the attempt was still open after 500 ms: the
            // queue is full, and only then is the port given out. errno is read first because poll
            // may change it.
            if (errno == EINPROGRESS && ::poll(&p, 1, 500) == 0) {
                m_port = ntohs(address.sin_port);
                return;
            }
        }
    }
    ~FullListener() {
        for (int fd : m_fillers) ::close(fd);
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptors a second time.
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // 0 when the queue could not be filled.
    int port() const { return m_port; }

private:
    // Negative as long as there is no socket, in which case the destructor does not close it.
    int m_fd = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

}  // namespace

// The connect waits no longer than the request's time-out (the system's own
// would be minutes), so the request fails like any other and the waiting
// screen gets its outcome.
TEST_F(SocketClientTest, AConnectThatIsNeverAnsweredEndsWithTheTimeOut) {
    FullListener listener;
    // If the queue were not full, the connect would succeed and the test would measure the read
    // time-out instead.
    ASSERT_NE(listener.port(), 0);
    NetConfig::setIoTimeout(std::chrono::milliseconds(300));
    GameApp::getInstance()->setServer("127.0.0.1", listener.port());
    const size_t logged = logLines().size();
    SocketClient::sendInfoById(20000);
    // Far above 300 ms, to leave room for a slow machine, but still too short for a connect that
    // waits for the system's own limit.
    ASSERT_TRUE(waitIdle(std::chrono::seconds(30)));
    EXPECT_TRUE(queue->getBeFailed());
    EXPECT_EQ(queue->size(), 0u);
    EXPECT_EQ(SocketClient::sockClient(), nullptr);
    const std::vector<std::string> lines = logLines();
    // A single line, as for the other requests that fail before anything is read.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(logged), lines.end()),
              std::vector<std::string>{"断线"});
}
