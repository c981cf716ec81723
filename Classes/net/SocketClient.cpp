#include "net/SocketClient.h"

#include <atomic>

#include <sys/time.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "base/Log.h"
#include "net/CCQueue.h"
#include "net/NetConfig.h"
#include "net/NetSession.h"
#include "net/records/ReplyDecoder.h"
#include "net/socket/SocketException.h"
#include "net/socket/ThreadBase.h"
#include "net/socket/ThreadException.h"

namespace {

constexpr int kKeyBytes = 32;
constexpr int kReadChunk = 1024;
constexpr int kMinFrame = 4;

// A reply whose head cannot be a frame; not a socket error.
struct ProtocolFailure {};

// A request that failed before its reply could be read: the waiting screen
// reports the raised flag. `line` is fixed text, never request data.
void raiseFailure(const SocketClient* connection, const char* line) {
    engine::logAt(engine::LogLevel::Error, "%s", line);
    CCQueue::shareCCQueue()->finishRequest({}, true, connection);
}

// Log text only: never the key, a token or frame bytes.
void logSocketFailure(const SocketException& e) {
    std::string text = e.what();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    engine::logAt(engine::LogLevel::Error, "断线");
    engine::logAt(engine::LogLevel::Error, "Socket Exception:%s", text.c_str());
}

// To the system a zero time-out means none: the request would stay out
// for good. The shortest one is a millisecond.
void setWait(TCPClientSocket& socket, int option, std::chrono::milliseconds wait) {
    const long long ms = std::max<long long>(wait.count(), 1);
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(ms / 1000);
    timeout.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    socket.SetSockOpt(SOL_SOCKET, option, &timeout, sizeof(timeout));
}

}  // namespace

SocketClient::SocketClient() = default;

SocketClient::~SocketClient() {
    // Close first, so that a connection counts as alive until its socket is gone.
    m_socket.reset();
    CCQueue::shareCCQueue()->endRequest(this);
}

void SocketClient::addSessionKey(CCMutableData& request) {
    request.addFixedString(NetSession::get().key, kKeyBytes);
}

std::shared_ptr<SocketClient> SocketClient::sockClient() {
    return CCQueue::shareCCQueue()->currentConnection();
}

std::shared_ptr<SocketClient> SocketClient::createSocket() {
    std::shared_ptr<SocketClient> current = sockClient();
    return current ? current : std::make_shared<SocketClient>();
}

void SocketClient::sendData(std::unique_ptr<CCMutableData> request) {
    // Read on the caller's thread; the request threads get copies.
    NetSession::Values session = NetSession::get();
    startRequest(std::move(request), Destination::Game, session.host, session.port);
}

void SocketClient::sendDataToGate(std::unique_ptr<CCMutableData> request) {
    NetConfig::Values config = NetConfig::get();
    startRequest(std::move(request), Destination::Gate, config.gateHost, config.gatePort);
}

void SocketClient::sendKfDataToGate(std::unique_ptr<CCMutableData> request) {
    NetConfig::Values config = NetConfig::get();
    startRequest(std::move(request), Destination::Cross, config.crossHost, config.gatePort);
}

void SocketClient::sendNationalDataToGate(std::unique_ptr<CCMutableData> request) {
    NetConfig::Values config = NetConfig::get();
    startRequest(std::move(request), Destination::National, config.crossHost, config.nationalPort);
}

void SocketClient::sendData(CCMutableData* request) {
    sendData(std::unique_ptr<CCMutableData>(request));
}

void SocketClient::sendDataToGate(CCMutableData* request) {
    sendDataToGate(std::unique_ptr<CCMutableData>(request));
}

void SocketClient::sendKfDataToGate(CCMutableData* request) {
    sendKfDataToGate(std::unique_ptr<CCMutableData>(request));
}

void SocketClient::sendNationalDataToGate(CCMutableData* request) {
    sendNationalDataToGate(std::unique_ptr<CCMutableData>(request));
}

std::unique_ptr<CCMutableData> SocketClient::keyedRequest(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(id), 2);
    addSessionKey(*request);
    return request;
}

void SocketClient::sendWithLength(std::unique_ptr<CCMutableData> request) {
    if (!request) return;
    request->addHeadLength(static_cast<unsigned int>(request->getLength()), 2);
    sendData(std::move(request));
}

void SocketClient::sendInfoById(int id) { sendWithLength(keyedRequest(id)); }

void SocketClient::sendInfoById(const std::string& text, int id) {
    std::unique_ptr<CCMutableData> request = keyedRequest(id);
    request->addBytes(static_cast<unsigned int>(text.size()), 2);
    request->addString(text.data(), static_cast<int>(text.size()));
    sendWithLength(std::move(request));
}

namespace {

std::atomic<SocketClient::LocalExchange*> g_localExchange{nullptr};

}  // namespace

void SocketClient::setLocalExchange(LocalExchange* exchange) { g_localExchange = exchange; }

