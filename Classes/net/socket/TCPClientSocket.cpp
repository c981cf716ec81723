/*
 * Connects in the constructor and then records both ends, so a finished object has its addresses
 * and ports known.
 */
#include "net/socket/TCPClientSocket.h"

TCPClientSocket::TCPClientSocket(IPAddress& address, int port)
    : TCPSocket(address.GetAddressFamily() == IPAddress::IPv6) {
    Connect(address, port);
    noteEnds();
}

TCPClientSocket::TCPClientSocket(IPAddress& address, int port, std::chrono::steady_clock::time_point deadline)
    : TCPSocket(address.GetAddressFamily() == IPAddress::IPv6) {
    Connect(address, port, deadline);
    noteEnds();
}

// Runs after Connect because getpeername needs a connected socket; a throw here ends construction
// and the base destructor closes the descriptor.
void TCPClientSocket::noteEnds() {
    SocketAddress local = GetSockName();
    m_localAddress = local.address();
    m_localPort = local.port();
    m_localKnown = true;
    SocketAddress peer = GetPeerName();
    m_remoteAddress = peer.address();
    m_remotePort = peer.port();
    m_connected = true;
}
