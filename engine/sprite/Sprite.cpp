/*
 * Creates sprites and keeps what they show: a texture, a rectangle in it, the trim offset and the
 * content size. The factories run an initialiser through createInitialised, and those that take a
 * picture all end in the three-argument initWithTexture, where a null texture becomes a failure.
 * Frames take one more step, setFrame, which also serves later picture changes and animation
 * frames.
 */
#include "sprite/Sprite.h"

#include "sprite/Animation.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

// Accepts null so that initWithFile can pass on a failed load unchecked; initWithTexture then
// refuses it.
Rect fullRect(Texture* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

}  // namespace

Sprite* Sprite::create() {
    return createInitialised<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, false); });
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithFrame(frame); });
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    return createInitialised<Sprite>([&](Sprite* s) { return s->initWithFrameName(frameName); });
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// Leaves flips, blend mode and offset as they are, unlike the initialisers that take a texture.
bool Sprite::init() {
    // An empty sprite: no texture yet, zero size (labels and code-built pictures).
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_.reset();
    setTextureRect(Rect(), false, Size());
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (texture == nullptr || !Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flipX_ = flipY_ = false;
    blend_ = kBlendModeAlphaPremultiplied;
    offset_ = Vec2();
    setTexture(texture);
    // The content size is the rectangle's for now. For a 10x10 trimmed piece of a 16x16 picture it
    // is 10x10 until setFrame makes it 16x16.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) { return initWithTexture(texture, fullRect(texture), false); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return initWithTexture(texture, fullRect(texture), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(file), rect, false);
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (frame == nullptr) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Needed after initWithTexture, which zeroed the offset and knows nothing of the untrimmed
    // size.
    setFrame(frame);
    return true;
}

bool Sprite::initWithFrameName(const std::string& frameName) {
    return initWithFrame(FrameCache::getInstance()->frameNamed(frameName));
}

void Sprite::setTexture(Texture* texture) { texture_.reset(texture); }

// Treats the rectangle as upright and untrimmed, but keeps the offset from an earlier frame.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

// Null leaves the current picture in place. A frame whose image is missing clears the texture, yet
// its rectangle, offset and size still apply.
void Sprite::setFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    Retained<SpriteFrame> keep(frame);  // the frame may be the last holder of its texture
    offset_ = frame->getOffset();
    Texture* texture = frame->getTexture();
    // setTexture is virtual, so overrides are not called when two frames share a texture.
    if (texture != texture_.get()) setTexture(texture);
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::shownFrame() {
    if (!texture_) return nullptr;
    // The current content size goes in as the original size, so passing the result to setFrame
    // restores this same view, including a size set by other means.
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, offset_, getContentSize());
}

bool Sprite::isShowingFrame(SpriteFrame* frame) const {
    if (frame == nullptr) return false;
    // Rotation, offset and original size are not compared, so a separate frame object over the
    // same area counts as shown. The rectangle goes first because getTexture may load an image.
    return frame->getRect() == rect_ && frame->getTexture() == texture_.get();
}

void Sprite::showAnimationFrame(const std::string& animationName, int index) {
    Animation* animation = AnimationLibrary::getInstance()->animationNamed(animationName);
    // The negative test comes before the cast to unsigned. With 4 frames, 0 to 3 are shown and 4
    // changes nothing.
    if (animation == nullptr || index < 0 || std::size_t(index) >= animation->getFrames().size()) return;
    setFrame(animation->getFrames()[std::size_t(index)].get());
}

}  // namespace engine
