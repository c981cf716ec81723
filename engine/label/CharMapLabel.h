#pragma once

#include <string>

#include "base/Retained.h"
#include "label/TextHolder.h"
#include "node/Node.h"
#include "sprite/Texture.h"

namespace engine {

// A label drawn from a character-atlas picture: glyphs of itemWidth x
// itemHeight in a row-major grid, the first cell showing `startChar`.
// Every byte of the text is one glyph, so the content size is
// bytes x itemWidth by itemHeight. Yields nullptr when the atlas picture is
// missing or the cell size is not positive.
class CharMapLabel : public Node, public TextHolder {
public:
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);
    const char* describe() const override { return "CharMapLabel"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }

    Texture* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getMapStartChar() const { return startChar_; }

private:
    std::string text_;
    Retained<Texture> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace engine
