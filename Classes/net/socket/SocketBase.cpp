/*
 * Wraps one descriptor in calls that either succeed or throw: a failed system call hands its errno
 * to fail, which looks it up by call and throws the layer's code. Connect, Send, the option calls
 * and the name queries hold the socket's lock, and a throw releases it through the guard. Recv and
 * Shutdown go without it, so a blocked read holds up neither a sender nor the shutdown that ends
 * it.
 */
#include "net/socket/SocketBase.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <mutex>

#include "net/socket/SocketException.h"

namespace {

// One row of the lookup. The call is part of the key because the same number maps differently:
// ECONNREFUSED gives 13 on Connect but 28 on Recv.
struct ErrorMapping {
    SocketBase::Call call;
    int systemError;
    SocketException::ErrorCodes code;
};

using SE = SocketException;
using Call = SocketBase::Call;

// System error numbers to the layer's codes, per call; anything else is 35.
const ErrorMapping kErrorTable[] = {
    {Call::Create, ENOMEM, SE::OutOfMemory},
    {Call::Create, EACCES, SE::PermissionDenied},
    {Call::Create, EINVAL, SE::ProtocolUnknown},
    {Call::Create, ENFILE, SE::OutOfKernelMemory},
    {Call::Create, EMFILE, SE::NoDescriptors},
    {Call::Create, EPROTONOSUPPORT, SE::ProtocolNotSupported},
    {Call::Create, ESOCKTNOSUPPORT, SE::ProtocolNotSupported},
    {Call::Create, EAFNOSUPPORT, SE::ProtocolNotSupported},

    {Call::Connect, EBADF, SE::BadDescriptor},
    {Call::Connect, ENOTSOCK, SE::BadDescriptor},
    {Call::Connect, EACCES, SE::BroadcastNotEnabled},
    {Call::Connect, EFAULT, SE::BadPointer},
    {Call::Connect, EAFNOSUPPORT, SE::BadAddressFamily},
    {Call::Connect, EADDRINUSE, SE::AddressInUse},
    {Call::Connect, ENETUNREACH, SE::NetworkUnreachable},
    {Call::Connect, EISCONN, SE::AlreadyConnected},
    {Call::Connect, ETIMEDOUT, SE::ConnectionTimeout},
    {Call::Connect, ECONNREFUSED, SE::ConnectionRefused},
    {Call::Connect, EHOSTUNREACH, SE::HostUnreachable},
    {Call::Connect, EALREADY, SE::ConnectStillInProgress},
    {Call::Connect, EINPROGRESS, SE::ConnectInProgress},

    {Call::Recv, EINTR, SE::Interrupted},
    {Call::Recv, EBADF, SE::BadDescriptor},
    {Call::Recv, ENOTSOCK, SE::BadDescriptor},
    {Call::Recv, EAGAIN, SE::WouldBlock},
    {Call::Recv, EFAULT, SE::BadPointer},
    {Call::Recv, EINVAL, SE::InvalidArgument},
    {Call::Recv, ENOTCONN, SE::NotConnected},
    {Call::Recv, ECONNREFUSED, SE::NotConnected},

    {Call::Send, EINTR, SE::Interrupted},
    {Call::Send, EBADF, SE::BadDescriptor},
    {Call::Send, ENOTSOCK, SE::BadDescriptor},
    {Call::Send, EAGAIN, SE::WouldBlock},
    {Call::Send, ENOMEM, SE::OutOfKernelMemory},
    {Call::Send, ENOBUFS, SE::OutOfKernelMemory},
    {Call::Send, EFAULT, SE::BadPointer},
    {Call::Send, EINVAL, SE::InvalidArgument},
    {Call::Send, EPIPE, SE::NotConnected},
    {Call::Send, ECONNREFUSED, SE::NotConnected},
    {Call::Send, EMSGSIZE, SE::MessageTooBig},
    {Call::Send, EHOSTUNREACH, SE::HostUnreachable},

    {Call::Option, EBADF, SE::BadDescriptor},
    {Call::Option, ENOTSOCK, SE::BadDescriptor},
    {Call::Option, EFAULT, SE::BadPointer},
    {Call::Option, ENOPROTOOPT, SE::OptionUnsupported},

    {Call::Name, EBADF, SE::BadDescriptor},
    {Call::Name, ENOTSOCK, SE::BadDescriptor},
    {Call::Name, EFAULT, SE::BadPointer},
    {Call::Name, ENOBUFS, SE::OutOfKernelMemory},
};

}  // namespace

int SocketBase::codeFor(Call call, int systemError) {
    // EWOULDBLOCK is EAGAIN on this platform; a receive time-out lands here.
    for (const ErrorMapping& m : kErrorTable) {
        if (m.call == call && m.systemError == systemError) return m.code;
    }
    // ECONNRESET has no row, so a connection reset during Recv arrives as 35 with the number kept
    // in the text.
    return SE::UnknownError;
}

