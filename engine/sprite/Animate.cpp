/*
 * Turns the progress t of a timed action into the frame a sprite should show. init fixes the
 * duration from the animation, startWithTarget resets the state of a run, update picks a frame by
 * its position over all loops, and stop puts the earlier frame back if one was kept. A target that
 * is not a sprite leaves sprite_ null, which update and stop check.
 */
#include "sprite/Animate.h"

#include <cmath>

#include "sprite/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    // Refusing an empty animation keeps count above zero in update, where it is a divisor.
    if (animation == nullptr || animation->getFrames().empty()) return false;
    animation_.reset(animation);
    unsigned loops = animation->getLoops() == 0 ? 1 : animation->getLoops();
    return initWithDuration(animation->getDuration() * float(loops));
}

void Animate::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame position is -1, so the first update sets a frame.
    shownIndex_ = -1;
    originalFrame_.reset();
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame()) originalFrame_.reset(sprite_->shownFrame());
}

void Animate::update(float t) {
    if (sprite_ == nullptr) return;
    const auto& frames = animation_->getFrames();
    const long count = long(frames.size());
    const long loops = animation_->getLoops() == 0 ? 1 : long(animation_->getLoops());
    // Position in frames over all loops; the end shows the last frame.
    long index = count * loops - 1;
    if (t < 1.0f) {
        // With 4 frames and 2 loops, t = 0.6 gives position 4.8 and index 4; 4 % 4 then shows
        // frame 0 of the second loop.
        double position = double(t < 0 ? 0 : t) * double(count * loops);
        index = long(std::floor(position));
        if (index >= count * loops) index = count * loops - 1;
    }
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite_->setFrame(frames[std::size_t(index % count)].get());
}

void Animate::stop() {
    if (sprite_ != nullptr && originalFrame_) sprite_->setFrame(originalFrame_.get());
    originalFrame_.reset();
    sprite_ = nullptr;
    TimedAction::stop();
}

Action* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    const auto& own = animation_->getFrames();
    for (auto it = own.rbegin(); it != own.rend(); ++it) frames.push_back(it->get());
    Animation* reversed = Animation::createWithFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
