#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// The wall clock the game reads. Tests install a source of their own (a
// fixed or stepped time) and reset() brings back the system clock.
class Clock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    using Source = std::function<int64_t()>;

    static int64_t nowMilliseconds();
    static int64_t nowSeconds();  // rounded down

    // Local calendar time (the process's time zone) of a moment in seconds.
    static std::tm localTime(int64_t secondsSinceEpoch);
    static std::tm localNow() { return localTime(nowSeconds()); }

    // An empty source is the same as reset(). Returns the previous source
    // (empty when the system clock was in use).
    static Source setSource(Source source);
    static void reset();
};

}  // namespace engine
