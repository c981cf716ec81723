/*
 * Keeps observers in a flat list in the order added and calls those whose name matches a post.
 * Each handler lives in a shared Entry, so a post can walk its own snapshot while handlers change
 * the list. Removal marks the entry before erasing the observer, and the running post checks that
 * mark just before each call.
 */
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
    // Duplicates are kept: the same owner and name added twice is called twice per post.
    m_observers.push_back({owner, name, std::make_shared<Entry>(Entry{std::move(handler)})});
}

void NotificationCenter::removeIf(const std::function<bool(const Observer&)>& match) {
    // A post under way still holds these entries: the mark keeps it from
    // calling them.
    for (Observer& o : m_observers) {
        if (match(o)) o.entry->removed = true;
    }
    // Testing the mark instead of match means the predicate runs just once per observer.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const Observer& o) { return o.entry->removed; }),
                      m_observers.end());
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    removeIf([&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    removeIf([&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    // A handler may add or remove observers: walk a snapshot, skipping the
    // entries removed meanwhile.
    std::vector<std::shared_ptr<Entry>> entries;
    for (const Observer& o : m_observers) {
        if (o.name == name) entries.push_back(o.entry);
    }
    // The snapshot shares ownership of the entries, so a handler that removes its own observer
    // stays alive until it returns.
    for (const auto& entry : entries) {
        if (!entry->removed) entry->handler(object);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return size_t(std::count_if(m_observers.begin(), m_observers.end(),
                                [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
