#pragma once

#include "actions/Action.h"
#include "base/Retained.h"
#include "sprite/Animation.h"

namespace engine {

class Sprite;

// Runs an animation on a sprite: over delayPerUnit x frames x loops seconds
// the sprite shows each frame in turn (frame i from i x delayPerUnit into a
// loop); at the end it shows the last frame, or the frame it showed before
// the action started when the animation restores its original frame. On a
// node that is not a sprite it does nothing.
class Animate : public TimedAction {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The frames in reverse order, same timing.
    Action* reverse() const override;

private:
    Retained<Animation> animation_;
    Retained<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;  // the target, not owned
    long shownIndex_ = -1;
};

}  // namespace engine
