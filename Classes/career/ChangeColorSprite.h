#pragma once

#include <string>

#include "base/Types.h"
#include "career/ChangeColorLvlItem.h"
#include "node/Node.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

// One picture shown after a levels adjustment of every pixel: the career
// player's artwork is drawn in one neutral skin colour and shown in the
// other skin tones this way.
//
// Every instance decodes its own file and makes its own texture, which no
// texture cache holds: two nodes of one file never share pixels, and the
// texture goes with the picture that shows it. The node keeps the file and
// the levels, so changeColor can compute the picture again.
class ChangeColorSprite : public engine::Node {
public:
    // The child that shows the recoloured picture.
    static constexpr int kTagPicture = 1000;

    // The rectangle cut out of the recoloured image; nullptr when the file
    // does not decode.
    static ChangeColorSprite* create(const std::string& file, const engine::Rect& rect,
                                     const ChangeColorLvlItem& levels);
    // The whole recoloured image.
    static ChangeColorSprite* create(const std::string& file, const ChangeColorLvlItem& levels);
    // The whole image under identity levels.
    static ChangeColorSprite* create(const std::string& file);

    bool initWithFile(const std::string& file, const engine::Rect* rect, const ChangeColorLvlItem& levels);
    const char* describe() const override { return "ChangeColorSprite"; }

    // Shows the whole image under new levels, also when the node was made
    // with a rectangle; the content size follows the new picture. When the
    // file no longer decodes the picture shown stays.
    void changeColor(const ChangeColorLvlItem& levels);
    // The node's file decoded and recoloured with these levels, as a new
    // autoreleased texture of its own; nullptr when the file does not decode.
    engine::Texture* getImage(const ChangeColorLvlItem& levels) const;

    const std::string& getFileName() const { return m_file; }
    const ChangeColorLvlItem& getLevels() const { return m_levels; }
    engine::Sprite* getPicture() const;

private:
    void showPicture(engine::Texture* texture, const engine::Rect* rect);

    std::string m_file;
    ChangeColorLvlItem m_levels;
};
