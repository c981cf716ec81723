/*
 * Keeps a text with its font settings and box, and splits it into lines again when a value that
 * affects the size changes. The create overloads fill in defaults and end in initWithString, which
 * stores the values and calls relayout. The setters here skip that work when the new value equals
 * the old one.
 */
#include "label/LabelTTF.h"


namespace engine {

LabelTTF* LabelTTF::create() { return create(std::string(), "Arial", 12); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createInitialised<LabelTTF>([&](LabelTTF* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool LabelTTF::init() { return initWithString(std::string(), "Arial", 12); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // A negative font size is refused before Sprite::init runs; zero is accepted.
    if (fontSize < 0 || !Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize < 0 || fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

// Only a positive width wraps the text. Each positive dimension then replaces the measured one, so
// a box of 100 x 0 is 100 wide and as high as the layout. A fixed height drops no lines: lines_
// keeps them all.
void LabelTTF::relayout() {
    const float wrap = dimensions_.width > 0 ? dimensions_.width : 0;
    TextLayout layout = layoutText(text_, fontSize_, wrap);
    lines_ = std::move(layout.lines);
    Size size(layout.width, layout.height);
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setTextureRect(Rect(Point(), size));
}

}  // namespace engine
