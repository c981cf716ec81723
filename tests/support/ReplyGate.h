#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds a loopback server's answers while a test looks at a screen with its
// request still out: the server's script calls pass(), which waits while the
// gate is shut. A fast reply would otherwise already have removed the wait
// layer the test is looking for. The wait is bounded, so a failing test
// cannot keep the server's thread (and the server's destructor) forever.
class ReplyGate {
public:
    void shut() { set(false); }
    void open() { set(true); }
    // Server thread: returns once the gate is open (or after the bound).
    void pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
    }

private:
    void set(bool open) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = open;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
};
