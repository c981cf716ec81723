#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A TCP listener on 127.0.0.1 that serves the client's protocol: one request
// frame per connection, one reply frame back, then the connection closes.
//
// A request is read only as far as its own length head says, and a head
// outside 4-12000 bytes, a cut frame or a silent peer (5 s) ends the
// connection without an answer. Destruction stops accepting and joins every
// connection thread.
class FrameListener {
public:
    using Bytes = std::vector<unsigned char>;
    // Runs on the connection's thread with one whole request frame; the reply
    // frame to send, or nothing to close without an answer.
    using Handler = std::function<Bytes(const Bytes& request)>;

    static constexpr size_t kFrameLimit = 12000;

    // Port 0 takes a free one.
    FrameListener(Handler handler, int port = 0);
    ~FrameListener();
    FrameListener(const FrameListener&) = delete;
    FrameListener& operator=(const FrameListener&) = delete;

    bool listening() const { return m_fd >= 0; }
    int port() const { return m_port; }

private:
    void acceptLoop();
    void serve(int fd);

    Handler m_handler;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};