void SocketBase::fail(Call call, int systemError) {
    throw SocketException(static_cast<SE::ErrorCodes>(codeFor(call, systemError)), systemError);
}

SocketBase::SocketBase(bool ipv6, int type) : m_ipv6(ipv6) {
    m_fd = ::socket(ipv6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, 0);
    if (m_fd < 0) fail(Call::Create, errno);
}

SocketBase::~SocketBase() {
    if (m_fd >= 0) ::close(m_fd);
}

void SocketBase::Connect(IPAddress& address, int port) {
    SocketAddress target(address, port);
    std::lock_guard<MutualExclusion> guard(m_lock);
    int rc;
    do {
        rc = ::connect(m_fd, target.get(), target.size());
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) fail(Call::Connect, errno);
}

// Makes the socket non-blocking for the connect, waits in poll until it is writable, then asks for
// the outcome. The lock is held throughout, so a Send from another thread waits until the connect
// ends.
void SocketBase::Connect(IPAddress& address, int port, std::chrono::steady_clock::time_point deadline) {
    SocketAddress target(address, port);
    std::lock_guard<MutualExclusion> guard(m_lock);
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) < 0) fail(Call::Option, errno);
    int rc = ::connect(m_fd, target.get(), target.size());
    // EINPROGRESS is the normal answer here, and after EINTR the connect also goes on in the
    // background, so both move on to the wait. A connect that succeeds at once skips the loop.
    if (rc < 0 && errno != EINPROGRESS && errno != EINTR) fail(Call::Connect, errno);
    while (rc < 0) {
        using namespace std::chrono;
        // Rounded up, so 0.3 ms left still waits 1 ms instead of counting as expired. The
        // remainder is taken anew in each round, so signals do not stretch the deadline.
        const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) throw SocketException(SE::ConnectionTimeout);
        pollfd p{m_fd, POLLOUT, 0};
        // The cap of 60000 ms keeps the value within int; with 90 seconds left the loop polls for
        // 60, then for the remaining 30.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000)));
        if (ready < 0 && errno != EINTR) fail(Call::Connect, errno);
        if (ready <= 0) continue;
        int error = 0;
        socklen_t size = sizeof(error);
        // Writable means the attempt has ended, not that it worked: SO_ERROR holds the result, and
        // a refused connect gives 13 here just as a blocking one would.
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0) fail(Call::Option, errno);
        if (error != 0) fail(Call::Connect, error);
        rc = 0;
    }
    // Reads and writes block again, under the time-outs the caller sets.
    if (::fcntl(m_fd, F_SETFL, flags) < 0) fail(Call::Option, errno);
}

int SocketBase::Send(const void* bytes, int count, int flags) {
    std::lock_guard<MutualExclusion> guard(m_lock);
    // The system may take fewer bytes than count; sending the rest is left to the caller.
    ssize_t sent = ::send(m_fd, bytes, static_cast<size_t>(count), flags | MSG_NOSIGNAL);
    if (sent < 0) fail(Call::Send, errno);
    return static_cast<int>(sent);
}

int SocketBase::Recv(void* buffer, int size, int flags) {
    ssize_t got = ::recv(m_fd, buffer, static_cast<size_t>(size), flags);
    if (got < 0) fail(Call::Recv, errno);
    // 0 means the peer closed its side, but a stream also gives 0 for a size of 0, so callers must
    // ask for at least one byte.
    if (got == 0) throw SocketException(SE::NotConnected);
    return static_cast<int>(got);
}

// Takes no lock, since a Send or Connect stuck in the system holds it and would keep the shutdown
// waiting. The result is dropped, so an unconnected socket raises nothing.
void SocketBase::Shutdown() {
    ::shutdown(m_fd, SHUT_RDWR);
}

void SocketBase::SetSockOpt(int level, int name, const void* value, socklen_t size) {
    std::lock_guard<MutualExclusion> guard(m_lock);
    if (::setsockopt(m_fd, level, name, value, size) < 0) fail(Call::Option, errno);
}

void SocketBase::GetSockOpt(int level, int name, void* value, socklen_t* size) {
    std::lock_guard<MutualExclusion> guard(m_lock);
    if (::getsockopt(m_fd, level, name, value, size) < 0) fail(Call::Option, errno);
}

SocketAddress SocketBase::GetSockName() {
    sockaddr_storage raw{};
    // Goes in as the room available, enough for either family; the SocketAddress later tells the
    // family from the storage itself.
    socklen_t size = sizeof(raw);
    std::lock_guard<MutualExclusion> guard(m_lock);
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&raw), &size) < 0) fail(Call::Name, errno);
    return SocketAddress(raw);
}

SocketAddress SocketBase::GetPeerName() {
    sockaddr_storage raw{};
    socklen_t size = sizeof(raw);
    std::lock_guard<MutualExclusion> guard(m_lock);
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&raw), &size) < 0) fail(Call::Name, errno);
    return SocketAddress(raw);
}
