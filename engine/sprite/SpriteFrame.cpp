/*
 * Makes frames from either a texture or an image file name. The short overloads fill in an
 * upright, untrimmed picture and call the long ones, which pass init whichever of the two sources
 * they have. A frame made from a name stays without a texture until getTexture asks TextureCache
 * for it.
 */
#include "sprite/SpriteFrame.h"

#include "sprite/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(textureFile, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    if (textureFile.empty()) return nullptr;
    return createAutoreleased<SpriteFrame>(nullptr, textureFile, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (texture == nullptr) return nullptr;
    return createAutoreleased<SpriteFrame>(texture, std::string(), rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const std::string& textureFile, const Rect& rect, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
    texture_.reset(texture);
    textureFile_ = textureFile;
    // Takes the texture's key, so getTextureFileName has an answer for frames made from a texture
    // too.
    if (texture != nullptr && textureFile_.empty()) textureFile_ = texture->getKey();
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

Texture* SpriteFrame::getTexture() {
    // A failed load leaves texture_ empty, so the next call tries again. A loaded texture is
    // retained here and outlives its removal from the cache.
    if (!texture_ && !textureFile_.empty()) texture_.reset(TextureCache::getInstance()->addImage(textureFile_));
    return texture_.get();
}

}  // namespace engine
