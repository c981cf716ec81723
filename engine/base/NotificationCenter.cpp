#include "base/NotificationCenter.h"

#include <algorithm>

namespace engine {
namespace {

std::unique_ptr<NotificationCenter>& instanceSlot() {
    static std::unique_ptr<NotificationCenter> slot;
    return slot;
}

}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<NotificationCenter>();
    return slot.get();
}

void NotificationCenter::destroyInstance() {
    instanceSlot().reset();
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    m_observers.push_back({owner, name, std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.owner == owner && o.name == name; }),
                      m_observers.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [&](const Observer& o) { return o.owner == owner; }),
                      m_observers.end());
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    // A handler may add or remove observers: call a snapshot.
    std::vector<std::shared_ptr<Handler>> handlers;
    for (const Observer& o : m_observers) {
        if (o.name == name) handlers.push_back(o.handler);
    }
    for (const auto& handler : handlers) (*handler)(object);
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return size_t(std::count_if(m_observers.begin(), m_observers.end(),
                                [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
