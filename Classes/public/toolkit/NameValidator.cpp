/*
 * Judges names by decoding UTF-8 into code points and testing each one against fixed ranges. The
 * character rules go through decode, so malformed text fails before any character is looked at.
 * gb2312Length validates the same way and then measures a converted copy. isTeamName joins that
 * byte length with the character test, while randomTeamName joins table entries without applying
 * either rule.
 */
#include "public/toolkit/NameValidator.h"

#include "platform/Value.h"
#include "platform/Random.h"

#include <cstddef>
#include <vector>

#include "public/toolkit/GameUtil.h"

namespace {

// Decodes the whole text; false on the first malformed sequence.
bool decode(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        // The smallest code point that needs this many bytes. A lower result is an overlong form:
        // C0 80 decodes to 0, below 0x80, and is refused.
        char32_t least = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Must come before text[i + k] is read: with two bytes left and extra = 2, the third byte
        // would lie past the end.
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        out.push_back(code);
        i += extra + 1;
    }
    return true;
}

bool isLatinOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool NameValidator::isValidUtf8(const std::string& text) {
    std::vector<char32_t> codes;
    return decode(text, codes);
}

bool NameValidator::isAccountName(const std::string& text) {
    std::vector<char32_t> codes;
    if (!decode(text, codes) || codes.size() < 3 || codes.size() > 20) return false;
    for (char32_t c : codes) {
        if (!isLatinOrDigit(c) && c != '_' && c != '@' && c != '.') return false;
    }
    return true;
}

bool NameValidator::isLatinOrHan(const std::string& text) {
    std::vector<char32_t> codes;
    if (!decode(text, codes)) return false;
    for (char32_t c : codes) {
        if (!isLatinOrDigit(c) && !(c >= 0x4E00 && c <= 0x9FA5)) return false;
    }
    return true;
}

int NameValidator::gb2312Length(const std::string& text) {
    if (!isValidUtf8(text)) return -1;
    std::string converted = text;
    // The copy is converted in place from UTF-8 to GB2312, whatever the function's name says; a
    // Han character then counts 2 and a Latin letter 1.
    if (GameUtil::GBKToUTF8(converted, "utf-8", "gb2312") != 0) return -1;
    return static_cast<int>(converted.size());
}

bool NameValidator::isTeamName(const std::string& text) {
    constexpr int kShortest = 4;
    constexpr int kLongest = 16;
    int length = gb2312Length(text);
    // Han characters take three bytes each in UTF-8, so five that GB2312 lacks count 15 and pass,
    // while six count 18 and fail. Malformed text gets a length here too, but isLatinOrHan refuses
    // it.
    if (length < 0) length = int(text.size());
    return length >= kShortest && length <= kLongest && isLatinOrHan(text);
}

std::string NameValidator::randomTeamName(const engine::Value& table) {
    std::string name;
    for (const char* key : {"1", "2"}) {
        const engine::Value& part = table.objectForKey(key);
        if (!part.isArray() || part.count() == 0) continue;
        // Empty arrays were skipped above, so the upper bound, count - 1, is never negative.
        name += part.objectAtIndex(size_t(engine::Random::nextInt(0, int(part.count()) - 1))).stringValue();
    }
    return name;
}
