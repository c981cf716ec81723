/*
 * Decodes one UTF-8 character per call: the lead byte gives the length, and an incomplete sequence
 * falls back to a single raw byte.
 */
#include "base/Utf8.h"

namespace engine {

Utf8Char decodeUtf8At(const std::string& text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 1 || length > text.size() - pos) return {pos, 1, lead};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) return {pos, 1, lead};
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 | 0x29 =
        // 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    return {pos, length, code};
}

}  // namespace engine
