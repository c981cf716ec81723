/*
 * Decodes UTF-8 text and answers questions about its characters. One walker turns the bytes into
 * code points and hands each to a callback; the public checks differ in what their callback counts
 * or compares. The walk stops at the first malformed byte, so a count or flag gathered up to then
 * means nothing unless the walker returned true.
 */
#include "TextCheck.h"

#include <functional>

namespace textcheck {

namespace {

// Walks the code points of `text`; false at the first byte that is not
// well-formed UTF-8.
bool eachCodePoint(const std::string& text, const std::function<void(unsigned long)>& visit) {
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned long point = 0;
        unsigned long least = 0;
        if (lead < 0x80) {
            visit(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, point = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, point = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, point = lead & 0x07, least = 0x10000;
        } else {
            return false;  // a continuation byte first, or a lead no character has
        }
        // Makes sure the continuation bytes exist before they are read, so a character cut off at
        // the end is malformed.
        if (size - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3F);
        }
        // Bytes E0 80 80 decode to 0, below the 0x800 a three-byte form must reach, and are
        // refused as overlong.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        visit(point);
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool utf8Characters(const std::string& text, size_t& count) {
    count = 0;
    return eachCodePoint(text, [&count](unsigned long) { ++count; });
}

int gb2312Bytes(const std::string& text) {
    int bytes = 0;
    // A letter followed by one Chinese character counts 1 + 2 = 3.
    if (!eachCodePoint(text, [&bytes](unsigned long point) { bytes += point < 0x80 ? 1 : 2; })) return -1;
    return bytes;
}

bool lettersDigitsOrHan(const std::string& text) {
    bool ok = true;
    const bool wellFormed = eachCodePoint(text, [&ok](unsigned long p) {
        const bool latin = (p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z') || (p >= '0' && p <= '9');
        ok = ok && (latin || (p >= 0x4E00 && p <= 0x9FA5));
    });
    return wellFormed && ok;
}

}  // namespace textcheck
