#include "scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

struct Scheduler::Timer {
    const void* target = nullptr;
    TimerMethod method = nullptr;
    std::string key;
    SchedulerFunc callback;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = kEndlessRepeat;
    unsigned int fired = 0;
    double elapsed = 0;
    bool delayDone = true;
    bool dead = false;
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    SchedulerFunc callback;
    int priority = 0;
    uint64_t seq = 0;
    bool dead = false;
};

namespace {

// Takes a float interval to the microsecond so that 0.6f means 0.6 s rather
// than 0.6000000238 s, which would otherwise drift by a frame over a long run.
double toSeconds(float value) {
    if (value <= 0) return 0;
    return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const void* target, TimerMethod method,
                                       const std::string& key) const {
    for (const auto& timer : m_timers) {
        if (timer->dead || timer->target != target) continue;
        if (method != nullptr ? timer->method == method
                                : (timer->method == nullptr && timer->key == key)) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, bool paused) {
    if (paused) m_pausedTargets.insert(timer->target);
    Timer* existing = findTimer(timer->target, timer->method, timer->key);
    if (existing != nullptr) {
        existing->interval = timer->interval;
        return;
    }
    m_timers.push_back(std::move(timer));
}

void Scheduler::schedule(TimerMethod method, RefCounted* target, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (method == nullptr || target == nullptr) return;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->method = method;
    timer->callback = [target, method](float dt) { (target->*method)(dt); };
    timer->interval = toSeconds(interval);
    timer->repeat = repeat;
    timer->delay = toSeconds(delay);
    timer->delayDone = timer->delay <= 0;
    addTimer(std::move(timer), paused);
}

void Scheduler::schedule(SchedulerFunc callback, const void* target, const std::string& key,
                         float interval, unsigned int repeat, float delay, bool paused) {
    if (!callback || target == nullptr) return;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = toSeconds(interval);
    timer->repeat = repeat;
    timer->delay = toSeconds(delay);
    timer->delayDone = timer->delay <= 0;
    addTimer(std::move(timer), paused);
}

void Scheduler::removeTimer(Timer* timer) {
    if (timer == nullptr) return;
    timer->dead = true;
    // The callback may be the one running now: its closure is freed only in
    // compact(), after the update loop.
    m_needsCompaction = true;
    if (!m_updating) compact();
}

void Scheduler::unschedule(TimerMethod method, const void* target) {
    if (method == nullptr) return;
    removeTimer(findTimer(target, method, std::string()));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    removeTimer(findTimer(target, nullptr, key));
}

bool Scheduler::isScheduled(TimerMethod method, const void* target) const {
    return method != nullptr && findTimer(target, method, std::string()) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, nullptr, key) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerFunc callback, const void* target, int priority,
                               bool paused) {
    if (!callback || target == nullptr) return;
    if (paused) m_pausedTargets.insert(target);
    if (isUpdateScheduled(target)) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->seq = m_nextSeq++;
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (auto& entry : *list) {
            if (!entry->dead && entry->target == target) entry->dead = true;
        }
    }
    m_needsCompaction = true;
    if (!m_updating) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const auto& entry : *list) {
            if (!entry->dead && entry->target == target) return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : m_timers) {
        if (timer->target == target) timer->dead = true;
    }
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (auto& entry : *list) {
            if (entry->target == target) entry->dead = true;
        }
    }
    m_needsCompaction = true;
    if (!m_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) timer->dead = true;
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (auto& entry : *list) entry->dead = true;
    }
    m_pausedTargets.clear();
    m_needsCompaction = true;
    if (!m_updating) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (target != nullptr) m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) { m_pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return m_pausedTargets.count(target) != 0; }

std::size_t Scheduler::getTimerCount(const void* target) const {
    return static_cast<std::size_t>(std::count_if(m_timers.begin(), m_timers.end(), [target](const auto& t) {
        return !t->dead && t->target == target;
    }));
}

void Scheduler::fireTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // Fires every interval that fell due in this frame; each fire hands over
    // the length of the interval it closes.
    for (unsigned int fires = 0; !timer.dead && !isTargetPaused(timer.target); ++fires) {
        if (fires == kMaxFiresPerFrame) {
            timer.elapsed = 0;
            return;
        }
        double due = timer.delayDone ? timer.interval : timer.delay;
        if (timer.interval <= 0 && timer.delayDone) {
            // Every-frame timers fire once per frame with the frame's time.
            due = timer.elapsed;
        } else if (timer.elapsed + kTimerTolerance < due) {
            return;
        }
        timer.elapsed -= due;
        if (timer.interval <= 0 && timer.delayDone) timer.elapsed = 0;
        timer.delayDone = true;
        const bool last = timer.repeat != kEndlessRepeat && timer.fired >= timer.repeat;
        ++timer.fired;
        if (last) {
            // Unscheduled before the call so that the callback may schedule
            // the same key again.
            timer.dead = true;
            m_needsCompaction = true;
        }
        timer.callback(static_cast<float>(due));
        if (timer.interval <= 0) return;
    }
}

void Scheduler::update(float dt) {
    m_updating = true;
    const double step = dt > 0 ? dt : 0;

    const std::size_t updateCount = m_updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& entry = *m_updates[i];
        if (entry.dead || isTargetPaused(entry.target)) continue;
        entry.callback(dt);
    }

    const std::size_t timerCount = m_timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *m_timers[i];
        if (timer.dead || isTargetPaused(timer.target)) continue;
        fireTimer(timer, step);
    }

    m_updating = false;
    compact();
}

void Scheduler::compact() {
    if (m_needsCompaction) {
        m_needsCompaction = false;
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->dead; }),
                       m_timers.end());
        m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](const auto& e) { return e->dead; }),
                        m_updates.end());
        m_pendingUpdates.erase(std::remove_if(m_pendingUpdates.begin(), m_pendingUpdates.end(),
                                              [](const auto& e) { return e->dead; }),
                               m_pendingUpdates.end());
    }
    if (!m_updating && !m_pendingUpdates.empty()) {
        for (auto& entry : m_pendingUpdates) {
            auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry.get(),
                                       [](const UpdateEntry* e, const std::unique_ptr<UpdateEntry>& o) {
                                           return e->priority < o->priority;
                                       });
            m_updates.insert(at, std::move(entry));
        }
        m_pendingUpdates.clear();
    }
}

}  // namespace engine
