/*
 * Resolves host names to a single IPv4 or IPv6 address and back, and converts addresses between
 * families and to text. A forward lookup fills a plain Lookup, and take alone turns that into
 * object state or an exception, so a failed lookup leaves the address as it was. The text and host
 * name are caches: two flags mark them stale, and the getters refill them when asked. Those
 * getters therefore write to the object, and sharing one between threads needs outside locking.
 */
#include "net/socket/IPAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "net/socket/SocketAddress.h"
#include "net/socket/SocketException.h"

namespace {

// Leading 12 bytes of an IPv4-mapped IPv6 address; the four IPv4 bytes follow at offset 12.
const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};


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
    // Both give one code, so callers cannot tell a temporary failure from a lasting one.
    case EAI_AGAIN:
    case EAI_FAIL:
        return SocketException::DnsError;
    // EAI_SYSTEM lands here too; take then adds the saved errno to the exception.
    default:
        return SocketException::UnknownError;
    }
}

MutualExclusion& IPAddress::resolverLock() {
    static MutualExclusion lock;
    return lock;
}

// Bytes, name and text are set to agree and both flags start false, so a new address needs no
// lookup or formatting.
IPAddress::IPAddress() : m_hostName("localhost"), m_text("127.0.0.1") {
    m_bytes[0] = 127;
    m_bytes[3] = 1;
}

// Failures travel as numbers, not exceptions, so that a lookup on another thread can hand its
// result to the waiting one.
struct IPAddress::Lookup {
    int rc = EAI_NONAME;
    int systemError = 0;
    std::string canonical;
    bool ipv6 = false;
    unsigned char bytes[16] = {0};
};

namespace {

// One getaddrinfo call, its first address copied out. Names are looked up
// under the resolver lock; an address text (AI_NUMERICHOST) asks no one.
IPAddress::Lookup lookUp(const std::string& host, bool ipv6, bool numericOnly) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = ipv6 ? AF_INET6 : AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME | (numericOnly ? AI_NUMERICHOST : 0);
    IPAddress::Lookup out;
    addrinfo* found = nullptr;
    if (numericOnly) {
        out.rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    } else {
        std::lock_guard<MutualExclusion> guard(IPAddress::resolverLock());
        out.rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    }
    // Only used with EAI_SYSTEM; for other results errno says nothing about the lookup.
    out.systemError = errno;
    if (out.rc != 0) return out;
    if (found == nullptr || found->ai_addr == nullptr) {
        if (found) freeaddrinfo(found);
        out.rc = EAI_NODATA;
        return out;
    }
    // Copied into a string because freeaddrinfo below releases the original. It can differ from
    // the name asked for when that is an alias.
    out.canonical = found->ai_canonname ? found->ai_canonname : host;
    if (found->ai_family == AF_INET6) {
        out.ipv6 = true;
        std::memcpy(out.bytes, &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr, 16);
    } else {
        std::memcpy(out.bytes, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, 4);
    }
    freeaddrinfo(found);
    return out;
}

}  // namespace

// Both checks throw before the first member is written, which keeps the old address intact on
// failure.
void IPAddress::take(const Lookup& found, const std::string& host) {
    if (found.rc == EAI_NODATA) throw SocketException(SocketException::NoIPAddress);
    if (found.rc != 0) {
        const auto code = static_cast<SocketException::ErrorCodes>(lookupErrorCode(found.rc));
        throw found.rc == EAI_SYSTEM ? SocketException(code, found.systemError) : SocketException(code);
    }
    m_hostName = found.canonical.empty() ? host : found.canonical;
    std::memset(m_bytes, 0, sizeof(m_bytes));
    if (found.ipv6) {
        std::memcpy(m_bytes, found.bytes, 16);
        m_family = IPv6;
        m_length = 16;
    } else {
        std::memcpy(m_bytes, found.bytes, 4);
        m_family = IPv4;
        m_length = 4;
    }
    m_needHostName = false;
    m_needText = true;
}

void IPAddress::SetHostName(const std::string& host, bool ipv6) {
    if (host.empty()) throw SocketException(SocketException::BadHostName);
    take(lookUp(host, ipv6, false), host);
}

void IPAddress::SetHostName(const std::string& host, bool ipv6, std::chrono::steady_clock::time_point deadline) {
    if (host.empty()) throw SocketException(SocketException::BadHostName);
    // With AI_NUMERICHOST, EAI_NONAME means that the host is not an address text, so only then is
    // a thread started. Any other result, errors included, is final and goes to take.
    Lookup numeric = lookUp(host, ipv6, true);
    if (numeric.rc != EAI_NONAME) {
        take(numeric, host);
        return;
    }
    // The system resolver has no time-out of its own that we set: it runs on
    // a thread of its own, which this one waits for only until the deadline.
    // A late answer is dropped with the shared state, by whichever side
    // lets go of it last.
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        Lookup found;
    };
    auto pending = std::make_shared<Pending>();
    try {
        // Captures copies and not this, because the call may have thrown and the address may be
        // gone while the thread still runs.
        std::thread([pending, host, ipv6] {
            // Runs before the mutex is taken: wait_until must relock it to return, so holding it
            // during the lookup would defeat the deadline.
            Lookup found = lookUp(host, ipv6, false);
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->found = std::move(found);
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        throw SocketException(SocketException::DnsError);
    }
    std::unique_lock<std::mutex> lock(pending->mutex);
    // The predicate covers spurious wake-ups and an answer that came before the wait began; a
    // finished answer is accepted even if the deadline has passed.
    if (!pending->done.wait_until(lock, deadline, [&] { return pending->finished; }))
        throw SocketException(SocketException::DnsError);
    take(pending->found, host);
}

void IPAddress::SetAddress(const unsigned char* bytes, bool ipv6) {
    // Clears first, so bytes must not point into this object's own m_bytes.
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

// Host names are ignored, and an IPv4 address differs from its own mapped IPv6 form.
bool IPAddress::operator==(const IPAddress& other) const {
    return m_family == other.m_family && m_length == other.m_length &&
           std::memcmp(m_bytes, other.m_bytes, static_cast<size_t>(m_length)) == 0;
}

bool IPAddress::isMappedIPv4() const {
    return m_family == IPv6 && std::memcmp(m_bytes, kMappedPrefix, sizeof(kMappedPrefix)) == 0;
}

// A real conversion goes through SetAddress, using a local copy of the bytes, and so drops the
// known host name; the next GetHostName looks it up again. Asking for the current family changes
// nothing and keeps the name.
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
        // Not cached, since m_text holds the full IPv6 form.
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
        // On failure the address text becomes the name, and clearing the flag means the lookup is
        // not repeated until the address changes.
        m_hostName = rc == 0 ? name : GetAddressString();
        m_needHostName = false;
    }
    return m_hostName;
}
