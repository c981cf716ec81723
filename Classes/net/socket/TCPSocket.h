#pragma once

#include "net/socket/SocketBase.h"

// A stream socket that knows its two ends once connected.
class TCPSocket : public SocketBase {
public:
    explicit TCPSocket(bool ipv6);

    // Send / Recv when connected; otherwise code 28.
    int SendData(const void* bytes, int count);
    int RecvData(void* buffer, int size);

    IPAddress LocalIPAddress() const;   // code 33 until the local side is known
    int LocalPortNumber() const;        // code 33 until the local side is known
    IPAddress RemoteIPAddress() const;  // code 28 until connected
    int RemotePortNumber() const;       // code 28 until connected

protected:
    IPAddress m_localAddress;
    int m_localPort = 0;
    IPAddress m_remoteAddress;
    int m_remotePort = 0;
    bool m_localKnown = false;
    bool m_connected = false;
};
