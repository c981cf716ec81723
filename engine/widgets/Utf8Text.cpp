#include "widgets/Utf8Text.h"

namespace engine {

namespace {

// Length of the character starting at text[i]: its lead byte's count when
// the continuation bytes are all there, else 1.
std::size_t charLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        n = 2;
    }
    if (i + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace

std::vector<std::string> splitCodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string dropLastCodePoint(const std::string& text) {
    std::vector<std::string> chars = splitCodePoints(text);
    if (chars.empty()) return text;
    return text.substr(0, text.size() - chars.back().size());
}

}  // namespace engine
