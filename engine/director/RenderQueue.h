#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the render thread from other threads (the host's calls, the
// network threads). Any thread may post; the render thread runs everything
// posted so far at the start of its next frame, in posting order. Work posted
// while the queue runs waits for the frame after.
class RenderQueue {
public:
    void post(std::function<void()> work);
    // Runs the pending work; returns how many functions ran.
    std::size_t runPending();
    std::size_t pendingCount() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};

}  // namespace engine
