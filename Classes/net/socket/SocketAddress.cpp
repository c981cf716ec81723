/*
 * Turns an IPAddress and a port into the system's socket address and back, over one storage large
 * enough for IPv4 and IPv6. The family written by the constructor, or found in raw storage,
 * decides in the other methods which layout is read. Ports are in network order inside and in host
 * order outside.
 */
#include "net/socket/SocketAddress.h"

#include <arpa/inet.h>

#include <cstring>

SocketAddress::SocketAddress(IPAddress& address, int port) {
    if (address.GetAddressFamily() == IPAddress::IPv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&m_storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&a->sin6_addr, address.GetAddressBytes(), 16);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&m_storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        std::memcpy(&a->sin_addr, address.GetAddressBytes(), 4);
    }
}

// The length matches the family held, not the whole storage; anything but IPv6 counts as IPv4.
socklen_t SocketAddress::size() const {
    return m_storage.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

IPAddress SocketAddress::address() const {
    IPAddress result;
    if (m_storage.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&m_storage);
        result.SetAddress(reinterpret_cast<const unsigned char*>(&a->sin6_addr), true);
    } else {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&m_storage);
        result.SetAddress(reinterpret_cast<const unsigned char*>(&a->sin_addr), false);
    }
    return result;
}

int SocketAddress::port() const {
    if (m_storage.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&m_storage)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&m_storage)->sin_port);
}
