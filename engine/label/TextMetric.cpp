/*
 * Breaks UTF-8 text into lines and measures them with fixed width factors instead of font data.
 * layoutText decodes one character at a time into a pending line, cuts that line at a newline or
 * before an overflow, and measures the finished lines at the end. The loops advance by the decoded
 * length, so they rely on decodeUtf8At reporting at least one byte.
 */
#include "label/TextMetric.h"

#include <algorithm>

#include "base/Utf8.h"

namespace engine {

namespace {

using Glyph = Utf8Char;

float glyphWidth(char32_t code, float fontSize) {
    return fontSize * (code >= 0x800 ? kWideCharFactor : kNarrowCharFactor);
}

bool isWordChar(char32_t code) { return code < 0x80 && code != ' ' && code != '\t'; }

}  // namespace

std::size_t countCodePoints(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) pos += decodeUtf8At(text, pos).length;
    return n;
}

float measureLineWidth(const std::string& text, float fontSize) {
    float width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        Glyph g = decodeUtf8At(text, pos);
        if (g.code != '\n') width += glyphWidth(g.code, fontSize);
        pos += g.length;
    }
    return width;
}

TextLayout layoutText(const std::string& text, float fontSize, float wrapWidth) {
    TextLayout layout;
    std::vector<Glyph> line;
    float lineWidth = 0;

    // Outputs the first `count` glyphs as a line and keeps the others pending for the next one.
    // Lines ended by "\n" or by the end of the text keep their trailing spaces.
    auto emit = [&](std::size_t count, bool wrapped) {
        // Spaces at a wrap point belong to neither line.
        std::size_t end = count;
        while (wrapped && end > 0 && line[end - 1].code == ' ') --end;
        std::string out;
        for (std::size_t i = 0; i < end; ++i) out.append(text, line[i].offset, line[i].length);
        std::size_t rest = count;
        while (wrapped && rest < line.size() && line[rest].code == ' ') ++rest;
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(rest));
        layout.lines.push_back(out);
        lineWidth = 0;
        for (const Glyph& g : line) lineWidth += glyphWidth(g.code, fontSize);
    };

    for (std::size_t pos = 0; pos < text.size();) {
        Glyph g = decodeUtf8At(text, pos);
        pos += g.length;
        if (g.code == '\n') {
            emit(line.size(), false);
            continue;
        }
        float w = glyphWidth(g.code, fontSize);
        if (wrapWidth > 0 && !line.empty() && lineWidth + w > wrapWidth) {
            // Font size 10, wrap width 20, text "ab cd": "ab c" is 20 wide and "d" would make 25.
            // The cut moves back to 3, "ab" is output without its space, and "c" stays pending for
            // "d".
            std::size_t cut = line.size();
            if (isWordChar(g.code) && isWordChar(line.back().code)) {
                std::size_t start = cut;
                while (start > 0 && isWordChar(line[start - 1].code)) --start;
                // A start of 0 means the word fills the whole line, so it is split at the line's
                // end.
                if (start > 0) cut = start;
            }
            emit(cut, true);
            if (g.code == ' ' && line.empty()) continue;
        }
        line.push_back(g);
        lineWidth += w;
    }
    // "a\n" therefore gives two lines, the second one empty.
    if (!text.empty()) emit(line.size(), false);

    for (const std::string& l : layout.lines) layout.width = std::max(layout.width, measureLineWidth(l, fontSize));
    layout.height = float(layout.lines.size()) * fontSize * kLineHeightFactor;
    return layout;
}

}  // namespace engine
