#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "base/Retained.h"
#include "sprite/Texture.h"

namespace engine {

// The process's textures by key (the image's full path).
//
// addImage resolves the name through FileUtils and reads the picture's size
// from its PNG or JPEG header. Compressed ".pvr.ccz" pictures are taken by
// name: their key is recorded with the nominal size kCompressedTextureSide
// square. A missing or unreadable image yields nullptr, and screens choose
// their fallback pictures by that; in placeholder mode (the desktop host's
// choice, off by default) a missing image yields a small placeholder
// texture instead, so screens can be looked at without the art.
//
// The cache holds one reference to each texture; purgeUnused drops
// those nobody else holds.
class TextureCache {
public:
    static constexpr int kCompressedTextureSide = 256;
    static constexpr int kPlaceholderSide = 32;

    static TextureCache* getInstance();
    // Drops every texture and restores the defaults (tests start clean with it).
    static void destroyInstance();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of the image, loading it on first use. The cache
    // owns the result; callers retain it to keep it beyond a purge.
    Texture* addImage(const std::string& file);
    // Registers a texture made by code (recoloured pictures) under a key.
    void addTexture(const std::string& key, Texture* texture);
    // A loaded texture by key or by image name; nothing is loaded.
    Texture* textureForKey(const std::string& key) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void purgeUnused();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    // The graphics context came back: headless there is nothing to upload.
    void reloadAllTextures() {}

    void setDefaultPixelFormat(Texture::PixelFormat format) { defaultFormat_ = format; }
    Texture::PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }

    void setPlaceholderForMissingImages(bool enabled) { placeholderForMissing_ = enabled; }
    bool isPlaceholderForMissingImages() const { return placeholderForMissing_; }
    // A line logged once, at the first image that is not found (empty: none),
    // so whoever runs without the art learns why pictures are missing.
    void setMissingImageNotice(std::string line) { missingNotice_ = std::move(line); }

    // The compressed-texture key, in four 32-bit parts (index 0-3). Recorded
    // for the loader; headless no compressed picture is decoded.
    void setCompressedTextureKey(int index, std::uint32_t value);
    void setCompressedTextureKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3);
    std::uint32_t getCompressedTextureKey(int index) const;

private:
    std::string keyFor(const std::string& file) const;
    Texture* store(const std::string& key, Texture* texture);

    std::map<std::string, Retained<Texture>> textures_;
    Texture::PixelFormat defaultFormat_ = Texture::PixelFormat::RGBA8888;
    bool placeholderForMissing_ = false;
    std::string missingNotice_;
    std::uint32_t compressedKey_[4] = {0, 0, 0, 0};
};

}  // namespace engine
