#pragma once

#include <string>

#include "base/RefPtr.h"
#include "label/LabelProtocol.h"
#include "node/Node.h"
#include "sprite/Texture2D.h"

namespace engine {

// A label drawn from a character-atlas picture: glyphs of itemWidth x
// itemHeight in a row-major grid, the first cell showing `startChar`.
// Every byte of the text is one glyph, so the content size is
// bytes x itemWidth by itemHeight. Yields nullptr when the atlas picture is
// missing or the cell size is not positive.
class LabelAtlas : public Node, public LabelProtocol {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);
    const char* getDescription() const override { return "LabelAtlas"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }

    Texture2D* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getMapStartChar() const { return startChar_; }

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace engine
