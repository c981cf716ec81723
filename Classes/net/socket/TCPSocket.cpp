/*
 * Guards the stream calls and the stored ends with two flags. This class leaves both false and a
 * derived class sets them; the getters answer from the stored copies without asking the system.
 */
#include "net/socket/TCPSocket.h"

#include "net/socket/SocketException.h"

TCPSocket::TCPSocket(bool ipv6) : SocketBase(ipv6, SOCK_STREAM) {}

int TCPSocket::SendData(const void* bytes, int count) {
    if (!m_connected) throw SocketException(SocketException::NotConnected);
    return Send(bytes, count);
}

// A failed read does not clear the flag; after the peer closes, code 28 comes from Recv itself.
int TCPSocket::RecvData(void* buffer, int size) {
    if (!m_connected) throw SocketException(SocketException::NotConnected);
    return Recv(buffer, size);
}

IPAddress TCPSocket::LocalIPAddress() const {
    if (!m_localKnown) throw SocketException(SocketException::LocalNotBound);
    return m_localAddress;
}

int TCPSocket::LocalPortNumber() const {
    if (!m_localKnown) throw SocketException(SocketException::LocalNotBound);
    return m_localPort;
}

IPAddress TCPSocket::RemoteIPAddress() const {
    if (!m_connected) throw SocketException(SocketException::NotConnected);
    return m_remoteAddress;
}

int TCPSocket::RemotePortNumber() const {
    if (!m_connected) throw SocketException(SocketException::NotConnected);
    return m_remotePort;
}
