#include "sprite/Animation.h"

#include "sprite/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame != nullptr) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (texture != nullptr) addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

}  // namespace engine
