#include "sprite/Texture.h"

#include "sprite/TextureCache.h"

namespace engine {

bool Texture::init(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    key_ = key;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    hasAlpha_ = hasAlpha;
    format_ = format;
    return true;
}

Texture* Texture::create(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format) {
    return createAutoreleased<Texture>(key, pixelsWide, pixelsHigh, hasAlpha, format);
}

void Texture::setDefaultAlphaPixelFormat(PixelFormat format) {
    TextureCache::getInstance()->setDefaultPixelFormat(format);
}

Texture::PixelFormat Texture::defaultAlphaPixelFormat() {
    return TextureCache::getInstance()->getDefaultPixelFormat();
}

}  // namespace engine
