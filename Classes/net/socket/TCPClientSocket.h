#pragma once

#include "net/socket/TCPSocket.h"

// A connected TCP client: construction connects (blocking, with the system's
// connect time-out) or throws SocketException.
class TCPClientSocket : public TCPSocket {
public:
    TCPClientSocket(IPAddress& address, int port);
};
