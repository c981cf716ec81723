/*
 * Plays scripted replies over plain TCP, with one thread accepting and one thread per connection.
 * A connection thread reads a length-prefixed frame, records it, calls the script without a lock
 * and sends the chunks it returns, then closes or holds. The static helpers build frames and
 * replies for scripts to return. The mutex guards the recorded requests and the thread list, while
 * the flags and the counter are atomic. The destructor stops accepting before it joins the
 * connections, so the list can no longer grow.
 */
#include "LoopbackServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kPollStepMs = 20;
// No connection is held longer than this, whatever the script says.
constexpr auto kMaxHold = std::chrono::seconds(60);
constexpr auto kRequestTimeout = std::chrono::seconds(20);

// Waits until the descriptor is readable or the deadline / stop comes.
bool waitReadable(int fd, const std::atomic<bool>& stop, std::chrono::steady_clock::time_point deadline) {
    while (!stop.load() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        int rc = ::poll(&p, 1, kPollStepMs);
        // A hang-up or socket error counts as readable too; the caller's recv then reports it.
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
    return false;
}

}  // namespace

LoopbackServer::LoopbackServer(Script script) : m_script(std::move(script)), m_listener(512, "loopback server") {
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop.store(true);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    // Joined without the lock, since a connection thread still needs the mutex to record its
    // request.
    for (auto& t : connections) t.join();
}

std::vector<LoopbackServer::Bytes> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackServer::acceptLoop() {
    while (!m_stop.load()) {
        pollfd p{m_listener.fd(), POLLIN, 0};
        if (::poll(&p, 1, kPollStepMs) <= 0) continue;
        int fd = ::accept4(m_listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // Counted before the thread starts, so connections that are then reset count as well.
        m_accepted.fetch_add(1);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    if (m_resetOnAccept.load()) {
        linger abort{1, 0};  // close with RST, not FIN
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        ::close(fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        // An empty entry stands for the reset connection, which never had its bytes read.
        m_requests.emplace_back();
        return;
    }
    // Read one request frame: the head, then up to its length.
    Bytes request;
    // One deadline covers the whole frame, so a client that trickles bytes does not extend it.
    auto deadline = std::chrono::steady_clock::now() + kRequestTimeout;
    // The first two bytes are the big-endian total length, themselves included: 00 1D means 29
    // bytes, so 27 more are read.
    size_t wanted = 2;
    while (request.size() < wanted && waitReadable(fd, m_stop, deadline)) {
        unsigned char buffer[1024];
        // Never asks for more than the frame still lacks, so bytes after it stay in the socket.
        ssize_t got = ::recv(fd, buffer, std::min(sizeof(buffer), wanted - request.size()), 0);
        if (got <= 0) break;
        request.insert(request.end(), buffer, buffer + got);
        if (request.size() >= 2 && wanted == 2) {
            // A stated length of 0 or 1 is raised to 2, the bytes already read, and the loop ends.
            wanted = std::max<size_t>(2, (static_cast<size_t>(request[0]) << 8) | request[1]);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }

    // A frame cut short by a close, the deadline or a stop still reaches the script with the bytes
    // that came.
    Reply reply = m_script(request);
    for (size_t i = 0; i < reply.chunks.size() && !m_stop.load(); ++i) {
        if (i > 0 && reply.pause.count() > 0) std::this_thread::sleep_for(reply.pause);
        const Bytes& chunk = reply.chunks[i];
        size_t sent = 0;
        while (sent < chunk.size()) {
            ssize_t n = ::send(fd, chunk.data() + sent, chunk.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        if (sent < chunk.size()) break;
    }
    if (reply.hold) {
        // Until the client closes (readable with 0 bytes) or gives up.
        auto holdUntil = std::chrono::steady_clock::now() + kMaxHold;
        while (waitReadable(fd, m_stop, holdUntil)) {
            unsigned char sink[256];
            if (::recv(fd, sink, sizeof(sink), 0) <= 0) break;
        }
    }
    ::close(fd);
}

LoopbackServer::Bytes LoopbackServer::frame(uint16_t id, const Bytes& payload) {
    // The length counts the four header bytes: id 0x0102 with 3 payload bytes starts 00 07 01 02.
    // Two bytes hold it only up to a payload of 65531.
    size_t length = 4 + payload.size();
    Bytes bytes{static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length & 0xFF),
                static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id & 0xFF)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

LoopbackServer::Reply LoopbackServer::whole(const Bytes& bytes) {
    Reply r;
    r.chunks.push_back(bytes);
    return r;
}

LoopbackServer::Reply LoopbackServer::split(const Bytes& bytes, const std::vector<size_t>& sizes,
                                            std::chrono::milliseconds pause) {
    Reply r;
    r.pause = pause;
    size_t at = 0;
    for (size_t size : sizes) {
        // Sizes are capped at what is left, and the remainder becomes a last chunk: 10 bytes with
        // sizes 3 and 4 give chunks of 3, 4 and 3.
        size_t n = std::min(size, bytes.size() - at);
        r.chunks.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
        at += n;
    }
    if (at < bytes.size()) r.chunks.emplace_back(bytes.begin() + static_cast<long>(at), bytes.end());
    return r;
}

LoopbackServer::Reply LoopbackServer::oneBytePerSend(const Bytes& bytes) {
    // With 2 ms between bytes, a 100-byte reply takes at least 198 ms.
    return split(bytes, std::vector<size_t>(bytes.size(), 1), std::chrono::milliseconds(2));
}

LoopbackServer::Reply LoopbackServer::never() {
    Reply r;
    // No chunks and a hold: the client gets silence on an open connection.
    r.hold = true;
    return r;
}

LoopbackServer::Reply LoopbackServer::closeAfter(const Bytes& bytes, size_t count) {
    Reply r;
    r.chunks.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(std::min(count, bytes.size())));
    return r;
}
