/*
 * Builds a stretchable background from a texture file, a sprite frame or nothing at all, and works
 * out which insets cut it. The textured factories end in initWithTexture, which refuses a null
 * texture, so a failed load gives no sprite. The content size starts as the picture's size and may
 * be changed later, while rect_ keeps the original.
 */
#include "widgets/NineSliceSprite.h"

#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

Rect wholeTexture(Texture* texture) {
    return texture != nullptr ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

}  // namespace

NineSliceSprite::NineSliceSprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

NineSliceSprite* NineSliceSprite::create() {
    return createInitialised<NineSliceSprite>([](NineSliceSprite* s) { return s->init(); });
}

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    return createInitialised<NineSliceSprite>([&](NineSliceSprite* s) {
        Texture* texture = TextureCache::getInstance()->addImage(file);
        return s->initWithTexture(texture, wholeTexture(texture), Rect());
    });
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createInitialised<NineSliceSprite>([&](NineSliceSprite* s) {
        Texture* texture = TextureCache::getInstance()->addImage(file);
        // A rect of zero size stands for the whole texture, and its origin is then ignored.
        return s->initWithTexture(texture, rect.size == Size() ? wholeTexture(texture) : rect, capInsets);
    });
}

NineSliceSprite* NineSliceSprite::create(const Rect& capInsets, const std::string& file) {
    return createInitialised<NineSliceSprite>([&](NineSliceSprite* s) {
        Texture* texture = TextureCache::getInstance()->addImage(file);
        return s->initWithTexture(texture, wholeTexture(texture), capInsets);
    });
}

NineSliceSprite* NineSliceSprite::createWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createInitialised<NineSliceSprite>([&](NineSliceSprite* s) {
        return frame != nullptr && s->initWithTexture(frame->getTexture(), frame->getRect(), capInsets);
    });
}

NineSliceSprite* NineSliceSprite::createWithFrameName(const std::string& name, const Rect& capInsets) {
    return createWithFrame(FrameCache::getInstance()->frameNamed(name), capInsets);
}

bool NineSliceSprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_.reset();
    rect_ = Rect();
    capInsets_ = Rect();
    return true;
}

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    // init() wipes the texture, rectangle and insets, so it has to run before they are assigned
    // below.
    if (texture == nullptr || !init()) return false;
    texture_.reset(texture);
    rect_ = rect;
    capInsets_ = capInsets;
    setContentSize(rect.size);
    return true;
}

Rect NineSliceSprite::getEffectiveCapInsets() const {
    // Only the size decides: insets of zero size are replaced even if their origin is set. A 30 by
    // 60 picture then gives Rect(10, 20, 10, 20), measured from rect_ and not from the stretched
    // content size.
    if (capInsets_.size != Size()) return capInsets_;
    const Size& s = rect_.size;
    return Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
}

}  // namespace engine
