#pragma once

#include <string>

#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "sprite/Texture.h"

namespace engine {

// A picture cut into nine parts by its cap insets, so it stretches to any
// size while its corners keep theirs. Headless it keeps the picture, the
// insets and the preferred size (which is its content size). Cap insets of
// zero size mean the middle third of the picture. A sprite with no picture
// (create()) is an empty background that still has a size.
class NineSliceSprite : public Node {
public:
    static NineSliceSprite* create();
    // nullptr when the picture is missing, as for sprites.
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static NineSliceSprite* create(const Rect& capInsets, const std::string& file);
    static NineSliceSprite* createWithFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithFrameName(const std::string& name, const Rect& capInsets = Rect());

    NineSliceSprite();
    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets);
    const char* describe() const override { return "NineSliceSprite"; }

    Texture* getTexture() const { return texture_.get(); }
    // The picture's rectangle in its texture (its original size).
    const Rect& getTextureRect() const { return rect_; }
    const Size& getOriginalSize() const { return rect_.size; }

    // The insets as given; getEffectiveCapInsets resolves the zero default.
    const Rect& getCapInsets() const { return capInsets_; }
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    Rect getEffectiveCapInsets() const;

    const Size& getPreferredSize() const { return getContentSize(); }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void setBlendMode(const BlendMode& blend) { blend_ = blend; }
    const BlendMode& blendMode() const { return blend_; }

private:
    Retained<Texture> texture_;
    Rect rect_;
    Rect capInsets_;
    BlendMode blend_ = kBlendModeAlphaPremultiplied;
};

}  // namespace engine
