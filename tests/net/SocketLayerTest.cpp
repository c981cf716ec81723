/*
 * Exercises the layer beneath the network client: how system and resolver errors become
 * SocketException codes and texts, how IPAddress resolves and converts addresses, and how a TCP
 * socket reports a peer that has closed, refuses, stays silent or is shut down. The error mappings
 * are plain tables, while the socket tests connect to a LoopbackServer or to a port that refuses.
 * Where a code matters, the call stands in a try block with FAIL() behind it, so a call that
 * wrongly succeeds is reported too.
 */
#include <gtest/gtest.h>

#include <netdb.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "RefusingPort.h"
#include "WaitFor.h"
#include "net/socket/IPAddress.h"
#include "net/socket/SocketException.h"
#include "net/socket/TCPClientSocket.h"

namespace {

using SE = SocketException;
using Call = SocketBase::Call;

// Each text ends with a line break. UnknownError also shows the system error when there is one:
// 0x6f appears with eight digits as 0x0000006f, while 0 leaves the bracket out.
TEST(SocketException, TextsAreTheLayersOwnWording) {
    struct Row {
        SE::ErrorCodes code;
        int systemError;
        const char* text;
    };
    const Row rows[] = {
        {SE::BadHostName, 0, "Specified Host Name is Invalid\n"},
        {SE::NotIPv4MappedAddress, 0,
         "IP Address is not an IPv4-mapped IPv6 address, cannot convert it to an IPv4 address\n"},
        {SE::BadPointer, 0, "Pointer is outside the user's address space\n"},
        {SE::NotConnected, 0, "Illegal operation on an unconnected Socket\n"},
        {SE::WouldBlock, 0, "Socket is Non-Blocking, requested operation would block\n"},
        {SE::OptionUnsupported, 0, "This options is unsupported at the specified Code Level\n"},
        {SE::UnknownError, 0, "An unknown error occured\n"},
        {SE::UnknownError, 0x6f, "An unknown error occured (errno = 0x0000006f)\n"},
    };
    for (const Row& row : rows) {
        SE e(row.code, row.systemError);
        EXPECT_EQ(e.code(), row.code);
        EXPECT_STREQ(e.what(), row.text) << "code " << row.code;
    }
    // Counts from 0 up to UnknownError, so a code placed after it would not be covered here.
    for (int code = 0; code <= SE::UnknownError; ++code) {
        std::string text = SE::textOf(static_cast<SE::ErrorCodes>(code));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "code " << code;
    }
}

// The meaning of a system error depends on the call: ECONNREFUSED gives 13 from a connect but 28
// from a receive, and EPIPE gives 28 from a send but 35 from a receive.
TEST(SocketException, SystemErrorsMapPerCall) {
    struct Row {
        Call call;
        int systemError;
        // A plain number, not an enumerator, so renumbering the codes makes this test fail.
        int code;
    };
    const Row rows[] = {
        {Call::Create, EMFILE, 6},     {Call::Create, ENFILE, 4},        {Call::Create, EAFNOSUPPORT, 3},
        {Call::Connect, EACCES, 21},   {Call::Connect, ECONNREFUSED, 13}, {Call::Connect, ETIMEDOUT, 14},
        {Call::Connect, EINPROGRESS, 18}, {Call::Recv, EAGAIN, 29},       {Call::Recv, ECONNREFUSED, 28},
        {Call::Recv, EINTR, 30},       {Call::Send, EPIPE, 28},          {Call::Send, ENOBUFS, 4},
        {Call::Send, EMSGSIZE, 32},    {Call::Option, ENOPROTOOPT, 34},  {Call::Name, ENOBUFS, 4},
        {Call::Recv, EPIPE, 35},       {Call::Connect, ENOSPC, 35},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SocketBase::codeFor(row.call, row.systemError), row.code) << "errno " << row.systemError;
    }
}

