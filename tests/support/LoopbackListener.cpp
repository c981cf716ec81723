/*
 * Opens a TCP listener on the loopback address and closes it with the object.
 */
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

LoopbackListener::LoopbackListener(int backlog, const char* who) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) throw std::runtime_error(std::string(who) + ": socket");
    // The port stays zero, so the system picks a free one at bind; getsockname reads it back
    // below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0 || ::listen(m_fd, backlog) < 0) {
        ::close(m_fd);
        throw std::runtime_error(std::string(who) + ": bind/listen");
    }
    socklen_t size = sizeof(addr);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
    ::close(m_fd);
}
