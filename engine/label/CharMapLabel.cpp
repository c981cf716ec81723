/*
 * Sets up a label over a character-atlas texture and keeps its content size in step with the text,
 * since initWithString stores the cell size before it calls setString, which computes from it.
 */
#include "label/CharMapLabel.h"

#include "sprite/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return createInitialised<CharMapLabel>(
        [&](CharMapLabel* label) { return label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar); });
}

bool CharMapLabel::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0 || !Node::init()) return false;
    Texture* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (texture == nullptr) return false;
    texture_.reset(texture);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    text_.clear();
    setString(text);
    return true;
}

void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    // Five bytes with 12 x 20 cells give 60 x 20; an empty text gives 0 x 20.
    setContentSize(Size(float(text_.size()) * float(itemWidth_), float(itemHeight_)));
}

}  // namespace engine
