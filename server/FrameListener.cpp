/*
 * Runs one accept thread that gives each connection a thread of its own, where serve reads a
 * frame, calls the handler, writes the reply and closes. The threads share m_connections: the
 * accept loop adds and removes entries under m_mutex, and a serving thread reports its end through
 * its entry's done flag. Finished threads are joined by reap, which the accept loop calls on each
 * pass, and the remaining ones by the destructor. Reads and writes wait in poll, not in the call
 * itself, so one deadline bounds a whole transfer.
 */
#include "FrameListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace {

constexpr int kAcceptPollMs = 100;

using Clock = std::chrono::steady_clock;

// Waits for `events` on fd until the deadline; false when it passed first.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // The time left is worked out anew each round, so neither an interrupting signal nor the
        // one-second slices extend the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd waiting{fd, events, 0};
        const int ready = ::poll(&waiting, 1, int(left > 1000 ? 1000 : left));
        // Errors and hang-ups also count as ready; the recv or send that follows finds them.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Reads exactly `count` bytes unless the peer ends, fails or the deadline
// passes: the deadline is for the whole frame, not for each read.
bool readAll(int fd, unsigned char* out, size_t count, Clock::time_point deadline) {
    size_t done = 0;
    while (done < count) {
        if (!waitFor(fd, POLLIN, deadline)) return false;
        const ssize_t n = ::recv(fd, out + done, count - done, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Zero means the peer has ended its side, so the rest of the frame will not come.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

void writeAll(int fd, const unsigned char* bytes, size_t count, Clock::time_point deadline) {
    size_t done = 0;
    while (done < count) {
        if (!waitFor(fd, POLLOUT, deadline)) return;
        // MSG_NOSIGNAL turns a closed peer into an error here; without it SIGPIPE could end the
        // whole process.
        const ssize_t n = ::send(fd, bytes + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

void hangUp(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace

FrameListener::FrameListener(Handler handler, int port) : FrameListener(std::move(handler), port, Limits()) {}

FrameListener::FrameListener(Handler handler, int port, Limits limits)
    : m_handler(std::move(handler)), m_limits(limits) {
    // With a limit of 0 the accept loop would refuse every connection.
    if (m_limits.connections == 0) m_limits.connections = 1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname fills in the port the system chose when 0 was asked for. A failure leaves m_fd
    // at -1, so listening() is false.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_port = ntohs(address.sin_port);
    // Started last, since the loop reads m_fd at once.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FrameListener::~FrameListener() {
    m_stop.store(true);
    // Wakes the accept loop's wait at once.
    if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
    // The loop must end before m_fd is closed, or it could poll a descriptor number already
    // reused. After this no connection is added.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    if (m_fd >= 0) ::close(m_fd);
    std::list<Connection> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    for (Connection& c : connections) {
        if (c.thread.joinable()) c.thread.join();
    }
}

size_t FrameListener::threadsKept() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections.size();
}

size_t FrameListener::reap() {
    std::list<Connection> finished;
    size_t serving = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            auto next = std::next(it);
            // splice moves the node itself, so the reference serve holds to the entry stays valid.
            if (it->done.load()) finished.splice(finished.end(), m_connections, it);
            else ++serving;
            it = next;
        }
    }
    // Each has nothing left to do but return.
    for (Connection& c : finished) {
        if (c.thread.joinable()) c.thread.join();
    }
    return serving;
}

void FrameListener::acceptLoop() {
    while (!m_stop.load()) {
        pollfd waiting{m_fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kAcceptPollMs);
        // Runs on timeouts too, so finished threads are joined even when no one connects. Only
        // this loop adds connections, so the count can be too high by the time it is used, but not
        // too low.
        const size_t serving = reap();
        if (ready <= 0) continue;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (serving >= m_limits.connections) {
            // Busy: the peer sees its connection closed unanswered, as for a
            // frame the server cannot take, and may try again.
            ++m_refused;
            hangUp(fd);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back();
        Connection& connection = m_connections.back();
        try {
            connection.thread = std::thread([this, fd, &connection] { serve(fd, connection); });
        } catch (const std::system_error& e) {
            // Out of threads for now: this peer goes unanswered, the loop goes on.
            std::fprintf(stderr, "stand-in: cannot start a connection thread: %s\n", e.what());
            m_connections.pop_back();
            hangUp(fd);
        }
    }
}

void FrameListener::serve(int fd, Connection& connection) {
    const Clock::time_point deadline = Clock::now() + m_limits.frameTime;
    Bytes request(2);
    if (readAll(fd, request.data(), 2, deadline)) {
        // High byte first, and the length includes these two bytes: 0x01 0x2C is 300, leaving 298
        // to read.
        const size_t length = size_t(request[0]) << 8 | request[1];
        if (length >= 4 && length <= kFrameLimit) {
            request.resize(length);
            if (readAll(fd, request.data() + 2, length - 2, deadline)) {
                const Bytes reply = m_handler(request);
                // The answer gets a frame time of its own.
                if (!reply.empty() && reply.size() <= kFrameLimit)
                    writeAll(fd, reply.data(), reply.size(), Clock::now() + m_limits.frameTime);
            }
        }
    }
    hangUp(fd);
    // Set last, so the join in reap waits only for the return, not for the transfer or the close.
    connection.done.store(true);
}
