#pragma once

#include <atomic>

#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

namespace engine {

// Off-screen drawing target: begin(), visit the nodes to draw, end(); the
// result is the texture of getSprite(), a child of the canvas.
// Headless nothing is drawn; each begin-end pass is counted, with whether it
// cleared the target first.
//
// While the application is in the background a canvas does not
// clear its colour and depth when it begins drawing: the process-wide flag
// below, set on going to the background and cleared on return.
class OffscreenCanvas : public Node {
public:
    static void setInBackground(bool inBackground) { s_inBackground.store(inBackground); }
    static bool isInBackground() { return s_inBackground.load(); }
    // Whether a clearing begin clears the target now.
    static bool clearsOnBegin() { return !isInBackground(); }

    // nullptr for a size that is not positive.
    static OffscreenCanvas* create(int width, int height);
    OffscreenCanvas() = default;
    bool initWithWidthAndHeight(int width, int height);
    const char* describe() const override { return "OffscreenCanvas"; }

    // Starts a pass without clearing.
    void begin();
    // Starts a pass that clears to the colour, unless in the background.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // A pass that only clears (skipped in the background, as above).
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return drawing_; }

    Sprite* getSprite() const { return sprite_; }

    // --- what happened ---------------------------------------------------------
    unsigned getPassCount() const { return passes_; }
    unsigned getClearCount() const { return clears_; }
    // Whether the last pass began with a clear (a clear asked for in the
    // background is recorded as not having happened).
    bool lastPassCleared() const { return lastCleared_; }
    const RgbaF& getClearColor() const { return clearColor_; }

private:
    static inline std::atomic<bool> s_inBackground{false};

    void startPass(bool clear, const RgbaF& color);

    Sprite* sprite_ = nullptr;  // a child: the node tree owns it
    bool drawing_ = false;
    unsigned passes_ = 0;
    unsigned clears_ = 0;
    bool lastCleared_ = false;
    RgbaF clearColor_ = RgbaF(0, 0, 0, 0);
};

}  // namespace engine
