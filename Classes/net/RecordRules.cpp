/*
 * Reads decimal text and capped id lists without failing on unusable text or surplus ids.
 */
#include "net/RecordRules.h"

#include <charconv>

#include "net/FrameReader.h"

double parseDecimal(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '+')) ++start;
    double value = 0;
    // from_chars accepts neither a leading blank nor a plus, hence the skip above. It stops at the
    // first character that does not fit, so "12.5x" gives 12.5.
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc()) return 0;
    return value;
}

uint8_t readTagIds(FrameReader& reader, uint8_t* ids, size_t slots) {
    uint8_t count = reader.u8();
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t id = reader.u8();
        if (kept < slots) ids[kept++] = id;
    }
    return kept;
}
