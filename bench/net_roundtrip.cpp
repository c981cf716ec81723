// One request's round trip on loopback: send thread, connect, reply, decode,
// push, taken by a polling loop. Reports the median and the 99th percentile
// in microseconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "net/CCQueue.h"
#include "net/SocketClient.h"

namespace {

constexpr uint16_t kReplyId = 55009;  // a plain record

// Answers every connection with one small frame, one connection at a time.
class ReplyServer {
public:
    ReplyServer() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The port stays zero, so the kernel picks a free one. getsockname below reads it back for
        // port().
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 64);
        socklen_t size = sizeof(addr);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &size);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~ReplyServer() {
        // The accept loop wakes from poll at least every 20 ms while idle and then sees the flag.
        // The join comes before the close so that the thread does not use a closed descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    void run() {
        // The first two bytes, 0x0008, equal the size of the whole array, themselves included. The
        // id follows high byte first: 55009 is 0xD6E1, sent as D6 then E1.
        const unsigned char reply[] = {0x00, 0x08, kReplyId >> 8, kReplyId & 0xFF, 1, 2, 3, 4};
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            unsigned char request[64];
            size_t got = 0;
            // TCP may deliver the request in pieces, so reads add up until 36 bytes are in. An
            // error or a closed peer ends the loop early, and the reply is still attempted.
            while (got < 36) {
                ssize_t n = ::recv(c, request + got, sizeof(request) - got, 0);
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            ::send(c, reply, sizeof(reply), MSG_NOSIGNAL);
            ::close(c);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_RoundTrip(benchmark::State& state) {
    ReplyServer server;
    GameApp::getInstance()->setServer("127.0.0.1", server.port());
    CCQueue* queue = CCQueue::shareCCQueue();
    queue->reset();
    std::vector<double> micros;
    micros.reserve(4096);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SocketClient::sendInfoById(20000);
        std::unique_ptr<MSG_HEAD> record;
        while (!(record = queue->getMsgByIdAndPop(kReplyId))) {
            if (queue->getBeFailed()) {
                state.SkipWithError("request failed");
                return;
            }
            // Yielding instead of sleeping keeps a timer's granularity out of the measured time.
            std::this_thread::yield();
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    while (CCQueue::shareCCQueue()->requestsInFlight() > 0) std::this_thread::yield();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        // The index is computed in whole numbers: 200 samples read index 198, 50 samples read
        // index 49, and a single sample reads index 0.
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}

}  // namespace

BENCHMARK(BM_RoundTrip)->UseRealTime()->MinTime(2.0);
