#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"

namespace testutil {

// Captures the platform log for the lifetime of the object. Network threads
// log too (a failed request logs from its own thread), so the lines are
// kept under a lock and read as a copy.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    engine::LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testutil
