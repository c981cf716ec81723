#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Named process-wide notifications (for example "event_come_to_foreground"
// after the graphics context was re-created). Observers are called in the
// order they were added, on the thread that posts, which is the render
// thread in this engine.
class NotificationCenter {
public:
    using Handler = std::function<void(void* object)>;

    static NotificationCenter* getInstance();
    // Drops every observer (tests start clean).
    static void destroyInstance();

    // `owner` identifies the observer for removal; it is never dereferenced.
    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Observers added or removed by a handler take effect from the next post.
    void postNotification(const std::string& name, void* object = nullptr);

    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* owner;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Observer> m_observers;
};

}  // namespace engine
