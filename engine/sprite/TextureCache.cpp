/*
 * Keeps one retained texture per key so that repeated loads of a file share it. addImage resolves
 * the name, looks in the map, and otherwise makes a texture from the size in the file's header,
 * without decoding pixels. The lookups, removals and purges all work on that same map.
 */
#include "sprite/TextureCache.h"

#include <memory>
#include <vector>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "sprite/ImageHeader.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the order of static initialisation. It returns a
// reference so that destroyInstance can empty the slot.
std::unique_ptr<TextureCache>& instanceSlot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<TextureCache>();
    return slot.get();
}

// Pointers from getInstance are dead after this; the next call builds a new cache.
void TextureCache::destroyInstance() { instanceSlot().reset(); }

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::getInstance()->resolve(file);
}

Texture* TextureCache::store(const std::string& key, Texture* texture) {
    // An existing entry lets go of its former texture here.
    textures_[key].reset(texture);
    return texture;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string key = keyFor(file);
    auto it = textures_.find(key);
    // A hit keeps the format it was made with, even if the default has changed since. It also
    // comes before the file test, so a texture stored under this key needs no file.
    if (it != textures_.end()) return it->second.get();

    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(key)) {
        if (!missingNotice_.empty()) {
            log("%s", missingNotice_.c_str());
            // Cleared so that only the first missing file logs it.
            missingNotice_.clear();
        }
        // Nothing is stored, so a file that turns up later is found. A placeholder is stored, and
        // keeps being returned until removed.
        if (!placeholderForMissing_) return nullptr;
        Texture* placeholder = Texture::create(key, kPlaceholderSide, kPlaceholderSide, true, defaultFormat_);
        placeholder->setPlaceholder(true);
        return store(key, placeholder);
    }

    // Must come before the header is read, which knows only PNG and JPEG. The size is a fixed one,
    // not the file's.
    if (endsWith(key, ".pvr.ccz")) {
        return store(key, Texture::create(key, kCompressedTextureSide, kCompressedTextureSide, true, defaultFormat_));
    }

    FileUtils::Bytes bytes = files->getFileData(key);
    auto header = readImageHeader(bytes.data(), bytes.size());
    if (!header) {
        log("texture: %s is not a readable PNG or JPEG picture", file.c_str());
        return nullptr;
    }
    return store(key, Texture::create(key, header->width, header->height, header->hasAlpha, defaultFormat_));
}

// The key is stored as given, so addImage finds the texture only if its file name resolves to
// exactly this key.
void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (texture == nullptr || key.empty()) return;
    store(key, texture);
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // Tried second, so callers may pass either the stored key or a name that resolves to it.
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

// Walks the whole map because a texture may be stored under several keys. The pointer is only
// compared, since an erase may end the texture.
void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::purgeUnused() {
    // Released outside the walk: a texture's end must not see the map half-edited.
    std::vector<Retained<Texture>> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own hold; any other holder makes it higher and keeps the
        // entry.
        if (it->second->getReferenceCount() == 1) {
            // Moved out first, so the erase drops an empty holder and the texture lives until the
            // walk is over.
            unused.push_back(std::move(it->second));
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Retained<Texture>> all;
    // Empties the map before the textures are released at the end of the function, so code run by
    // their end sees an empty cache.
    all.swap(textures_);
}

void TextureCache::setCompressedTextureKey(int index, std::uint32_t value) {
    if (index >= 0 && index < 4) compressedKey_[index] = value;
}

void TextureCache::setCompressedTextureKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3) {
    compressedKey_[0] = k0;
    compressedKey_[1] = k1;
    compressedKey_[2] = k2;
    compressedKey_[3] = k3;
}

std::uint32_t TextureCache::getCompressedTextureKey(int index) const {
    // An index outside 0 to 3 reads as 0, where the indexed setter ignores it.
    return index >= 0 && index < 4 ? compressedKey_[index] : 0;
}

}  // namespace engine
