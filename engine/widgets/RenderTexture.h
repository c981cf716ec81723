#pragma once

#include <atomic>

namespace engine {

// Off-screen drawing target. While the application is in the background a
// render texture does not clear its colour and depth when it begins
// drawing: the process-wide flag below, set on going to the background and
// cleared on return.
class RenderTexture {
public:
    static void setInBackground(bool inBackground) { s_inBackground.store(inBackground); }
    static bool isInBackground() { return s_inBackground.load(); }
    // Whether begin() clears the target now.
    static bool clearsOnBegin() { return !isInBackground(); }

private:
    static inline std::atomic<bool> s_inBackground{false};
};

}  // namespace engine
