#include "FrameListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kPeerSeconds = 5;
constexpr int kAcceptPollMs = 100;

bool readAll(int fd, unsigned char* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, out + done, count - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

void writeAll(int fd, const unsigned char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::send(fd, bytes + done, count - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

}  // namespace

FrameListener::FrameListener(Handler handler, int port) : m_handler(std::move(handler)) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FrameListener::~FrameListener() {
    m_stop.store(true);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    if (m_fd >= 0) ::close(m_fd);
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    for (std::thread& t : connections) t.join();
}

void FrameListener::acceptLoop() {
    while (!m_stop.load()) {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, kAcceptPollMs) <= 0) continue;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void FrameListener::serve(int fd) {
    timeval limit{kPeerSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    Bytes request(2);
    if (readAll(fd, request.data(), 2)) {
        const size_t length = size_t(request[0]) << 8 | request[1];
        if (length >= 4 && length <= kFrameLimit) {
            request.resize(length);
            if (readAll(fd, request.data() + 2, length - 2)) {
                const Bytes reply = m_handler(request);
                if (!reply.empty() && reply.size() <= kFrameLimit) writeAll(fd, reply.data(), reply.size());
            }
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}
