/*
 * Turns an error code into the text what() returns. The table is indexed by the enum value, so its
 * 36 entries must keep the order of the codes 0 to 35. The constructor and textOf both force a
 * code outside that range to UnknownError, which keeps the table access in bounds.
 */
#include "net/socket/SocketException.h"

#include <cstdio>

namespace {

// Indexed by code; each text ends with a line feed as the layer always wrote it.
const char* const kTexts[] = {
    "Specified Host Name is Invalid\n",
    "No IP Address for this host\n",
    "DNS Error - Try again later\n",
    "Protocol Type not Supported\n",
    "Out of Kernel Memory\n",
    "IP Address is not an IPv4-mapped IPv6 address, cannot convert it to an IPv4 address\n",
    "No Descriptors left for Socket\n",
    "Permission to create Socket denied\n",
    "Out of Memory Error\n",
    "Protocol unknown or not available\n",
    "Bad Socket Descriptor\n",
    "Pointer is outside the user's address space\n",
    "The socket is already connected\n",
    "Server refused the Connection\n",
    "Timeout while attempting connection\n",
    "The Network is unreachable\n",
    "The specified IP Host is unreachable\n",
    "The provided Address is already in use\n",
    "Socket is Non-Blocking, operation currently in progress\n",
    "Socket is Non-Blocking, previous connect still in progress\n",
    "Incorrect Address Family\n",
    "Broadcast flag was not enabled\n",
    "The socket is already bound to an address\n",
    "Permission to Access the specified Port Number is denied\n",
    "Listen Operation not Supported on this Socket\n",
    "Cannot Accept Connection - not a TCP Socket\n",
    "Socket is Non-Blocking, no pending connections\n",
    "Firewall rules forbid connection\n",
    "Illegal operation on an unconnected Socket\n",
    "Socket is Non-Blocking, requested operation would block\n",
    "The send/receive was interrupted by a signal\n",
    "An invalid argument was presented\n",
    "Message too Big for atomic transmission\n",
    "Local Socket is not bound to an address/port number\n",
    "This options is unsupported at the specified Code Level\n",
    "An unknown error occured\n",
};

}  // namespace

// Usable without an exception object; the pointer is to a literal, so it stays valid for the whole
// run.
const char* SocketException::textOf(ErrorCodes code) {
    int index = static_cast<int>(code);
    if (index < 0 || index > UnknownError) index = UnknownError;
    return kTexts[index];
}

SocketException::SocketException(ErrorCodes code, int systemError) : m_code(code) {
    // Clamped before the text is chosen, so that code() and what() agree: 99 becomes 35 in both.
    if (code < BadHostName || code > UnknownError) m_code = UnknownError;
    if (m_code == UnknownError && systemError != 0) {
        char text[64];
        // The number has a fixed width: 104 prints as 0x00000068. The whole text takes 46
        // characters whatever the number, so it fits the buffer.
        std::snprintf(text, sizeof(text), "An unknown error occured (errno = %#.8x)\n",
                      static_cast<unsigned int>(systemError));
        m_text = text;
    } else {
        m_text = textOf(m_code);
    }
}
