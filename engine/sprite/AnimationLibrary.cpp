/*
 * A map from names to animations behind a single instance that is created on demand and dropped by
 * destroyInstance. Lookups hand out raw pointers, so a caller that outlives the entry needs its
 * own reference.
 */
#include "sprite/AnimationLibrary.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<AnimationLibrary>& instanceSlot() {
    static std::unique_ptr<AnimationLibrary> instance;
    return instance;
}
}  // namespace

AnimationLibrary* AnimationLibrary::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<AnimationLibrary>();
    return slot.get();
}

void AnimationLibrary::destroyInstance() { instanceSlot().reset(); }

void AnimationLibrary::addAnimation(Animation* animation, const std::string& name) {
    // operator[] creates a missing entry, so without the null test a name with no animation would
    // be counted.
    if (animation != nullptr) animations_[name].reset(animation);
}

Animation* AnimationLibrary::animationNamed(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationLibrary::removeAnimation(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    // keep is destroyed after the erase, so an animation freed here ends when the map no longer
    // lists it.
    Retained<Animation> keep = std::move(it->second);
    animations_.erase(it);
}

}  // namespace engine
