/*
 * Gives a node a texture, the rectangle of it to show and an inset rectangle marking the middle
 * cell of a three-by-three split. File factories load through the texture cache, frame factories
 * read a sprite frame, and the factories given a source meet in initWithTexture. Missing insets
 * are worked out when asked for, not stored.
 */
#include "widgets/Scale9Sprite.h"

#include "sprite/SpriteFrameCache.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

// Takes null because callers compute the rectangle before initWithTexture rejects a null texture.
Rect wholeTexture(Texture2D* texture) {
    return texture != nullptr ? Rect(Point(), texture->getContentSize()) : Rect();
}

}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9Sprite* Scale9Sprite::create() {
    return createInitialised<Scale9Sprite>([](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createInitialised<Scale9Sprite>([&](Scale9Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        return s->initWithTexture(texture, wholeTexture(texture), Rect());
    });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createInitialised<Scale9Sprite>([&](Scale9Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        // A zero size selects the whole texture, whatever the origin of rect.
        return s->initWithTexture(texture, rect.size == Size() ? wholeTexture(texture) : rect, capInsets);
    });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return createInitialised<Scale9Sprite>([&](Scale9Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        return s->initWithTexture(texture, wholeTexture(texture), capInsets);
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createInitialised<Scale9Sprite>([&](Scale9Sprite* s) {
        return frame != nullptr && s->initWithTexture(frame->getTexture(), frame->getRect(), capInsets);
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_.reset();
    rect_ = Rect();
    capInsets_ = Rect();
    return true;
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    // init() must precede the assignments below, since it clears the same fields.
    if (texture == nullptr || !init()) return false;
    texture_.reset(texture);
    rect_ = rect;
    capInsets_ = capInsets;
    setContentSize(rect.size);
    return true;
}

// Only the size decides whether insets were given. Otherwise the middle third is returned,
// relative to rect_'s corner: a 90 x 60 rectangle gives (30, 20, 30, 20).
Rect Scale9Sprite::getEffectiveCapInsets() const {
    if (capInsets_.size != Size()) return capInsets_;
    const Size& s = rect_.size;
    return Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
}

}  // namespace engine
