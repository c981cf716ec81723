#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Value.h"

// Small reading and rounding rules the formula files of PlayerAttributeUtils
// share. Not for screens: they call PlayerAttributeUtils.
namespace formula {

// "{a,b,c}": drop the first and last character, split at the commas, read
// each piece as a leading integer.
inline std::vector<int> braceNumbers(const std::string& text) {
    std::vector<int> out;
    if (text.size() < 2) {
        return out;
    }
    std::string body = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (true) {
        size_t comma = body.find(',', start);
        std::string piece = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        out.push_back(engine::Value(piece).intValue());
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

inline int numberAt(const std::vector<int>& numbers, size_t index) {
    return index < numbers.size() ? numbers[index] : 0;
}

// Float to int toward zero, as the design's formulas do; values beyond the
// int range (only an absurd table gives them) are clamped instead of being
// undefined.
inline int truncToInt(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// Record and table values come from outside: the formulas work in 64 bits
// and hold an int result to the int range, so no input is undefined. Within
// the range nothing changes.
inline int saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// a x b, held to the 64-bit range (three int factors can leave it).
inline int64_t mul64(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return r;
}

// a + b for an int field.
inline int addTo(int a, int64_t b) {
    return saturate(static_cast<int64_t>(a) + b);
}

}  // namespace formula
