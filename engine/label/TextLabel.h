#pragma once

#include <string>
#include <vector>

#include "label/TextHolder.h"
#include "label/TextMetric.h"
#include "sprite/Sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A text label in a named font. Nothing is rasterised headless: the content
// size comes from the label metric of label/TextMetric.h (full-width
// characters one font size wide, others half; one font size per line). With
// dimensions the label is that box: a width > 0 wraps the text on the
// metric, a height of 0 takes the wrapped text's height. The alignments are
// recorded for the host's drawing. The colour is the node's colour.
class TextLabel : public Sprite, public TextHolder {
public:
    static TextLabel* create();
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Center,
                        TextVAlignment vAlignment = TextVAlignment::Top);
    const char* describe() const override { return "TextLabel"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFontName(const std::string& fontName) { fontName_ = fontName; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The text as laid out in lines (what the host draws).
    const std::vector<std::string>& getLines() const { return lines_; }

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Center;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
};

}  // namespace engine
