#pragma once

#include <string>
#include <vector>

#include "base/Log.h"

namespace testutil {

// Captures the platform log for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& part) const {
        for (const std::string& l : lines_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    engine::LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace testutil
