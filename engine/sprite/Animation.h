#pragma once

#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "base/Retained.h"
#include "sprite/SpriteFrame.h"

namespace engine {

// A sprite-frame animation: frames shown one after another, each for
// `delayPerUnit` seconds, the whole run `loops` times (0 counts as once).
// With restoreOriginalFrame the sprite shows its earlier frame again when
// the animation stops.
class Animation : public RefCounted {
public:
    static Animation* create();
    static Animation* createWithFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addFrame(SpriteFrame* frame);
    // A frame of the whole picture; nothing when the picture is missing.
    void addFrameFromFile(const std::string& file);
    void addFrameFromTexture(Texture* texture, const Rect& rect);
    const std::vector<Retained<SpriteFrame>>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // One run through the frames, in seconds.
    float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

private:
    std::vector<Retained<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
