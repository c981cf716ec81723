#pragma once

#include <string>
#include <vector>

namespace engine {

// The label metric. Nothing is rasterised headless, yet screens chain their
// layouts on measured label widths, so a label's size comes from this rule,
// identical on every machine and independent of the font name:
//   - the text is read as UTF-8; a malformed byte counts as one narrow character;
//   - a code point >= U+0800 (CJK, full-width forms) is one font size wide,
//     every other character half a font size wide;
//   - "\n" ends a line; each line is one font size high (kLineHeightFactor);
//     an empty text has no line and measures 0 x 0;
//   - the width is that of the widest line.
// With a wrap width > 0 a line is broken before the character that would
// overflow it; when that character is inside a run of non-space ASCII the
// break moves back to the run's start if the line has room before it, so
// English words stay whole. A line always takes at least one character.
struct TextLayout {
    std::vector<std::string> lines;
    float width = 0;
    float height = 0;
};

constexpr float kNarrowCharFactor = 0.5f;
constexpr float kWideCharFactor = 1.0f;
constexpr float kLineHeightFactor = 1.0f;

TextLayout layoutText(const std::string& text, float fontSize, float wrapWidth = 0);

// Width of one line (no wrapping, "\n" counts as nothing).
float measureLineWidth(const std::string& text, float fontSize);

// Number of code points (malformed bytes count one each).
std::size_t countCodePoints(const std::string& text);

}  // namespace engine
