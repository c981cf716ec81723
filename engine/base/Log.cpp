/*
 * Filters lines by an atomic level, formats the ones that pass and hands them to the installed
 * sink or standard error. log and logAt check the level before touching their arguments; write
 * does the formatting and emit the output. The level is read without a lock, while sinkMutex
 * guards the sink and keeps whole lines apart.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace detail {
#ifdef NDEBUG
std::atomic<int> g_activeLogLevel{static_cast<int>(LogLevel::Info)};
#else
std::atomic<int> g_activeLogLevel{static_cast<int>(LogLevel::Debug)};
#endif
}  // namespace detail

namespace {

// Lines are short; the rare longer one is formatted a second time on the heap.
constexpr int kStackLine = 512;

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// The mutex stays locked while the sink runs, so a sink must not log a line that passes the level
// or call setLogSink; either would deadlock.
void emit(const char* text, size_t length) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(std::string(text, length));
    } else {
        std::fwrite(text, 1, length, stderr);
        std::fputc('\n', stderr);
    }
}

void write(const char* format, va_list args) {
    char line[kStackLine];
    va_list again;
    // The first vsnprintf consumes args, so a second pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(line, sizeof(line), format, args);
    if (needed < 0) {
        emit("", 0);
    } else if (needed < kStackLine) {
        emit(line, static_cast<size_t>(needed));
    } else {
        std::vector<char> longLine(static_cast<size_t>(needed) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), format, again);
        emit(longLine.data(), static_cast<size_t>(needed));
    }
    va_end(again);
}

}  // namespace

LogLevel getLogLevel() { return static_cast<LogLevel>(detail::g_activeLogLevel.load(std::memory_order_relaxed)); }

LogLevel setLogLevel(LogLevel level) {
    int value = static_cast<int>(level);
    // Clamping to Error at most keeps Error lines passing isLogged.
    if (value < static_cast<int>(LogLevel::Debug)) value = static_cast<int>(LogLevel::Debug);
    if (value > static_cast<int>(LogLevel::Error)) value = static_cast<int>(LogLevel::Error);
    return static_cast<LogLevel>(detail::g_activeLogLevel.exchange(value, std::memory_order_relaxed));
}

void log(const char* format, ...) {
    if (!isLogged(LogLevel::Info)) return;
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    if (!isLogged(level)) return;
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
