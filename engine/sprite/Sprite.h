#pragma once

#include <string>

#include "base/RefPtr.h"
#include "node/Node.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture2D.h"

namespace engine {

// How a picture mixes with what lies under it, as the two factors of the
// usual blend equation. Recorded only; nothing is drawn headless.
struct BlendFunc {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};
constexpr unsigned kBlendZero = 0;
constexpr unsigned kBlendOne = 1;
constexpr unsigned kBlendSrcAlpha = 0x0302;
constexpr unsigned kBlendOneMinusSrcAlpha = 0x0303;
constexpr unsigned kBlendDstAlpha = 0x0304;
constexpr unsigned kBlendOneMinusDstAlpha = 0x0305;
constexpr BlendFunc kBlendFuncAlphaPremultiplied = {kBlendOne, kBlendOneMinusSrcAlpha};
constexpr BlendFunc kBlendFuncAlphaNonPremultiplied = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
constexpr BlendFunc kBlendFuncAdditive = {kBlendSrcAlpha, kBlendOne};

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
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    const char* getDescription() const override { return "Sprite"; }

    // Initialisers for subclasses' factories; false when the picture is missing.
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }
    bool initWithTexture(Texture2D* texture);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Keeps the texture rectangle; callers showing a whole new picture also
    // call setTextureRect with the texture's full rectangle.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // The trimmed picture's offset from the centre of the untrimmed one.
    const Point& getOffsetPosition() const { return offset_; }

    // Shows a sprite frame: its texture, rectangle and untrimmed size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // A new autoreleased frame of what is shown now.
    SpriteFrame* displayFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Shows frame `index` of an animation of the animation cache; nothing
    // when the animation or frame does not exist.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int index);

    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Point offset_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = kBlendFuncAlphaPremultiplied;
};

}  // namespace engine
