/*
 * Runs per-frame callbacks and interval timers, keeping ownership apart from look-up: the ordered
 * lists own the entries, while a record per target points at its live ones. Scheduling puts an
 * entry in both; removal takes it off its record at once but only flags it dead in its list, and
 * compact() frees it later. During update() the lists lose no entries and new per-frame updates
 * wait in m_pendingUpdates, so the walk's indexes hold while callbacks schedule and unschedule.
 * Closures are freed last, because destroying one may call back in.
 */
#include "scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Prefetch.h"

namespace engine {

struct Scheduler::TargetEntries {
    const void* target = nullptr;
    std::vector<Timer*> timers;     // live ones, in scheduling order
    UpdateEntry* update = nullptr;  // the live one, if any
    bool paused = false;
};

// What a frame reads of a timer that does not fire comes first.
struct Scheduler::Timer {
    TargetEntries* owner = nullptr;  // valid while the timer is not dead
    double elapsed = 0;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = kEndlessRepeat;
    unsigned int fired = 0;
    bool delayDone = true;
    bool dead = false;
    const void* target = nullptr;
    TimerMethod method = nullptr;
    std::string key;
    SchedulerFunc callback;
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    TargetEntries* owner = nullptr;  // valid while the entry is not dead
    SchedulerFunc callback;
    int priority = 0;
    uint64_t seq = 0;
    bool dead = false;
};

namespace {

// Takes a float interval to the microsecond so that 0.6f means 0.6 s rather
// than 0.6000000238 s, which would otherwise drift by a frame over a long run.
double toSeconds(float value) {
    // 0.6f times 1e6 is about 600000.024, which rounds to 600000 and divides back to 0.6. An
    // interval below half a microsecond rounds to 0 and so becomes an every-frame timer.
    if (value <= 0) return 0;
    return std::round(static_cast<double>(value) * 1e6) / 1e6;
}

// Dead entries wait for a compaction; outside updates one runs once they are
// this many and outnumber the live ones, so removal stays linear overall.
constexpr std::size_t kCompactionFloor = 64;

// How many timers ahead update() starts loading a timer and its target's
// record.
constexpr std::size_t kPrefetchTimer = 8;
constexpr std::size_t kPrefetchOwner = 4;

// Splits the list in place and keeps the order of the live entries, on which the firing order
// depends. With A, B (dead), C, B goes to `dead`, C moves to slot 1 and keep ends at 2; the resize
// then cuts off slot 2, which holds only an emptied pointer.
template <typename Entry>
void moveOutDead(std::vector<std::unique_ptr<Entry>>& list, std::vector<std::unique_ptr<Entry>>& dead) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->dead) {
            dead.push_back(std::move(list[i]));
        } else {
            if (keep != i) list[keep] = std::move(list[i]);
            ++keep;
        }
    }
    list.resize(keep);
}

}  // namespace

// Defaulted here rather than in the header, because destroying the unique_ptr lists needs the
// complete Timer and UpdateEntry types.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

