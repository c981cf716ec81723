#pragma once

#include <map>
#include <string>

#include "base/RefPtr.h"
#include "sprite/Animation.h"

namespace engine {

// Animations by name, built once and run by many sprites.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache() = default;
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Replaces an animation already under that name.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    std::size_t getAnimationCount() const { return animations_.size(); }

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
