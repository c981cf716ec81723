/*
 * Pairs a newly made texture with a child sprite that displays it, and tracks the passes made on
 * it. begin() and beginWithClear() differ only in what they hand to startPass, which marks drawing
 * as open until end().
 */
#include "widgets/RenderTexture.h"

#include "sprite/Texture2D.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createInitialised<RenderTexture>(
        [&](RenderTexture* target) { return target->initWithWidthAndHeight(width, height); });
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    // Sizes are checked before anything is created, so a refused size leaves no texture or child
    // behind.
    if (width <= 0 || height <= 0 || !Node::init()) return false;
    // The texture is the target's own; it is not shared through the cache.
    RefPtr<Texture2D> texture(Texture2D::create("render-texture", width, height, true,
                                                Texture2D::defaultAlphaPixelFormat()));
    if (!texture) return false;
    sprite_ = Sprite::createWithTexture(texture.get());
    if (sprite_ == nullptr) return false;
    // The picture is upside down in the texture; the sprite shows it upright.
    sprite_->setFlipY(true);
    addChild(sprite_);
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Half the size is the middle of the content box: a 200 by 100 target puts the sprite at (100,
    // 50).
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    return true;
}

void RenderTexture::startPass(bool clear, const Color4F& color) {
    drawing_ = true;
    ++passes_;
    // A clear happens only if it was asked for and clearsOnBegin() allows it; otherwise the
    // earlier clear colour stays recorded.
    lastCleared_ = clear && clearsOnBegin();
    if (lastCleared_) {
        ++clears_;
        clearColor_ = color;
    }
}

void RenderTexture::begin() { startPass(false, Color4F()); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) { startPass(true, Color4F(r, g, b, a)); }

void RenderTexture::end() { drawing_ = false; }

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

}  // namespace engine
