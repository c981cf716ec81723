/*
 * Passes decoded replies from the network threads to the screens, with new records joining at the
 * back of a deque. A request is entered by beginRequest, delivers its records and failure state
 * through finishRequest, and leaves the list in endRequest. Look-ups return a bare pointer into
 * the queue, while the pop methods move ownership out and erase the item under the same lock.
 */
#include "net/CCQueue.h"

#include <algorithm>

CCQueue* CCQueue::shareCCQueue() {
    // Never destroyed: detached network threads may still push while the
    // process exits.
    static CCQueue* queue = new CCQueue();
    return queue;
}

void CCQueue::pushMsg(std::unique_ptr<MSG_HEAD> record) {
    // Null records never enter the queue, which lets the look-ups call getMsId without a check.
    if (!record) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.emplace_back(std::move(record));
}

MSG_HEAD* CCQueue::getCurrentMsg() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.empty() ? nullptr : m_items.back().getMsg();
}

std::unique_ptr<MSG_HEAD> CCQueue::popMsg() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.empty()) return nullptr;
    std::unique_ptr<MSG_HEAD> record = m_items.back().take();
    m_items.pop_back();
    return record;
}

std::unique_ptr<MSG_HEAD> CCQueue::popMsg(const MSG_HEAD* inspected) {
    if (inspected == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Matches by address and never reads through `inspected`, so a pointer whose record has
    // already been taken is simply not found.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [inspected](const CCQueueItem& item) { return item.getMsg() == inspected; });
    if (it == m_items.end()) return nullptr;
    std::unique_ptr<MSG_HEAD> record = it->take();
    m_items.erase(it);
    return record;
}

MSG_HEAD* CCQueue::findOldest(const std::function<bool(int id)>& matches) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The test runs with the lock held and std::mutex is not recursive, so `matches` must not call
    // back into the queue.
    for (const CCQueueItem& item : m_items) {
        if (matches(item.getMsg()->getMsId())) return item.getMsg();
    }
    return nullptr;
}

MSG_HEAD* CCQueue::getMsgById(int id) {
    return findOldest([id](int recordId) { return recordId == id; });
}

std::unique_ptr<MSG_HEAD> CCQueue::getMsgByIdAndPop(int id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Search and removal share one lock, so two callers cannot take the same record. Calling
    // getMsgById here would lock the mutex a second time.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [id](const CCQueueItem& item) { return item.getMsg()->getMsId() == id; });
    if (it == m_items.end()) return nullptr;
    std::unique_ptr<MSG_HEAD> record = it->take();
    m_items.erase(it);
    return record;
}

bool CCQueue::getBeFailed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

void CCQueue::setBeFailed(bool failed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failed = failed;
}

size_t CCQueue::size() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

void CCQueue::removeAllMsg() {
    // Declared outside the locked block so that the records are destroyed after the lock is
    // released, and threads waiting to push are not held up by the deletions.
    std::deque<CCQueueItem> doomed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        doomed.swap(m_items);
    }
}

void CCQueue::reset() {
    std::deque<CCQueueItem> doomed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        doomed.swap(m_items);
        // The requests in flight stay listed; their entries go through endRequest.
        m_failed = false;
    }
}

std::shared_ptr<SocketClient> CCQueue::currentConnection() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Walks from newest to oldest. With A waiting, B finished and C already expired, C fails to
    // lock, B is skipped and A is returned.
    for (auto it = m_inFlight.rbegin(); it != m_inFlight.rend(); ++it) {
        if (it->finished) continue;
        if (std::shared_ptr<SocketClient> live = it->connection.lock()) return live;
    }
    return nullptr;
}

int CCQueue::requestsInFlight() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_inFlight.size());
}

void CCQueue::beginRequest(const std::shared_ptr<SocketClient>& connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The raw address is kept beside the weak pointer as a key: once the connection is being
    // destroyed the weak pointer no longer locks, but endRequest can still find the entry.
    m_inFlight.push_back(InFlight{connection.get(), connection, false});
}

void CCQueue::finishRequest(std::vector<std::unique_ptr<MSG_HEAD>> records, bool failed,
                            const SocketClient* connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (connection != nullptr) {
        for (InFlight& f : m_inFlight) {
            if (f.key != connection) continue;
            // Both threads of a request may fail (a reset peer fails the send
            // and the read): only the first outcome counts. A second flag,
            // raised after the waiting screen took the first, would fail
            // whatever request came next.
            if (f.finished) return;
            f.finished = true;
        }
    }
    for (auto& record : records) {
        if (record) m_items.emplace_back(std::move(record));
    }
    // The flag is only raised here; a later success does not clear an earlier failure, which stays
    // until setBeFailed(false) or reset.
    if (failed) m_failed = true;
}

void CCQueue::endRequest(const SocketClient* connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inFlight.erase(std::remove_if(m_inFlight.begin(), m_inFlight.end(),
                                    [connection](const InFlight& f) { return f.key == connection; }),
                     m_inFlight.end());
}