const Scheduler::TargetEntries* Scheduler::entriesOf(const void* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

Scheduler::TargetEntries* Scheduler::entriesOf(const void* target) {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

Scheduler::TargetEntries& Scheduler::entriesFor(const void* target) {
    // Creates the record on first use. Entries keep raw pointers to it, which hold because an
    // unordered_map does not move its elements when it rehashes; only erasing the record ends
    // them.
    TargetEntries& entries = m_targets[target];
    entries.target = target;
    return entries;
}

// Drops a record that carries nothing more; a pause alone is enough to keep it. The reference may
// dangle afterwards, so callers make this their last use of it.
void Scheduler::forgetIfEmpty(TargetEntries& entries) {
    if (entries.timers.empty() && entries.update == nullptr && !entries.paused) m_targets.erase(entries.target);
}

Scheduler::Timer* Scheduler::findTimer(const void* target, TimerMethod method,
                                       const std::string& key) const {
    const TargetEntries* entries = entriesOf(target);
    if (entries == nullptr) return nullptr;
    for (Timer* timer : entries->timers) {
        // A member-function timer is matched by its method alone, a named one by its key. The test
        // for a null method keeps an empty key from matching a member-function timer, whose key is
        // empty too.
        if (method != nullptr ? timer->method == method : (timer->method == nullptr && timer->key == key)) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, bool paused) {
    TargetEntries& entries = entriesFor(timer->target);
    if (paused) entries.paused = true;
    Timer* existing = findTimer(timer->target, timer->method, timer->key);
    // The running timer keeps its callback, repeat count, delay and elapsed time, and the new one
    // is discarded. With 0.4 s elapsed and no delay pending, a change from 1 s to 0.5 s makes it
    // due after 0.1 s more.
    if (existing != nullptr) {
        existing->interval = timer->interval;
        return;
    }
    timer->owner = &entries;
    entries.timers.push_back(timer.get());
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

SchedulerFunc Scheduler::killTimer(Timer& timer) {
    timer.dead = true;
    ++m_deadTimers;
    TargetEntries& entries = *timer.owner;
    entries.timers.erase(std::find(entries.timers.begin(), entries.timers.end(), &timer));
    forgetIfEmpty(entries);
    return m_updating ? SchedulerFunc() : std::exchange(timer.callback, nullptr);
}

SchedulerFunc Scheduler::killUpdate(UpdateEntry& entry) {
    entry.dead = true;
    ++m_deadUpdates;
    entry.owner->update = nullptr;
    forgetIfEmpty(*entry.owner);
    return m_updating ? SchedulerFunc() : std::exchange(entry.callback, nullptr);
}

void Scheduler::unschedule(TimerMethod method, const void* target) {
    if (method == nullptr) return;
    Timer* timer = findTimer(target, method, std::string());
    if (timer == nullptr) return;
    // Held until the function returns, so the closure is destroyed only after the compaction below
    // has finished.
    SchedulerFunc doomed = killTimer(*timer);
    compactIfMostlyDead();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Timer* timer = findTimer(target, nullptr, key);
    if (timer == nullptr) return;
    SchedulerFunc doomed = killTimer(*timer);
    compactIfMostlyDead();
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
    TargetEntries& entries = entriesFor(target);
    if (paused) entries.paused = true;
    if (entries.update != nullptr) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->owner = &entries;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->seq = m_nextSeq++;
    entries.update = entry.get();
    // An insert into m_updates would shift the entries that update() is walking by index, so that
    // one could run twice. compact() merges the pending ones when the frame is over.
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    // upper_bound lands behind entries of equal priority, which keeps scheduling order: a new 5
    // among 0, 5, 5, 10 goes in at index 3.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetEntries* entries = entriesOf(target);
    if (entries == nullptr || entries->update == nullptr) return;
    SchedulerFunc doomed = killUpdate(*entries->update);
    compactIfMostlyDead();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    return entries != nullptr && entries->update != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (TargetEntries* entries = entriesOf(target)) removeEntries(*entries, false);
}

void Scheduler::forgetTarget(const void* target) {
    if (TargetEntries* entries = entriesOf(target)) removeEntries(*entries, true);
}

void Scheduler::removeEntries(TargetEntries& entries, bool withPause) {
    std::vector<SchedulerFunc> doomed;
    std::vector<Timer*> timers;
    // Taking the whole list at once spares a search and erase per timer. The timers themselves
    // stay owned by m_timers, so these pointers hold until the compaction.
    timers.swap(entries.timers);
    for (Timer* timer : timers) {
        timer->dead = true;
        ++m_deadTimers;
        if (!m_updating) doomed.push_back(std::exchange(timer->callback, nullptr));
    }
    if (UpdateEntry* update = entries.update) {
        entries.update = nullptr;
        update->dead = true;
        ++m_deadUpdates;
        if (!m_updating) doomed.push_back(std::exchange(update->callback, nullptr));
    }
    if (withPause) entries.paused = false;
    forgetIfEmpty(entries);
    compactIfMostlyDead();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) {
        if (!timer->dead) {
            timer->dead = true;
            ++m_deadTimers;
        }
    }
    for (auto* list : {&m_updates, &m_pendingUpdates}) {
        for (auto& entry : *list) {
            if (!entry->dead) {
                entry->dead = true;
                ++m_deadUpdates;
            }
        }
    }
    // This invalidates the owner pointers, so it relies on the entries having been marked dead
    // above.
    m_targets.clear();
    if (!m_updating) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (target != nullptr) entriesFor(target).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    TargetEntries* entries = entriesOf(target);
    if (entries == nullptr) return;
    entries->paused = false;
    forgetIfEmpty(*entries);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    return entries != nullptr && entries->paused;
}

std::size_t Scheduler::getTimerCount(const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    return entries == nullptr ? 0 : entries->timers.size();
}

bool Scheduler::hasEntries(const void* target) const {
    const TargetEntries* entries = entriesOf(target);
    return entries != nullptr && (!entries->timers.empty() || entries->update != nullptr);
}

// Adds the frame's time, then closes due intervals one by one: a 0.1 s interval and a 0.25 s frame
// give two fires and keep 0.05 s. The loop tests `dead` before the owner's pause, because a dead
// timer's owner may be gone, and tests again after a callback, which may have removed or paused
// the target.
void Scheduler::fireTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // Fires every interval that fell due in this frame; each fire hands over
    // the length of the interval it closes.
    for (unsigned int fires = 0; !timer.dead && !timer.owner->paused; ++fires) {
        if (fires == kMaxFiresPerFrame) {
            // A 1000 s frame on a 1 s timer ends here after 100 fires, and the remaining 900 s are
            // forgotten.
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
        // The tolerance may take this slightly below zero, which lengthens the next wait, so early
        // fires do not add up. An every-frame timer keeps the surplus of its delay: 0.1 s in 0.06
        // s frames fires with 0.1 in the second frame and passes 0.08 in the third.
        timer.elapsed -= due;
        if (timer.interval <= 0 && timer.delayDone) timer.elapsed = 0;
        timer.delayDone = true;
        // `fired` still counts only the earlier fires here: with a repeat of 2 the third fire sees
        // 2 and is the last.
        const bool last = timer.repeat != kEndlessRepeat && timer.fired >= timer.repeat;
        ++timer.fired;
        // Unscheduled before the call so that the callback may schedule the
        // same key again; the closure lives on until the update is over.
        if (last) killTimer(timer);
        timer.callback(static_cast<float>(due));
        if (timer.interval <= 0) return;
    }
}

void Scheduler::update(float dt) {
    m_updating = true;
    // A negative frame time does not turn timers back, whereas the per-frame updates below receive
    // dt unchanged.
    const double step = dt > 0 ? dt : 0;

    const std::size_t updateCount = m_updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& entry = *m_updates[i];
        // `dead` comes first because the owner pointer of a dead entry may dangle.
        if (entry.dead || entry.owner->paused) continue;
        entry.callback(dt);
    }

    // Timers added by callbacks land beyond this count and wait for the next frame. Their
    // push_back may reallocate the vector, so the loop uses indexes; the Timer objects themselves
    // stay put.
    const std::size_t timerCount = m_timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        // The timers and their targets' records lie apart in memory: both
        // are loaded a few timers ahead (see the action manager).
        if (i + kPrefetchTimer < timerCount) prefetch(m_timers[i + kPrefetchTimer].get());
        if (i + kPrefetchOwner < timerCount && !m_timers[i + kPrefetchOwner]->dead) {
            prefetch(m_timers[i + kPrefetchOwner]->owner);
        }
        Timer& timer = *m_timers[i];
        if (timer.dead || timer.owner->paused) continue;
        fireTimer(timer, step);
    }

    // Must be cleared before compact(), which merges pending updates only outside an update.
    m_updating = false;
    compact();
}

void Scheduler::compactIfMostlyDead() {
    if (m_updating) return;
    const bool timers = m_deadTimers > kCompactionFloor && m_deadTimers * 2 > m_timers.size();
    const bool updates =
        m_deadUpdates > kCompactionFloor && m_deadUpdates * 2 > m_updates.size() + m_pendingUpdates.size();
    if (timers || updates) compact();
}

void Scheduler::compact() {
    if (m_compacting) return;
    m_compacting = true;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    if (m_deadTimers > 0) {
        moveOutDead(m_timers, deadTimers);
        m_deadTimers = 0;
    }
    if (m_deadUpdates > 0) {
        moveOutDead(m_updates, deadUpdates);
        moveOutDead(m_pendingUpdates, deadUpdates);
        m_deadUpdates = 0;
    }
    if (!m_updating && !m_pendingUpdates.empty()) {
        for (auto& entry : m_pendingUpdates) {
            // Pending entries are taken in scheduling order and each goes behind its equals: A and
            // B, both of priority 5, join 0 and 10 as 0, A, B, 10.
            auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry.get(),
                                       [](const UpdateEntry* e, const std::unique_ptr<UpdateEntry>& o) {
                                           return e->priority < o->priority;
                                       });
            m_updates.insert(at, std::move(entry));
        }
        m_pendingUpdates.clear();
    }
    m_compacting = false;
    // Closures die once the lists are whole again: freeing one may free a
    // node that calls back in.
    deadTimers.clear();
    deadUpdates.clear();
}

}  // namespace engine
