/*
 * Collects the frames of an animation through one entry point: createWithFrames and the file and
 * texture variants end in addFrame.
 */
#include "sprite/Animation.h"

#include "sprite/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addFrame(SpriteFrame* frame) {
    // Null frames are dropped, so frames_ holds no null and they add no time: three pointers with
    // one null, at 0.5 seconds each, last 1 second.
    if (frame != nullptr) frames_.emplace_back(frame);
}

void Animation::addFrameFromFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (texture != nullptr) addFrameFromTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addFrameFromTexture(Texture* texture, const Rect& rect) {
    addFrame(SpriteFrame::createWithTexture(texture, rect));
}

}  // namespace engine
