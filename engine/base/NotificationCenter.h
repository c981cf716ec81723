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
    // An observer added by a handler is called from the next post on; one
    // removed by a handler is not called again, not even by the post under
    // way (its owner may be gone by then).
    void postNotification(const std::string& name, void* object = nullptr);

    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        Handler handler;
        bool removed = false;
    };
    struct Observer {
        const void* owner;
        std::string name;
        std::shared_ptr<Entry> entry;
    };
    void removeIf(const std::function<bool(const Observer&)>& match);
    std::vector<Observer> m_observers;
};

}  // namespace engine
