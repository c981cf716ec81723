#pragma once

#include <chrono>
#include <string>

#include "net/socket/MutualExclusion.h"

// An IPv4 or IPv6 address with its host name and text form. A new address is
// "localhost", 127.0.0.1.
class IPAddress {
public:
    enum Family { IPv4 = 4, IPv6 = 6 };

    IPAddress();
    IPAddress(const IPAddress&) = default;
    IPAddress& operator=(const IPAddress&) = default;

    // Resolves `host` (a name or an address text) for the family, under the
    // process-wide resolver lock. Throws SocketException 0, 1, 2 or 35.
    void SetHostName(const std::string& host, bool ipv6);
    // The same, waiting for a name lookup no later than `deadline` (then
    // code 2): a resolver that never answers holds no request. An address
    // text needs no lookup and is taken at once.
    void SetHostName(const std::string& host, bool ipv6, std::chrono::steady_clock::time_point deadline);
    // 4 bytes for IPv4, 16 for IPv6; name and text are worked out on demand.
    void SetAddress(const unsigned char* bytes, bool ipv6);

    IPAddress& operator=(const std::string& host);  // resolves as IPv4
    bool operator==(const IPAddress& other) const;
    bool operator!=(const IPAddress& other) const { return !(*this == other); }

    // IPv6 to IPv4 only for an IPv4-mapped address (else code 5); IPv4 to IPv6
    // as a mapped address; other families code 3.
    void ConvertToAddressFamily(int family);

    Family GetAddressFamily() const { return m_family; }
    const unsigned char* GetAddressBytes() const { return m_bytes; }
    int GetAddressLength() const { return m_length; }
    std::string GetAddressString();
    std::string GetUnmappedAddressString();
    std::string GetHostName();

    // The layer's code for a resolver error (a getaddrinfo result): 0 no such
    // name, 1 the name has no address of the family, 2 the resolver failed,
    // 35 anything else.
    static int lookupErrorCode(int gaiError);

    // The lock that serialises every name lookup of the process.
    static MutualExclusion& resolverLock();

    // What one lookup found (defined in the .cpp).
    struct Lookup;

private:
    bool isMappedIPv4() const;
    void take(const Lookup& found, const std::string& host);

    std::string m_hostName;
    Family m_family = IPv4;
    unsigned char m_bytes[16] = {};
    int m_length = 4;
    std::string m_text;
    bool m_needHostName = false;
    bool m_needText = false;
};
