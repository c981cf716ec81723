#pragma once

#include <functional>
#include <string>

namespace engine {

// The platform log: plain formatted lines, no levels, to standard error.
// Callers must never pass secrets (session keys, tokens, password digests).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the line sink (tests capture the log with it); an empty function
// restores standard error. Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
