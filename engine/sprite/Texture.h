#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "base/Types.h"
#include "sprite/RgbaImage.h"

namespace engine {

// A picture known by its size. Headless nothing is uploaded or drawn; the
// texture keeps what screens and tests observe: the size, the file it came
// from and the pixel format the default setting asked for when it was made.
// A texture made from decoded pixels (pictures computed by code) also keeps
// those bytes, as it would hand them to the device.
class Texture : public RefCounted {
public:
    enum class PixelFormat { RGBA8888, RGBA4444, RGB565 };

    // A texture of the given pixel size under `key` (a full path for files).
    bool init(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha, PixelFormat format);
    static Texture* create(const std::string& key, int pixelsWide, int pixelsHigh, bool hasAlpha,
                             PixelFormat format);
    // A texture of these pixels (RGBA8888, straight alpha), whatever the
    // default format. It belongs to its holders alone: nothing puts it in
    // the texture cache, so two of one file stay two. nullptr for an empty
    // picture or one whose byte count does not match its size.
    bool initWithImage(const std::string& key, RgbaImage image);
    static Texture* createWithImage(const std::string& key, RgbaImage image);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // One pixel is one point (no content scale headless).
    Size getContentSize() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    const std::string& getKey() const { return key_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasAlpha() const { return hasAlpha_; }
    // The pixels of a texture made from an image (empty for the others).
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // Stands in for an image that is missing (TextureCache's placeholder mode).
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

    // The format given to textures created from now on; screens switch it to
    // a 16-bit format around the loads of large backdrops and back to
    // RGBA8888. Kept by the texture cache, so resetting the cache resets it.
    static void setDefaultPixelFormat(PixelFormat format);
    static PixelFormat defaultPixelFormat();

private:
    std::string key_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool hasAlpha_ = true;
    bool placeholder_ = false;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
