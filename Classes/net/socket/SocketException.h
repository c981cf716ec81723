#pragma once

#include <exception>
#include <string>

// Every failure of the socket layer. The codes are fixed; the texts are the
// layer's own English wording (kept verbatim, spelling included) and are
// meant for the log only, never for the user.
class SocketException : public std::exception {
public:
    enum ErrorCodes {
        BadHostName = 0,
        NoIPAddress = 1,
        DnsError = 2,
        ProtocolNotSupported = 3,
        OutOfKernelMemory = 4,
        NotIPv4MappedAddress = 5,
        NoDescriptors = 6,
        PermissionDenied = 7,
        OutOfMemory = 8,
        ProtocolUnknown = 9,
        BadDescriptor = 10,
        BadPointer = 11,
        AlreadyConnected = 12,
        ConnectionRefused = 13,
        ConnectionTimeout = 14,
        NetworkUnreachable = 15,
        HostUnreachable = 16,
        AddressInUse = 17,
        ConnectInProgress = 18,
        ConnectStillInProgress = 19,
        BadAddressFamily = 20,
        BroadcastNotEnabled = 21,
        AlreadyBound = 22,
        PortAccessDenied = 23,
        ListenNotSupported = 24,
        AcceptNotTcp = 25,
        NoPendingConnections = 26,
        FirewallForbids = 27,
        NotConnected = 28,
        WouldBlock = 29,
        Interrupted = 30,
        InvalidArgument = 31,
        MessageTooBig = 32,
        LocalNotBound = 33,
        OptionUnsupported = 34,
        UnknownError = 35,
    };

    // `systemError` is used by UnknownError only (0: no system error known).
    explicit SocketException(ErrorCodes code, int systemError = 0);

    ErrorCodes code() const { return m_code; }
    const char* what() const noexcept override { return m_text.c_str(); }

    // The fixed text of a code, line feed included (UnknownError without number).
    static const char* textOf(ErrorCodes code);

private:
    ErrorCodes m_code;
    std::string m_text;
};
