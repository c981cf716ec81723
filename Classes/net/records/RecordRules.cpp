#include "net/records/RecordRules.h"

#include <charconv>
#include <cmath>

#include "net/FrameReader.h"

double parseDecimal(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '+')) ++start;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // "inf" and "nan" are no experience values.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}
