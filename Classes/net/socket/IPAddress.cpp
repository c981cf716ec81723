#include "net/socket/IPAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "net/socket/SocketAddress.h"
#include "net/socket/SocketException.h"

namespace {

const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

SocketException lookupFailure(int gaiError) {
    const auto code = static_cast<SocketException::ErrorCodes>(IPAddress::lookupErrorCode(gaiError));
    return gaiError == EAI_SYSTEM ? SocketException(code, errno) : SocketException(code);
}

}  // namespace

int IPAddress::lookupErrorCode(int gaiError) {
    switch (gaiError) {
    case EAI_NONAME:
        return SocketException::BadHostName;
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return SocketException::NoIPAddress;
    case EAI_AGAIN:
    case EAI_FAIL:
        return SocketException::DnsError;
    default:
        return SocketException::UnknownError;
    }
}

MutualExclusion& IPAddress::resolverLock() {
    static MutualExclusion lock;
    return lock;
}

IPAddress::IPAddress() : m_hostName("localhost"), m_text("127.0.0.1") {
    m_bytes[0] = 127;
    m_bytes[3] = 1;
}

void IPAddress::SetHostName(const std::string& host, bool ipv6) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = ipv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;

    std::lock_guard<MutualExclusion> guard(resolverLock());
    if (host.empty()) throw SocketException(SocketException::BadHostName);
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) throw lookupFailure(rc);
    if (found == nullptr || found->ai_addr == nullptr) {
        if (found) freeaddrinfo(found);
        throw SocketException(SocketException::NoIPAddress);
    }
    m_hostName = found->ai_canonname ? found->ai_canonname : host;
    if (found->ai_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(found->ai_addr);
        std::memcpy(m_bytes, &a->sin6_addr, 16);
        m_family = IPv6;
        m_length = 16;
    } else {
        const auto* a = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        std::memset(m_bytes, 0, sizeof(m_bytes));
        std::memcpy(m_bytes, &a->sin_addr, 4);
        m_family = IPv4;
        m_length = 4;
    }
    freeaddrinfo(found);
    m_needHostName = false;
    m_needText = true;
}

void IPAddress::SetAddress(const unsigned char* bytes, bool ipv6) {
    std::memset(m_bytes, 0, sizeof(m_bytes));
    m_length = ipv6 ? 16 : 4;
    m_family = ipv6 ? IPv6 : IPv4;
    std::memcpy(m_bytes, bytes, static_cast<size_t>(m_length));
    m_needHostName = true;
    m_needText = true;
}

IPAddress& IPAddress::operator=(const std::string& host) {
    SetHostName(host, false);
    return *this;
}

bool IPAddress::operator==(const IPAddress& other) const {
    return m_family == other.m_family && m_length == other.m_length &&
           std::memcmp(m_bytes, other.m_bytes, static_cast<size_t>(m_length)) == 0;
}

bool IPAddress::isMappedIPv4() const {
    return m_family == IPv6 && std::memcmp(m_bytes, kMappedPrefix, sizeof(kMappedPrefix)) == 0;
}

void IPAddress::ConvertToAddressFamily(int family) {
    if (family == IPv4) {
        if (m_family == IPv4) return;
        if (!isMappedIPv4()) throw SocketException(SocketException::NotIPv4MappedAddress);
        unsigned char v4[4];
        std::memcpy(v4, m_bytes + 12, 4);
        SetAddress(v4, false);
    } else if (family == IPv6) {
        if (m_family == IPv6) return;
        unsigned char v6[16];
        std::memcpy(v6, kMappedPrefix, 12);
        std::memcpy(v6 + 12, m_bytes, 4);
        SetAddress(v6, true);
    } else {
        throw SocketException(SocketException::ProtocolNotSupported);
    }
}

std::string IPAddress::GetAddressString() {
    if (m_needText) {
        char text[INET6_ADDRSTRLEN] = {};
        inet_ntop(m_family == IPv6 ? AF_INET6 : AF_INET, m_bytes, text, sizeof(text));
        m_text = text;
        m_needText = false;
    }
    return m_text;
}

std::string IPAddress::GetUnmappedAddressString() {
    if (isMappedIPv4()) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, m_bytes + 12, text, sizeof(text));
        return text;
    }
    return GetAddressString();
}

std::string IPAddress::GetHostName() {
    if (m_needHostName) {
        char name[NI_MAXHOST] = {};
        SocketAddress target(*this, 0);
        int rc;
        {
            std::lock_guard<MutualExclusion> guard(resolverLock());
            rc = getnameinfo(target.get(), target.size(), name, sizeof(name), nullptr, 0, 0);
        }
        m_hostName = rc == 0 ? name : GetAddressString();
        m_needHostName = false;
    }
    return m_hostName;
}
