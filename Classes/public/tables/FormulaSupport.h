#pragma once

#include <cstddef>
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

}  // namespace formula
