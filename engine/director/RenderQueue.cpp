/*
 * Collects work under a mutex and swaps the whole batch out, so that queued functions run without
 * the lock held.
 */
#include "director/RenderQueue.h"

namespace engine {

void RenderQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(work));
}

std::size_t RenderQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_pending);
    }
    // Run outside the lock: the work may post more.
    for (auto& work : batch) work();
    return batch.size();
}

std::size_t RenderQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

void RenderQueue::clear() {
    // Declared before the lock and so destroyed after it: destructors of the dropped functions may
    // post without deadlocking.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    dropped.swap(m_pending);
}

}  // namespace engine