bool SocketClient::answerLocally(std::unique_ptr<CCMutableData>& request, Destination to) {
    LocalExchange* exchange = g_localExchange;
    if (!exchange) return false;
    auto connection = std::make_shared<SocketClient>();
    CCQueue* queue = CCQueue::shareCCQueue();
    queue->beginRequest(connection);
    const std::vector<unsigned char> reply =
        exchange->answer(to, request->getBuffer(), static_cast<size_t>(request->getLength()));
    request.reset();
    const size_t length = reply.size() >= 2 ? size_t(reply[0] << 8 | reply[1]) : 0;
    if (length < size_t(kMinFrame) || length > reply.size()) {
        queue->finishRequest({}, true, connection.get());
    } else {
        queue->finishRequest(decodeReplyFrame(reply.data(), length), false, connection.get());
    }
    return true;
}

void SocketClient::startRequest(std::unique_ptr<CCMutableData> request, Destination to, const std::string& host, int port) {
    if (!request) return;
    if (answerLocally(request, to)) return;
    try {
        auto connection = std::make_shared<SocketClient>();
        connection->m_timeout = NetConfig::get().ioTimeout;
        connection->m_sentAt = std::chrono::steady_clock::now();
        CCQueue::shareCCQueue()->beginRequest(connection);
        // std::function needs a copyable body; the send thread moves the
        // request out of it, so it is the only owner and frees it after sending.
        std::shared_ptr<CCMutableData> shared(std::move(request));
        try {
            ThreadBase::startDetached([connection, shared, host, port]() mutable {
                sendThread(std::move(connection), std::move(shared), std::move(host), port);
            });
        } catch (const ThreadException&) {
            raiseFailure(connection.get(), "创建reciveData失败");
        }
    } catch (...) {
        raiseFailure(nullptr, "断线");
    }
}

void SocketClient::sendThread(std::shared_ptr<SocketClient> connection, std::shared_ptr<CCMutableData> request,
                              std::string host, int port) {
    connection->m_sendThread = std::this_thread::get_id();
    try {
        connection->initWithIpAndPort(host, port);
        const unsigned char* bytes = request->getBuffer();
        int left = request->getLength();
        // One send normally takes the whole frame; a short send continues
        // rather than leaving the server with half a request.
        while (left > 0) {
            int sent = connection->m_socket->SendData(bytes, left);
            bytes += sent;
            left -= sent;
        }
    } catch (const ThreadException&) {
        raiseFailure(connection.get(), "创建reciveData失败");
    } catch (...) {
        raiseFailure(connection.get(), "断线");
        // The receive thread may be blocked on this socket: wake it, never
        // close under it. It then fails and drops its share.
        if (connection->m_receiveStarted && connection->m_socket) connection->m_socket->Shutdown();
    }
    request.reset();
}

void SocketClient::initWithIpAndPort(const std::string& host, int port) {
    const auto deadline = m_sentAt + std::max(m_timeout, std::chrono::milliseconds(1));
    m_address.SetHostName(host, false, deadline);
    m_socket = std::make_unique<TCPClientSocket>(m_address, port, deadline);
    setWait(*m_socket, SO_RCVTIMEO, m_timeout);
    setWait(*m_socket, SO_SNDTIMEO, m_timeout);
    std::shared_ptr<SocketClient> self = shared_from_this();
    ThreadBase::startDetached([self]() mutable { reciveData(std::move(self)); });
    m_receiveStarted = true;
}

void SocketClient::reciveData(std::shared_ptr<SocketClient> connection) {
    connection->m_receiveThread = std::this_thread::get_id();
    CCQueue* queue = CCQueue::shareCCQueue();
    std::vector<unsigned char> frame(CCMutableData::kFrameBytes);
    int received = 0;
    int frameLength = 0;
    // The read time-out bounds each wait; this bounds the whole frame, so a
    // peer that trickles a byte just inside the time-out cannot hold the
    // request for hours. It counts from the send call, as the connect's does.
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds timeout = std::max(connection->m_timeout, std::chrono::milliseconds(1));
    const Clock::time_point deadline = connection->m_sentAt + 2 * timeout;
    try {
        TCPClientSocket& socket = *connection->m_socket;
        for (;;) {
            if (frameLength == 0 && received >= 2) {
                frameLength = (frame[0] << 8) | frame[1];
                if (frameLength < kMinFrame || frameLength > CCMutableData::kFrameBytes) throw ProtocolFailure();
            }
            if (frameLength != 0 && received >= frameLength) break;
            // Never more than the space left in the frame buffer.
            int want = std::min(kReadChunk, CCMutableData::kFrameBytes - received);
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) throw SocketException(SocketException::WouldBlock);
            if (left < timeout) setWait(socket, SO_RCVTIMEO, left);
            received += socket.RecvData(frame.data() + received, want);
        }
        // Bytes after the frame's length are ignored.
        queue->finishRequest(decodeReplyFrame(frame.data(), static_cast<size_t>(frameLength)), false,
                             connection.get());
    } catch (const SocketException& e) {
        logSocketFailure(e);
        queue->finishRequest({}, true, connection.get());
    } catch (...) {
        engine::logAt(engine::LogLevel::Error, "断线");
        engine::logAt(engine::LogLevel::Error, "其他例外");
        engine::logAt(engine::LogLevel::Error, "recvDatas Error");
        queue->finishRequest({}, true, connection.get());
    }
}
