#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The platform's message box (a text and a title). Headless there is no
// window: every call is recorded, so tests can read what was shown, and
// handed to a sink, which by default writes one log line; the desktop host
// installs a sink that prints it. Safe to call from any thread.
class MessageBox {
public:
    struct Call {
        std::string text;
        std::string title;
        bool operator==(const Call& o) const { return text == o.text && title == o.title; }
    };
    using Sink = std::function<void(const std::string& text, const std::string& title)>;

    static void show(const std::string& text, const std::string& title);

    static std::vector<Call> calls();
    // Installs a sink (an empty one restores the log line); returns the
    // previous sink.
    static Sink setSink(Sink sink);
    // Forgets the recorded calls and restores the default sink.
    static void reset();
};

}  // namespace engine
