#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FrameReader;

// Small reading rules that several record families share.

// A decimal number sent as text ("1234.5"); anything unreadable is 0.
double parseDecimal(const std::string& text);

// A u8 count followed by that many u8 ids: keeps the first `slots`, reads and
// drops the rest, and returns how many were kept.
uint8_t readTagIds(FrameReader& reader, uint8_t* ids, size_t slots);

template <typename T>
int32_t countNonZero(const T* values, size_t count) {
    int32_t nonZero = 0;
    for (size_t i = 0; i < count; ++i) {
        if (values[i] != 0) ++nonZero;
    }
    return nonZero;
}

// A u8 count and that many values of the slot type: keeps the first N, reads
// and drops the rest, and returns how many were kept.
template <typename T, size_t N, typename Reader>
uint8_t readCapped(Reader& reader, T (&slots)[N], T (Reader::*read)()) {
    uint8_t count = reader.u8();
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        T value = (reader.*read)();
        if (kept < N) slots[kept++] = value;
    }
    return kept;
}
