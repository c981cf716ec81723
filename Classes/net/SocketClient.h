#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/CCMutableData.h"
#include "net/socket/IPAddress.h"
#include "net/SocketDelegate.h"
#include "net/socket/TCPClientSocket.h"

// Every exchange with the game servers: one request, one reply, one short TCP
// connection and two detached threads. The send thread connects, starts the
// receive thread and writes the frame; the receive thread reads one reply
// frame, decodes it and pushes its records on CCQueue. Any failure raises the
// queue's failure flag instead; nothing is retried and nothing is thrown to
// the caller. The name lookup and the connect must be done one time-out
// after the send call, each read waits at most the time-out setting, and a
// reply frame not whole twice the time-out after the send call fails as a
// time-out does, however the peer or the network paces things.
//
// A SocketClient is one request's connection object. Both threads hold it by
// shared_ptr, so the socket is closed only once neither thread can touch it;
// a failing send shuts the socket down to wake the receive thread.
class SocketClient : public std::enable_shared_from_this<SocketClient> {
public:
    // Where a request goes.
    enum class Destination { Game, Gate, Cross, National };
    // An answerer in the same process (the screen benchmarks): while one is
    // set, every request is answered on the caller's thread from what it
    // returns (an empty answer is a failed request), with no connection and
    // no thread. Not owned; null brings the network back.
    class LocalExchange {
    public:
        virtual ~LocalExchange() = default;
        virtual std::vector<unsigned char> answer(Destination to, const unsigned char* frame, size_t length) = 0;
    };
    static void setLocalExchange(LocalExchange* exchange);

    // The send operations. The request changes hands here: the client frees
    // it after sending (the raw-pointer forms take ownership, for the script
    // side).
    static void sendData(std::unique_ptr<CCMutableData> request);
    static void sendData(CCMutableData* request);
    static void sendDataToGate(std::unique_ptr<CCMutableData> request);
    static void sendDataToGate(CCMutableData* request);
    static void sendKfDataToGate(std::unique_ptr<CCMutableData> request);
    static void sendKfDataToGate(CCMutableData* request);
    static void sendNationalDataToGate(std::unique_ptr<CCMutableData> request);
    static void sendNationalDataToGate(CCMutableData* request);

    // A keyed request's head, [id][session key], for the caller to append its
    // payload to; sendWithLength then puts the total length in front and
    // sends it to the game server.
    static std::unique_ptr<CCMutableData> keyedRequest(int id);
    static void sendWithLength(std::unique_ptr<CCMutableData> request);

    // [length][id][session key] and [length][id][session key][u16 count][text].
    static void sendInfoById(int id);
    static void sendInfoById(const std::string& text, int id);

    // Appends the session key as exactly 32 bytes (zero-padded or cut), as
    // every request after login carries it right after the id.
    static void addSessionKey(CCMutableData& request);

    // The connection of the newest request still awaiting its reply or its
    // failure; null once no request is out (from the moment the outcome is
    // queued). Read it to know whether a request is outstanding.
    static std::shared_ptr<SocketClient> sockClient();
    // For the script side: the current connection, or a new empty one (which
    // does not count as a request in flight).
    static std::shared_ptr<SocketClient> createSocket();

    SocketClient();
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    void setDelegate(SocketDelegate* delegate) { m_delegate = delegate; }
    SocketDelegate* getDelegate() const { return m_delegate; }

    // The send thread's step: resolve and connect (both within one time-out
    // of the send), set the time-outs, start the receive thread. Throws
    // SocketException or ThreadException.
    void initWithIpAndPort(const std::string& host, int port);
    // The receive thread's body.
    static void reciveData(std::shared_ptr<SocketClient> connection);

private:
    static void startRequest(std::unique_ptr<CCMutableData> request, Destination to, const std::string& host, int port);
    static bool answerLocally(std::unique_ptr<CCMutableData>& request, Destination to);
    static void sendThread(std::shared_ptr<SocketClient> connection, std::shared_ptr<CCMutableData> request,
                           std::string host, int port);

    IPAddress m_address;
    std::thread::id m_receiveThread;
    std::thread::id m_sendThread;
    std::unique_ptr<TCPClientSocket> m_socket;
    SocketDelegate* m_delegate = nullptr;  // not owned
    std::chrono::milliseconds m_timeout{15000};
    // When the request was handed over: the lookup and the connect must be
    // done one time-out after it, the whole reply two.
    std::chrono::steady_clock::time_point m_sentAt = std::chrono::steady_clock::now();
    bool m_receiveStarted = false;
};
