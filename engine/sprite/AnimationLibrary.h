#pragma once

#include <map>
#include <string>

#include "base/Retained.h"
#include "sprite/Animation.h"

namespace engine {

// Animations by name, built once and run by many sprites.
class AnimationLibrary {
public:
    static AnimationLibrary* getInstance();
    static void destroyInstance();

    AnimationLibrary() = default;
    AnimationLibrary(const AnimationLibrary&) = delete;
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;

    // Replaces an animation already under that name.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* animationNamed(const std::string& name) const;
    void removeAnimation(const std::string& name);
    std::size_t getAnimationCount() const { return animations_.size(); }

private:
    std::map<std::string, Retained<Animation>> animations_;
};

}  // namespace engine
