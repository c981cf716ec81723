#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

// A TCP server on 127.0.0.1 (a free port) that plays a scripted reply to each
// request: it reads one request frame, records it, then sends the reply's
// chunks with a pause between them, and closes or holds the connection.
// Every loop is bounded; destruction stops and joins everything.
class LoopbackServer {
public:
    using Bytes = std::vector<unsigned char>;

    struct Reply {
        std::vector<Bytes> chunks;
        std::chrono::milliseconds pause{0};  // before every chunk but the first
        // Keep the connection open after the chunks until the client closes it
        // (or the server stops) instead of closing at once.
        bool hold = false;
    };
    // Called on the connection's thread with the request received (empty when
    // the client sent nothing before closing).
    using Script = std::function<Reply(const Bytes& request)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_listener.port(); }
    // From now on every connection is reset (RST) as soon as it is accepted,
    // before anything is read: the client's send or receive fails mid-request.
    void setResetOnAccept(bool reset) { m_resetOnAccept.store(reset); }
    // Requests in the order they were read.
    std::vector<Bytes> requests() const;
    int connectionsAccepted() const { return m_accepted.load(); }

    // A frame [u16 length][u16 id][payload].
    static Bytes frame(uint16_t id, const Bytes& payload = {});
    // The common reply shapes.
    static Reply whole(const Bytes& bytes);
    static Reply split(const Bytes& bytes, const std::vector<size_t>& sizes,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(20));
    static Reply oneBytePerSend(const Bytes& bytes);
    static Reply never();
    static Reply closeAfter(const Bytes& bytes, size_t count);

private:
    void acceptLoop();
    void serve(int fd);

    Script m_script;
    LoopbackListener m_listener;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_resetOnAccept{false};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<Bytes> m_requests;
};
