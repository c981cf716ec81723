/*
 * Answers the time from an installed source or, when that is empty, from the system clock; seconds
 * are derived from milliseconds and so follow the same source.
 */
#include "platform/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

Clock::Source& currentSource() {
    static Clock::Source source;
    return source;
}

}  // namespace

int64_t Clock::nowMilliseconds() {
    Source source;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        source = currentSource();
    }
    // Called after the lock is released, so a source may itself call setSource().
    if (source) return source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowSeconds() {
    const int64_t ms = nowMilliseconds();
    // Plain division would round -1500 up to -1; this gives -((1500 + 999) / 1000) = -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::tm Clock::localTime(int64_t secondsSinceEpoch) {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    localtime_r(&t, &out);
    return out;
}

Clock::Source Clock::setSource(Source source) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

void Clock::reset() { setSource(Source()); }

}  // namespace engine
