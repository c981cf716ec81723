/*
 * Sets up a texture with a sprite that shows it, then keeps the books on drawing passes. Both
 * begin calls go through startPass, which opens the pass and counts it, and end() closes it.
 * Nothing is rendered here; only flags, counters and the clear colour change.
 */
#include "widgets/OffscreenCanvas.h"

#include "sprite/Texture.h"

namespace engine {

OffscreenCanvas* OffscreenCanvas::create(int width, int height) {
    return createInitialised<OffscreenCanvas>(
        [&](OffscreenCanvas* target) { return target->initWithWidthAndHeight(width, height); });
}

bool OffscreenCanvas::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init()) return false;
    // The texture is the target's own; it is not shared through the cache.
    Retained<Texture> texture(Texture::create("render-texture", width, height, true,
                                                Texture::defaultPixelFormat()));
    if (!texture) return false;
    sprite_ = Sprite::createWithTexture(texture.get());
    if (sprite_ == nullptr) return false;
    // The picture is upside down in the texture; the sprite shows it upright.
    sprite_->setFlipY(true);
    addChild(sprite_);
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    return true;
}

void OffscreenCanvas::startPass(bool clear, const RgbaF& color) {
    drawing_ = true;
    ++passes_;
    // The background flag is read once, as the pass starts. A refused clear still counts as a
    // pass, but leaves the clear count and colour as they were.
    lastCleared_ = clear && clearsOnBegin();
    if (lastCleared_) {
        ++clears_;
        clearColor_ = color;
    }
}

void OffscreenCanvas::begin() { startPass(false, RgbaF()); }

void OffscreenCanvas::beginWithClear(float r, float g, float b, float a) { startPass(true, RgbaF(r, g, b, a)); }

void OffscreenCanvas::end() { drawing_ = false; }

void OffscreenCanvas::clear(float r, float g, float b, float a) {
    // A whole pass of its own, so isDrawing() is false afterwards.
    beginWithClear(r, g, b, a);
    end();
}

}  // namespace engine
