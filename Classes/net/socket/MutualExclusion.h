#pragma once

#include <mutex>

// A plain mutex of the socket layer: the resolver lock and each socket's lock.
class MutualExclusion {
public:
    void Lock() { m_mutex.lock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    void Unlock() { m_mutex.unlock(); }

    // Lets std::lock_guard / std::unique_lock hold it.
    void lock() { Lock(); }
    bool try_lock() { return TryLock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_mutex;
};
