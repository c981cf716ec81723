#pragma once

#include <string>

#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture.h"

namespace engine {

// How a picture mixes with what lies under it, as the two factors of the
// usual blend equation. Recorded only; nothing is drawn headless.
struct BlendMode {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendMode& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendMode& o) const { return !(*this == o); }
};
constexpr unsigned kBlendZero = 0;
constexpr unsigned kBlendOne = 1;
constexpr unsigned kBlendSrcAlpha = 0x0302;
constexpr unsigned kBlendOneMinusSrcAlpha = 0x0303;
constexpr unsigned kBlendDstAlpha = 0x0304;
constexpr unsigned kBlendOneMinusDstAlpha = 0x0305;
constexpr BlendMode kBlendModeAlphaPremultiplied = {kBlendOne, kBlendOneMinusSrcAlpha};
constexpr BlendMode kBlendModeAlphaNonPremultiplied = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
constexpr BlendMode kBlendModeAdditive = {kBlendSrcAlpha, kBlendOne};

// A picture: a rectangle of a texture. The content size is the rectangle's
// size (a sprite frame's untrimmed size), the anchor point is the centre.
//
// Factories yield nullptr when the picture is missing (a file that does not
// load, an unknown frame name, a null texture or frame), so screens can pick
// a fallback picture.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithFrameName(const std::string& frameName);

    Sprite();
    const char* describe() const override { return "Sprite"; }

    // Initialisers for subclasses' factories; false when the picture is missing.
    bool init() override;
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }
    bool initWithTexture(Texture* texture);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithFrame(SpriteFrame* frame);
    bool initWithFrameName(const std::string& frameName);

    // Keeps the texture rectangle; callers showing a whole new picture also
    // call setTextureRect with the texture's full rectangle.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // The trimmed picture's offset from the centre of the untrimmed one.
    const Vec2& getOffsetPosition() const { return offset_; }

    // Shows a sprite frame: its texture, rectangle and untrimmed size.
    virtual void setFrame(SpriteFrame* frame);
    // A new autoreleased frame of what is shown now.
    SpriteFrame* shownFrame();
    bool isShowingFrame(SpriteFrame* frame) const;
    // Shows frame `index` of an animation of the animation library; nothing
    // when the animation or frame does not exist.
    void showAnimationFrame(const std::string& animationName, int index);

    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    void setBlendMode(const BlendMode& blend) { blend_ = blend; }
    const BlendMode& blendMode() const { return blend_; }

private:
    Retained<Texture> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = kBlendModeAlphaPremultiplied;
};

}  // namespace engine
