/*
 * Sets up a Texture2D from a key, size, alpha flag and format, and forwards the default-format
 * calls to TextureCache.
 */
#include "sprite/Texture2D.h"

#include "sprite/TextureCache.h"

namespace engine {

bool Texture2D::init(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format) {
    // A zero or negative side fails before any field changes.
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    key_ = key;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    hasAlpha_ = hasAlpha;
    format_ = format;
    return true;
}

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format) {
    return createAutoreleased<Texture2D>(key, pixelsWide, pixelsHigh, hasAlpha, format);
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    // The setting lives in the one shared cache, so a change holds for all its users until someone
    // sets it back.
    TextureCache::getInstance()->setDefaultPixelFormat(format);
}

Texture2D::PixelFormat Texture2D::defaultAlphaPixelFormat() {
    return TextureCache::getInstance()->getDefaultPixelFormat();
}

}  // namespace engine
