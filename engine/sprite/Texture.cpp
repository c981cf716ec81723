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

void Texture::setDefaultPixelFormat(PixelFormat format) {
    TextureCache::getInstance()->setDefaultPixelFormat(format);
}

Texture::PixelFormat Texture::defaultPixelFormat() {
    return TextureCache::getInstance()->getDefaultPixelFormat();
}

}  // namespace engine
