#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP listener on 127.0.0.1 that serves the client's protocol: one request
// frame per connection, one reply frame back, then the connection closes.
//
// A request is read only as far as its own length head says, and a head
// outside 4-12000 bytes, a cut frame or a peer that has not sent the whole
// frame within the frame time (5 s from the connect, however it trickles)
// ends the connection without an answer. At most `connections` are served
// at once; one past that is closed at once, unanswered. A connection's
// thread is joined as soon as it is done, and destruction stops accepting
// and joins the rest.
class FrameListener {
public:
    using Bytes = std::vector<unsigned char>;
    // Runs on the connection's thread with one whole request frame; the reply
    // frame to send, or nothing to close without an answer.
    using Handler = std::function<Bytes(const Bytes& request)>;

    static constexpr size_t kFrameLimit = 12000;

    struct Limits {
        std::chrono::milliseconds frameTime{5000};
        size_t connections = 64;
    };

    // Port 0 takes a free one.
    FrameListener(Handler handler, int port = 0);
    FrameListener(Handler handler, int port, Limits limits);
    ~FrameListener();
    FrameListener(const FrameListener&) = delete;
    FrameListener& operator=(const FrameListener&) = delete;

    bool listening() const { return m_fd >= 0; }
    int port() const { return m_port; }
    // The connection threads not yet joined (those serving, and those done
    // since the last accept).
    size_t threadsKept() const;
    // Connections closed unanswered because the limit was reached.
    size_t refused() const { return m_refused.load(); }

private:
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void serve(int fd, Connection& connection);
    // Joins the connections that are done; the number still serving.
    size_t reap();

    Handler m_handler;
    Limits m_limits;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_refused{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::list<Connection> m_connections;
};
