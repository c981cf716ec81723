/*
 * Runs a small scripted web server on its own threads. One thread polls the listener and starts a
 * thread for each accepted connection, which does the TLS handshake if there is a context, reads
 * one request head, asks the script for a response and writes it out in the scripted rhythm. A
 * stop flag ends the loops, and a mutex guards the thread list and the recorded paths. The
 * destructor raises the flag, joins the accept thread, then the connection threads, and only then
 * frees the TLS context they use.
 */
#include "HttpTestServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <stdexcept>

#include "TestCertificate.h"

namespace {

// Bounds how late the accept and hold loops notice a stop: about one step.
constexpr int kPollStepMs = 20;
constexpr auto kMaxHold = std::chrono::seconds(60);
constexpr int kIoTimeoutSeconds = 20;
constexpr size_t kMaxRequest = 16384;

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Reads and writes through TLS when there is a session, else the socket.
struct Channel {
    int fd;
    SSL* ssl;
    // Both calls return a positive count for data and zero or less for an end, an error or the
    // socket's time-out, so callers need a single test.
    long read(char* buf, size_t size) {
        return ssl ? SSL_read(ssl, buf, static_cast<int>(size)) : ::recv(fd, buf, size, 0);
    }
    bool write(const char* data, size_t size) {
        // One call may take only part of the data, so the rest is offered again until nothing is
        // left.
        while (size > 0) {
            long n = ssl ? SSL_write(ssl, data, static_cast<int>(size)) : ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
};

// Sleeps in short steps so that a stopping server is not held up.
void pauseFor(std::chrono::milliseconds pause, const std::atomic<bool>& stop) {
    // A zero pause puts the end at the present moment, so the loop normally returns without
    // sleeping.
    const auto end = std::chrono::steady_clock::now() + pause;
    while (!stop.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

HttpTestServer::HttpTestServer(Script script, const TestCertificate* certificate)
    : m_script(std::move(script)), m_listener(64, "http test server") {
    // TLS writes to a client that went away would raise SIGPIPE (OpenSSL
    // writes with plain send); the test process takes it as an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    if (certificate) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(certificate->certificatePem().data(),
                                       static_cast<int>(certificate->certificatePem().size()));
        BIO* keyBio =
            BIO_new_mem_buf(certificate->keyPem().data(), static_cast<int>(certificate->keyPem().size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        // A null from any of the calls above fails this test, so errors are handled once, after
        // the frees.
        bool ok = ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                  SSL_CTX_use_PrivateKey(ctx, key) == 1;
        // The context holds its own references to the certificate and key, so these are released
        // on success and failure alike.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        if (!ok) {
            // The destructor does not run when the constructor throws, so the context has to be
            // freed here.
            SSL_CTX_free(ctx);
            throw std::runtime_error("http test server: certificate");
        }
        m_tls = ctx;
    }
    // Started last, because the new thread may at once use the TLS context and the other members.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    m_stop.store(true);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    // The threads are moved out and joined without the lock: a connection thread takes the same
    // mutex to record its path, and joining it with the mutex held could deadlock. With the accept
    // thread gone, no new ones can be added.
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connections.swap(m_connections);
    }
    for (auto& t : connections) t.join();
    SSL_CTX_free(static_cast<SSL_CTX*>(m_tls));
}

std::string HttpTestServer::base() const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_listener.port());
}

std::vector<std::string> HttpTestServer::paths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

HttpTestServer::Response HttpTestServer::ok(const std::string& body) {
    Response r;
    r.body = body;
    return r;
}

HttpTestServer::Response HttpTestServer::endless(const std::string& piece, std::chrono::milliseconds pause) {
    Response r;
    r.body = piece;
    r.pause = pause;
    r.endless = true;
    return r;
}

HttpTestServer::Response HttpTestServer::status(int code, const std::string& body) {
    Response r;
    r.status = code;
    r.body = body;
    return r;
}

void HttpTestServer::acceptLoop() {
    while (!m_stop.load()) {
        pollfd p{m_listener.fd(), POLLIN, 0};
        // A time-out or an error goes round again, which is where the stop flag is looked at.
        if (::poll(&p, 1, kPollStepMs) <= 0) continue;
        int fd = ::accept4(m_listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // Limits each blocking receive or send, so a silent client cannot keep its thread, and the
        // join in the destructor, waiting for ever.
        timeval tv{kIoTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
        std::lock_guard<std::mutex> lock(m_mutex);
        // A finished thread stays in the list until the destructor joins it.
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void HttpTestServer::serve(int fd) {
    SSL* ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(static_cast<SSL_CTX*>(m_tls));
        // SSL_set_fd leaves the descriptor in our hands: freeing the session does not close it, so
        // each way out closes it itself.
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // the client refused us: nothing to serve
            SSL_free(ssl);
            ERR_clear_error();
            ::close(fd);
            return;
        }
    }
    Channel channel{fd, ssl};
    std::string request;
    char buf[2048];
    // The blank line may be split between two reads, so the whole text is searched after each one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest && !m_stop.load()) {
        long n = channel.read(buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    // "GET /a HTTP/1.1" has its second space at index 6 and gives the path "/a". Any other method
    // leaves the path empty, and the connection closes without a reply or a record.
    if (request.compare(0, 4, "GET ") == 0) {
        size_t end = request.find(' ', 4);
        if (end != std::string::npos) path = request.substr(4, end - 4);
    }
    if (!path.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_paths.push_back(path);
        }
        // Called without the lock, possibly by several connections at once, so a script must guard
        // state it shares between calls.
        Response r = m_script(path);
        // Without a length the body ends only when the connection closes, so an endless reply
        // stays open-ended for the client.
        const std::string length = r.endless ? "" : "\r\nContent-Length: " + std::to_string(r.body.size());
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + length +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        bool going = channel.write(head.data(), head.size());
        if (r.endless && !r.body.empty()) {
            const auto deadline = std::chrono::steady_clock::now() + kMaxHold;
            const size_t piece = r.chunk ? std::min(r.chunk, r.body.size()) : r.body.size();
            for (size_t at = 0; going && !m_stop.load() && std::chrono::steady_clock::now() < deadline;) {
                pauseFor(r.pause, m_stop);
                // The last piece of a round is cut at the end of the body and the position wraps
                // to 0: 5 bytes in pieces of 2 go out as 2, 2, 1, then 2 again.
                const size_t n = std::min(piece, r.body.size() - at);
                going = channel.write(r.body.data() + at, n);
                at = (at + n) % r.body.size();
            }
            // Makes the loop below send nothing more, while a scripted hold still applies.
            r.sendBytes = 0;
        }
        // A 10-byte body with sendBytes 5 and chunk 2 goes out as 2, 2 and 1 bytes, though the
        // head announced 10.
        const size_t toSend = std::min(r.sendBytes, r.body.size());
        const size_t piece = r.chunk ? r.chunk : (toSend ? toSend : 1);
        for (size_t at = 0; going && at < toSend && !m_stop.load(); at += piece) {
            if (at > 0) pauseFor(r.pause, m_stop);
            going = channel.write(r.body.data() + at, std::min(piece, toSend - at));
        }
        if (r.hold) {
            const auto deadline = std::chrono::steady_clock::now() + kMaxHold;
            while (!m_stop.load() && std::chrono::steady_clock::now() < deadline) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, kPollStepMs) != 0) break;  // the client went (or an error)
            }
        }
        // Comes after the hold, so a held response is not counted until its hold is over.
        m_served.fetch_add(1);
    }
    if (ssl) {
        SSL_free(ssl);  // no close_notify: a cut transfer must look cut
        ERR_clear_error();
    }
    ::close(fd);
}