TEST(IPAddress, StartsAsLocalhostAndResolvesTexts) {
    IPAddress fresh;
    EXPECT_EQ(fresh.GetAddressString(), "127.0.0.1");
    EXPECT_EQ(fresh.GetAddressFamily(), IPAddress::IPv4);

    IPAddress resolved;
    // The flag asks for IPv6 when true and for IPv4 when false.
    resolved.SetHostName("127.0.0.1", false);
    EXPECT_EQ(resolved, fresh);
    EXPECT_EQ(resolved.GetAddressString(), "127.0.0.1");

    try {
        IPAddress bad;
        // The top-level domain .invalid is reserved, so no resolver should find this name.
        bad.SetHostName("no-such-host.invalid", false);
        // FAIL() returns from the test and does not throw, so the handler below sees only what
        // SetHostName throws.
        FAIL() << "resolved a name that does not exist";
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::BadHostName);
        EXPECT_STREQ(e.what(), "Specified Host Name is Invalid\n");
    }
    IPAddress empty;
    EXPECT_THROW(empty.SetHostName("", false), SE);

    // A name from an address: looked up on demand, the address text when none.
    IPAddress byAddress;
    const unsigned char loop4[4] = {127, 0, 0, 1};
    // The flag also decides how much is read from the pointer, 4 bytes for IPv4 and 16 for IPv6,
    // so the array must be that long.
    byAddress.SetAddress(loop4, false);
    std::string name = byAddress.GetHostName();
    // The answer depends on the host table of the machine, so either one counts.
    EXPECT_TRUE(name == "localhost" || name == "127.0.0.1") << name;
    unsigned char loop6[16] = {};
    loop6[15] = 1;
    byAddress.SetAddress(loop6, true);
    EXPECT_FALSE(byAddress.GetHostName().empty());
    EXPECT_EQ(byAddress.GetAddressString(), "::1");
}

// Address texts of either family resolve to their own family; a text of one
// family asked for as the other resolves to nothing.
TEST(IPAddress, ResolvesIPv6TextsAndRefusesTheWrongFamily) {
    IPAddress v6;
    v6.SetHostName("::1", true);
    EXPECT_EQ(v6.GetAddressFamily(), IPAddress::IPv6);
    EXPECT_EQ(v6.GetAddressLength(), 16);
    EXPECT_EQ(v6.GetAddressString(), "::1");
    v6.SetHostName("2001:db8::7", true);
    EXPECT_EQ(v6.GetAddressString(), "2001:db8::7");
    // The bytes are in network order: the group 2001 begins with 0x20 in byte 0, and the last
    // group, 7, ends in byte 15.
    EXPECT_EQ(v6.GetAddressBytes()[0], 0x20);
    EXPECT_EQ(v6.GetAddressBytes()[15], 7);

    struct Case {
        const char* host;
        bool ipv6;
    };
    for (const Case& c : {Case{"::1", false}, Case{"10.0.0.1", true}}) {
        SCOPED_TRACE(c.host);
        IPAddress address;
        try {
            address.SetHostName(c.host, c.ipv6);
            FAIL() << "resolved to " << address.GetAddressString();
        } catch (const SE& e) {
            // Resolvers differ in how they report a text of the wrong family, so both codes are
            // accepted.
            EXPECT_TRUE(e.code() == SE::BadHostName || e.code() == SE::NoIPAddress) << e.code();
        }
        EXPECT_EQ(address.GetAddressString(), "127.0.0.1");  // unchanged by the failure
    }
}

// Several resolver errors share one code: EAI_AGAIN and EAI_FAIL both become DnsError, and those
// without a closer match, such as EAI_MEMORY, become UnknownError.
TEST(IPAddress, ResolverErrorsMapToTheLayersCodes) {
    struct Case {
        int gaiError;
        int code;
    };
    const Case cases[] = {
        {EAI_NONAME, SE::BadHostName}, {EAI_NODATA, SE::NoIPAddress}, {EAI_ADDRFAMILY, SE::NoIPAddress},
        {EAI_AGAIN, SE::DnsError},     {EAI_FAIL, SE::DnsError},      {EAI_MEMORY, SE::UnknownError},
        {EAI_SYSTEM, SE::UnknownError}, {EAI_SERVICE, SE::UnknownError},
    };
    for (const Case& c : cases) EXPECT_EQ(IPAddress::lookupErrorCode(c.gaiError), c.code) << gai_strerror(c.gaiError);
}

