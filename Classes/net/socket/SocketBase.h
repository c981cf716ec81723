#pragma once

#include <sys/socket.h>

#include <chrono>

#include "net/socket/MutualExclusion.h"
#include "net/socket/SocketAddress.h"

// One system socket. Every system error becomes a SocketException with the
// layer's fixed code. Calls other than Recv are serialised by the socket's own
// lock, so one thread may block in Recv while another sends.
//
// Destruction closes the descriptor. Callers must make sure no other thread is
// still inside a call on it (the network client shares the socket between its
// two threads and destroys it with the last owner); to wake a blocked reader,
// call Shutdown, never destroy.
class SocketBase {
public:
    // The system calls a socket error may come from; each maps errors its own way.
    enum class Call { Create, Connect, Recv, Send, Option, Name };

    SocketBase(bool ipv6, int type);
    virtual ~SocketBase();
    SocketBase(const SocketBase&) = delete;
    SocketBase& operator=(const SocketBase&) = delete;

    void Connect(IPAddress& address, int port);
    // The same without blocking past `deadline`: a peer that never answers
    // (a gate dropping packets, a listener whose queue is full) fails with
    // ConnectionTimeout then, not after the system's minutes.
    void Connect(IPAddress& address, int port, std::chrono::steady_clock::time_point deadline);
    // One system send; answers the count sent. Never raises SIGPIPE.
    int Send(const void* bytes, int count, int flags = 0);
    // One system receive; answers the count received (> 0). A closed peer throws 28.
    int Recv(void* buffer, int size, int flags = 0);
    // Ends both directions: a thread blocked in Recv returns at once.
    void Shutdown();

    void SetSockOpt(int level, int name, const void* value, socklen_t size);
    void GetSockOpt(int level, int name, void* value, socklen_t* size);
    SocketAddress GetSockName();
    SocketAddress GetPeerName();

    int descriptor() const { return m_fd; }
    bool isIPv6() const { return m_ipv6; }

    // The code a system error number gives for a call (35 when not listed).
    static int codeFor(Call call, int systemError);
    [[noreturn]] static void fail(Call call, int systemError);

protected:
    int m_fd = -1;
    MutualExclusion m_lock;
    bool m_ipv6 = false;
};
