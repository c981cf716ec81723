/*
 * Cuts UTF-8 text at code point boundaries; the last character is dropped by measuring the final
 * piece of that cut.
 */
#include "widgets/Utf8Text.h"

#include "base/Utf8.h"

namespace engine {

std::vector<std::string> splitCodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = decodeUtf8At(text, i).length;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string dropLastCodePoint(const std::string& text) {
    std::vector<std::string> chars = splitCodePoints(text);
    if (chars.empty()) return text;
    // "a名" ends in a three-byte piece, so 4 - 3 leaves "a".
    return text.substr(0, text.size() - chars.back().size());
}

}  // namespace engine