TEST(IPAddress, ConvertsBetweenFamiliesOnlyThroughTheMappedForm) {
    IPAddress v4;
    const unsigned char bytes[4] = {10, 1, 2, 3};
    v4.SetAddress(bytes, false);
    v4.ConvertToAddressFamily(IPAddress::IPv6);
    EXPECT_EQ(v4.GetAddressFamily(), IPAddress::IPv6);
    EXPECT_EQ(v4.GetAddressString(), "::ffff:10.1.2.3");
    EXPECT_EQ(v4.GetUnmappedAddressString(), "10.1.2.3");
    v4.ConvertToAddressFamily(IPAddress::IPv4);
    EXPECT_EQ(v4.GetAddressString(), "10.1.2.3");

    IPAddress v6;
    unsigned char loop6[16] = {};
    loop6[15] = 1;
    v6.SetAddress(loop6, true);
    try {
        v6.ConvertToAddressFamily(IPAddress::IPv4);
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::NotIPv4MappedAddress);
    }
    try {
        // 99 is neither family, and it must get a code of its own even though this address could
        // not be converted to IPv4 either.
        v6.ConvertToAddressFamily(99);
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::ProtocolNotSupported);
    }
}

// A send and a port query before any connection fail, and so does a read after the peer has
// closed. The send and the read must give the same code.
TEST(TCPClientSocket, UnconnectedOperationsAndClosedPeerAreCode28) {
    TCPSocket never(false);
    char byte = 0;
    try {
        never.SendData(&byte, 1);
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::NotConnected);
    }
    EXPECT_THROW(never.LocalPortNumber(), SE);

    LoopbackServer server([](const LoopbackServer::Bytes&) { return LoopbackServer::Reply{}; });
    IPAddress local;
    local.SetHostName("127.0.0.1", false);
    // The constructor makes the connection, so both port numbers are known as soon as it returns.
    TCPClientSocket client(local, server.port());
    EXPECT_EQ(client.RemotePortNumber(), server.port());
    EXPECT_GT(client.LocalPortNumber(), 0);
    // The smallest frame: a head of 4, which counts itself, and an id of 1.
    const unsigned char request[] = {0, 4, 0, 1};
    EXPECT_EQ(client.SendData(request, 4), 4);
    char buffer[16];
    try {
        // The system reports an orderly close as a read of 0 bytes; the layer has to turn that
        // into an exception, so callers need not test for 0.
        client.RecvData(buffer, sizeof(buffer));  // the server closes without a reply
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::NotConnected);
    }
}

TEST(TCPClientSocket, RefusedConnectionAndReceiveTimeOut) {
    // A port held bound by the test that never listens.
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    int closedPort = refusing.port();

    IPAddress local;
    try {
        // The refusal is thrown by the constructor, so FAIL() is reached only if the connection
        // was made.
        TCPClientSocket refused(local, closedPort);
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::ConnectionRefused);
    }

    LoopbackServer server([](const LoopbackServer::Bytes&) { return LoopbackServer::never(); });
    TCPClientSocket client(local, server.port());
    // 0 seconds and 100 x 1000 microseconds, which is 100 ms.
    timeval timeout{0, 100 * 1000};
    // Has to be set before the read it limits. When the time has passed the system reports EAGAIN,
    // which the layer turns into WouldBlock.
    client.SetSockOpt(SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    const unsigned char request[] = {0, 4, 0, 1};
    client.SendData(request, 4);
    char buffer[16];
    try {
        client.RecvData(buffer, sizeof(buffer));
        FAIL();
    } catch (const SE& e) {
        EXPECT_EQ(e.code(), SE::WouldBlock);
    }
}

// The network client wakes a reader this way instead of closing under it.
TEST(TCPClientSocket, ShutdownWakesABlockedReader) {
    LoopbackServer server([](const LoopbackServer::Bytes&) { return LoopbackServer::never(); });
    IPAddress local;
    TCPClientSocket client(local, server.port());
    const unsigned char request[] = {0, 4, 0, 1};
    client.SendData(request, 4);
    // -1 stays if the read returns without an exception, and the comparison at the end then fails.
    std::atomic<int> code{-1};
    std::thread reader([&] {
        char buffer[16];
        // An exception that left the thread's function would end the whole program, so it is
        // caught here and only its code is passed on.
        try {
            client.RecvData(buffer, sizeof(buffer));
        } catch (const SE& e) {
            code.store(e.code());
        }
    });
    ASSERT_TRUE(testutil::waitFor("the server to receive the request", [&server] { return !server.requests().empty(); }));
    // Shutdown ends the read but leaves the descriptor open, so its number cannot be given to
    // another file while the reader still uses it.
    client.Shutdown();
    // Joined before the code is read, and before client, which the thread uses by reference, goes
    // out of scope.
    reader.join();
    EXPECT_EQ(code.load(), SE::NotConnected);
}

}  // namespace
