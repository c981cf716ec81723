#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace engine {

// The platform log: plain formatted lines to standard error (or the sink a
// test installs). Callers must never pass secrets (session keys, tokens,
// password digests).
//
// Every line has a level. Lines below the active level are dropped before
// anything is formatted, so a diagnostic on a hot path costs one comparison
// when it is not wanted. Error lines are always written: no active level is
// above them. The active level starts at Debug in a debug build and at Info
// in a release build.
enum class LogLevel : int {
    Debug = 0,  // diagnostics for whoever is working on the code
    Info = 1,   // the ordinary lines of a running game
    Error = 2,  // failures; always written
};

namespace detail {
extern std::atomic<int> g_activeLogLevel;
}

inline bool isLogged(LogLevel level) {
    return static_cast<int>(level) >= detail::g_activeLogLevel.load(std::memory_order_relaxed);
}

LogLevel getLogLevel();
// Error is the highest active level there is; Error lines are never dropped.
// Returns the previous level.
LogLevel setLogLevel(LogLevel level);

// A line at Info.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the line sink (tests capture the log with it); an empty function
// restores standard error. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
