#pragma once

#include <string>

#include "base/RefCounted.h"
#include "base/Retained.h"
#include "base/Types.h"
#include "sprite/Texture.h"

namespace engine {

// A rectangle of a texture as a sprite shows it: the rectangle in the
// texture, whether the packer stored it turned 90 degrees, the offset of
// the trimmed picture from the centre of the original and the original's
// size. A frame made from an image name loads its texture on first use.
class SpriteFrame : public RefCounted {
public:
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool init(Texture* texture, const std::string& textureFile, const Rect& rect, bool rotated,
              const Vec2& offset, const Size& originalSize);

    const Rect& getRect() const { return rect_; }
    // One pixel is one point headless.
    const Rect& getRectInPixels() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The texture; loaded through the texture cache when the frame was made
    // from a name. nullptr when that image is missing.
    Texture* getTexture();
    const std::string& getTextureFileName() const { return textureFile_; }

private:
    Retained<Texture> texture_;
    std::string textureFile_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
