/*
 * Stores what a text label shows and derives its lines and sprite size from the metric in
 * TextMetric. All creation paths meet in initWithString, which fills every field before the first
 * relayout. Later changes of text, size or box go through setters that run relayout again, so
 * getLines and the content stay in step.
 */
#include "label/TextLabel.h"


namespace engine {

TextLabel* TextLabel::create() { return create(std::string(), "Arial", 12); }

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createInitialised<TextLabel>([&](TextLabel* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

// With an empty text the layout has no lines and measures 0 x 0.
bool TextLabel::init() { return initWithString(std::string(), "Arial", 12); }

bool TextLabel::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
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

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void TextLabel::setFontSize(float fontSize) {
    // A negative size is ignored and the old one stays in force.
    if (fontSize < 0 || fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void TextLabel::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

// The box overrides the measured size one axis at a time. Three wrapped lines at font size 20 in a
// box of 100 x 0 give 100 x 60; a box of 100 x 40 gives 100 x 40, while lines_ still holds all
// three.
void TextLabel::relayout() {
    const float wrap = dimensions_.width > 0 ? dimensions_.width : 0;
    TextLayout layout = layoutText(text_, fontSize_, wrap);
    lines_ = std::move(layout.lines);
    Size size(layout.width, layout.height);
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setTextureRect(Rect(Vec2(), size));
}

}  // namespace engine
