#include "net/records/RecordRules.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "net/FrameReader.h"

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The form the server sends: digits with at most one point, no exponent, at
// most 15 digits. Those digits are an exact double and so is the power of ten,
// and one division rounds exactly as the general parser does. Anything else
// (an exponent, more digits, no digits at all) is left to the general parser.
bool parseShortDecimal(const char* begin, const char* end, double& value) {
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    for (; p != end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            if (point) ++fraction;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || (p != end && (*p == 'e' || *p == 'E'))) return false;
    value = static_cast<double>(digits) / kExactPowersOfTen[fraction];
    if (negative) value = -value;
    return true;
}

}  // namespace

double parseDecimal(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '+')) ++start;
    const char* begin = text.data() + start;
    const char* end = text.data() + text.size();
    double value = 0;
    if (parseShortDecimal(begin, end, value)) return value;
    auto result = std::from_chars(begin, end, value);
    // "inf" and "nan" are no experience values.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}
