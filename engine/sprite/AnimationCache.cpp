/*
 * Keeps one reference to each named animation in a map owned by a single instance made on first
 * use. After destroyInstance, the next getInstance starts with an empty cache.
 */
#include "sprite/AnimationCache.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<AnimationCache>& instanceSlot() {
    static std::unique_ptr<AnimationCache> instance;
    return instance;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<AnimationCache>();
    return slot.get();
}

void AnimationCache::destroyInstance() { instanceSlot().reset(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null leaves an entry already under the name as it was.
    if (animation != nullptr) animations_[name].reset(animation);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    // Holding the animation here delays its release until the map entry is gone.
    RefPtr<Animation> keep = std::move(it->second);
    animations_.erase(it);
}

}  // namespace engine
