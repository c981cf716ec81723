#pragma once

namespace engine {

// The operating system the engine runs as. The engine cannot tell by itself
// (the same code runs inside the phone's application, in the desktop host and
// in tests), so whoever loads it says so once; resources that differ between
// systems (font files, for one) are chosen by this answer.
enum class PlatformKind { Desktop, Android };

class PlatformInfo {
public:
    PlatformInfo() = delete;

    // Desktop until set.
    static PlatformKind current();
    static void setCurrent(PlatformKind kind);
    static bool isAndroid() { return current() == PlatformKind::Android; }
};

}  // namespace engine
