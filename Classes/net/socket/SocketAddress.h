#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include "net/socket/IPAddress.h"

// The system socket address of an IPAddress and a port.
class SocketAddress {
public:
    SocketAddress(IPAddress& address, int port);
    explicit SocketAddress(const sockaddr_storage& raw) : m_storage(raw) {}

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_storage); }
    socklen_t size() const;
    // The address and port held (port in host order).
    IPAddress address() const;
    int port() const;

private:
    sockaddr_storage m_storage{};
};
