#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RefCounted.h"

namespace engine {

// A timer callback written as a member function of a RefCounted-derived class.
using TimerMethod = void (RefCounted::*)(float);
using SchedulerFunc = std::function<void(float)>;

// Repeat count that never runs out.
constexpr unsigned int kEndlessRepeat = UINT_MAX - 1;

// Runs per-frame updates and timers on the render thread.
//
// Order within a frame is fixed: per-frame updates by priority (lower first),
// then by the order they were scheduled; then timers in the order they were
// scheduled. Targets are opaque keys and are not retained: an owner must
// unschedule everything before it dies (Node does so in its destructor).
//
// Callbacks may schedule, unschedule or pause anything, including themselves:
// entries added during an update first run in the next frame, and entries
// removed during an update are skipped from that moment on.
//
// Timers keep the remainder of each interval, so they do not drift: a 0.6 s
// timer stepped at 1/60 s fires 100 times in 3600 frames. Intervals are taken
// to the microsecond, and an interval is due once the elapsed time is within
// kTimerTolerance of it, which absorbs the rounding of float frame times.
// A timer fires once for each interval that fell due in a frame, but at most
// kMaxFiresPerFrame times: after a very long frame (the process was
// suspended) the rest of the backlog is dropped rather than replayed.
//
// Cost: each target's timers, update and pause are kept together under the
// target, so looking up, pausing or removing a target's entries does not scan
// the others; removed entries are compacted after the next update (or once
// they outnumber the live ones).
class Scheduler {
public:
    static constexpr double kTimerTolerance = 1e-5;
    static constexpr unsigned int kMaxFiresPerFrame = 100;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances every unpaused entry by dt seconds.
    void update(float dt);

    // Timers. `interval` 0 fires every frame; `repeat` counts the fires after
    // the first one (so 0 fires once); `delay` replaces the first interval.
    // Scheduling a key that the target already has only changes its interval.
    // `paused` pauses the whole target (a node that is not running passes true).
    void schedule(TimerMethod method, RefCounted* target, float interval, unsigned int repeat,
                  float delay, bool paused);
    void schedule(SchedulerFunc callback, const void* target, const std::string& key,
                  float interval, unsigned int repeat, float delay, bool paused);
    void unschedule(TimerMethod method, const void* target);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(TimerMethod method, const void* target) const;
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame updates: one per target; called every frame with dt.
    void scheduleUpdate(SchedulerFunc callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes the target's timers and update; a pause of the target stays.
    void unscheduleAllForTarget(const void* target);
    // Removes the target's timers, update and pause: what an owner that dies
    // calls (one look-up for the three).
    void forgetTarget(const void* target);
    // Removes everything, pauses included.
    void unscheduleAll();

    // Pausing holds every entry of the target, current and future, until
    // resumed. A target that pauses itself resumes before it dies.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Number of live timers of a target (per-frame updates not counted).
    std::size_t getTimerCount(const void* target) const;
    // Whether the target has a live timer or per-frame update.
    bool hasEntries(const void* target) const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntries;

    const TargetEntries* entriesOf(const void* target) const;
    TargetEntries* entriesOf(const void* target);
    TargetEntries& entriesFor(const void* target);
    void forgetIfEmpty(TargetEntries& entries);
    void removeEntries(TargetEntries& entries, bool withPause);
    Timer* findTimer(const void* target, TimerMethod method, const std::string& key) const;
    void addTimer(std::unique_ptr<Timer> timer, bool paused);
    // Marks it dead and takes it off its target. Outside an update the
    // closure is handed back, for the caller to free once its own
    // bookkeeping is done (freeing it may call back in); during an update it
    // may be the one running, and it waits for compact().
    SchedulerFunc killTimer(Timer& timer);
    SchedulerFunc killUpdate(UpdateEntry& entry);
    void fireTimer(Timer& timer, double dt);
    void compact();
    void compactIfMostlyDead();

    std::vector<std::unique_ptr<UpdateEntry>> m_updates;   // sorted by priority, then seq
    std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;
    std::vector<std::unique_ptr<Timer>> m_timers;          // in scheduling order
    // Live entries and pauses by target; a target with none has no record.
    std::unordered_map<const void*, TargetEntries> m_targets;
    std::size_t m_deadTimers = 0;
    std::size_t m_deadUpdates = 0;
    uint64_t m_nextSeq = 0;
    bool m_updating = false;
    bool m_compacting = false;
};

}  // namespace engine
