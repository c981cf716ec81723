#pragma once

#include "net/socket/TCPSocket.h"

#include <chrono>

// A connected TCP client: construction connects or throws SocketException.
// Without a deadline the connect blocks for the system's connect time-out;
// with one it fails with ConnectionTimeout once the deadline passed.
class TCPClientSocket : public TCPSocket {
public:
    TCPClientSocket(IPAddress& address, int port);
    TCPClientSocket(IPAddress& address, int port, std::chrono::steady_clock::time_point deadline);

private:
    void noteEnds();
};
