#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

class TestCertificate;

// An HTTP/1.1 server on 127.0.0.1 (a free port) that answers each GET with
// what the script returns for its path; with a certificate it speaks TLS
// first. One request per connection. Every loop is bounded; destruction
// stops and joins everything, held connections included.
class HttpTestServer {
public:
    static constexpr size_t kAll = std::numeric_limits<size_t>::max();

    struct Response {
        int status = 200;
        std::string body;
        // The body goes in pieces of this size (0: in one piece), with
        // `pause` before each piece but the first.
        size_t chunk = 0;
        std::chrono::milliseconds pause{0};
        // Only this many body bytes are sent, though the full length is
        // announced; then the connection closes, or with `hold` stays open
        // and silent until the client goes or the server stops.
        size_t sendBytes = kAll;
        bool hold = false;
        // No length is announced and the body is sent again and again (in
        // `chunk` pieces with `pause`, as above) until the client goes, the
        // server stops or a minute passed: a host that never ends its reply.
        bool endless = false;
    };
    // `piece` repeated without end, `pause` between pieces.
    static Response endless(const std::string& piece, std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    using Script = std::function<Response(const std::string& path)>;

    // `certificate` (not owned, may be null) must outlive the constructor only.
    explicit HttpTestServer(Script script, const TestCertificate* certificate = nullptr);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return m_listener.port(); }
    // "http://127.0.0.1:<port>" (https with a certificate), no trailing "/".
    std::string base() const;
    // Paths requested, in the order they were read.
    std::vector<std::string> paths() const;
    // Connections whose response was sent to the end (or cut as scripted).
    int served() const { return m_served.load(); }

    static Response ok(const std::string& body);
    static Response status(int code, const std::string& body = "");

private:
    void acceptLoop();
    void serve(int fd);

    Script m_script;
    void* m_tls = nullptr;  // SSL_CTX
    LoopbackListener m_listener;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_served{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<std::string> m_paths;
};
