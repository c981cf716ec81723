/*
 * Shows a PNG whose colours have been put through a levels setting. The node itself draws nothing
 * here; its picture is a tagged child sprite. Creation and changeColor() both go through
 * getImage(), which decodes the file and recolours its pixels, and then showPicture(), which wraps
 * the texture in the child.
 */
#include "career/ChangeColorSprite.h"

#include <optional>
#include <utility>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "sprite/RgbaImage.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

ChangeColorSprite* ChangeColorSprite::create(const std::string& file, const engine::Rect& rect,
                                             const ChangeColorLvlItem& levels) {
    return engine::createInitialised<ChangeColorSprite>(
        [&](ChangeColorSprite* node) { return node->initWithFile(file, &rect, levels); });
}

ChangeColorSprite* ChangeColorSprite::create(const std::string& file, const ChangeColorLvlItem& levels) {
    return engine::createInitialised<ChangeColorSprite>(
        [&](ChangeColorSprite* node) { return node->initWithFile(file, nullptr, levels); });
}

ChangeColorSprite* ChangeColorSprite::create(const std::string& file) { return create(file, ChangeColorLvlItem()); }

// The file name is stored first because getImage() reads it from the member. A null rect means the
// whole picture.
bool ChangeColorSprite::initWithFile(const std::string& file, const engine::Rect* rect,
                                     const ChangeColorLvlItem& levels) {
    if (!Node::init()) return false;
    m_file = file;
    m_levels = levels;
    engine::Texture* texture = getImage(levels);
    if (texture == nullptr) return false;
    showPicture(texture, rect);
    return true;
}

// The new texture is made before the old picture is removed, so a failed decode leaves the old one
// on screen.
void ChangeColorSprite::changeColor(const ChangeColorLvlItem& levels) {
    m_levels = levels;
    engine::Texture* texture = getImage(levels);
    if (texture == nullptr) {
        engine::log("recolour: %s no longer decodes; the picture stays", m_file.c_str());
        return;
    }
    removeChildByTag(kTagPicture, true);
    showPicture(texture, nullptr);
}

// Starts from the file each time, so repeated changes do not build on each other.
engine::Texture* ChangeColorSprite::getImage(const ChangeColorLvlItem& levels) const {
    std::optional<engine::RgbaImage> image = engine::RgbaImage::fromPngFile(m_file);
    if (!image) return nullptr;
    // The bytes are straight alpha, so the colour bytes are the artwork's own
    // and the levels apply to them as they are. A pixel with alpha 0 keeps
    // all four bytes; alpha itself is never changed.
    const auto map = levels.table();
    std::vector<std::uint8_t>& px = image->pixels;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        // With an output black of 40, a colour byte of 0 becomes 40 in a visible pixel but stays 0
        // here.
        if (px[i + 3] == 0) continue;
        px[i] = map[px[i]];
        px[i + 1] = map[px[i + 1]];
        px[i + 2] = map[px[i + 2]];
    }
    const std::string key = engine::FileUtils::getInstance()->resolve(m_file);
    return engine::Texture::createWithImage(key, std::move(*image));
}

// The node takes the picture's size first, since the centring below reads it back. If no sprite
// can be made, the node stays without a child and getPicture() gives null.
void ChangeColorSprite::showPicture(engine::Texture* texture, const engine::Rect* rect) {
    engine::Sprite* picture = rect ? engine::Sprite::createWithTexture(texture, *rect)
                                   : engine::Sprite::createWithTexture(texture);
    if (picture == nullptr) return;
    setContentSize(picture->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(picture, 0, kTagPicture);
}

engine::Sprite* ChangeColorSprite::getPicture() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kTagPicture));
}
