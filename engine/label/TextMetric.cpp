#include "label/TextMetric.h"

#include <algorithm>

namespace engine {

namespace {

struct Glyph {
    std::size_t offset;
    std::size_t length;
    char32_t code;
};

// Decodes one code point at `pos`; a malformed or truncated sequence yields
// a single byte so the walk always advances.
Glyph decodeAt(const std::string& s, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    std::size_t need = 0;
    char32_t code = 0;
    if (b0 < 0x80) return {pos, 1, b0};
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        code = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        code = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        code = b0 & 0x07;
    } else {
        return {pos, 1, b0};
    }
    if (pos + need >= s.size()) return {pos, 1, b0};
    for (std::size_t i = 1; i <= need; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return {pos, 1, b0};
        code = (code << 6) | (b & 0x3F);
    }
    return {pos, need + 1, code};
}

float glyphWidth(char32_t code, float fontSize) {
    return fontSize * (code >= 0x800 ? kWideCharFactor : kNarrowCharFactor);
}

bool isWordChar(char32_t code) { return code < 0x80 && code != ' ' && code != '\t'; }

}  // namespace

std::size_t countCodePoints(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) pos += decodeAt(text, pos).length;
    return n;
}

float measureLineWidth(const std::string& text, float fontSize) {
    float width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        Glyph g = decodeAt(text, pos);
        if (g.code != '\n') width += glyphWidth(g.code, fontSize);
        pos += g.length;
    }
    return width;
}

TextLayout layoutText(const std::string& text, float fontSize, float wrapWidth) {
    TextLayout layout;
    std::vector<Glyph> line;
    float lineWidth = 0;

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
        Glyph g = decodeAt(text, pos);
        pos += g.length;
        if (g.code == '\n') {
            emit(line.size(), false);
            continue;
        }
        float w = glyphWidth(g.code, fontSize);
        if (wrapWidth > 0 && !line.empty() && lineWidth + w > wrapWidth) {
            std::size_t cut = line.size();
            if (isWordChar(g.code) && isWordChar(line.back().code)) {
                std::size_t start = cut;
                while (start > 0 && isWordChar(line[start - 1].code)) --start;
                if (start > 0) cut = start;
            }
            emit(cut, true);
            if (g.code == ' ' && line.empty()) continue;
        }
        line.push_back(g);
        lineWidth += w;
    }
    if (!text.empty()) emit(line.size(), false);

    for (const std::string& l : layout.lines) layout.width = std::max(layout.width, measureLineWidth(l, fontSize));
    layout.height = float(layout.lines.size()) * fontSize * kLineHeightFactor;
    return layout;
}

}  // namespace engine
