/*
 * Fills in textures, either from a bare size or from decoded pixels, with both ways passing
 * through init. The default pixel format is not kept here: its two static calls go to
 * TextureCache.
 */
#include "sprite/Texture.h"

#include "sprite/TextureCache.h"

#include <utility>

namespace engine {

bool Texture::init(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format) {
    // Refused before any field is written.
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

bool Texture::initWithImage(const std::string& key, RgbaImage image) {
    // The sides are tested before the casts, which would turn a negative into a huge number. A 2x3
    // picture must have exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return false;
    if (!init(key, image.width, image.height, true, PixelFormat::RGBA8888)) return false;
    // Taken only once init has succeeded, so a refused texture holds no pixels.
    pixels_ = std::move(image.pixels);
    return true;
}

Texture* Texture::createWithImage(const std::string& key, RgbaImage image) {
    return createInitialised<Texture>([&](Texture* t) { return t->initWithImage(key, std::move(image)); });
}

void Texture::setDefaultPixelFormat(PixelFormat format) {
    TextureCache::getInstance()->setDefaultPixelFormat(format);
}

Texture::PixelFormat Texture::defaultPixelFormat() {
    return TextureCache::getInstance()->getDefaultPixelFormat();
}

}  // namespace engine
