#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "net/FrameReader.h"

// Small reading rules that several record families share.

// A decimal number sent as text ("1234.5"); anything unreadable or not
// finite is 0.
double parseDecimal(std::string_view text);

template <typename T>
int32_t countNonZero(const T* values, size_t count) {
    int32_t nonZero = 0;
    for (size_t i = 0; i < count; ++i) {
        if (values[i] != 0) ++nonZero;
    }
    return nonZero;
}

// A u8 count and that many values of the slot type (tag ids, task ids...):
// keeps the first N, reads and drops the rest, and returns how many were kept.
// The read is a template argument so that it is inlined like any other field.
template <auto read, typename T, size_t N, typename Reader>
uint8_t readCapped(Reader& reader, T (&slots)[N]) {
    uint8_t count = reader.u8();
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        T value = (reader.*read)();
        if (kept < N) slots[kept++] = value;
    }
    return kept;
}

// The skill and tag block that card-like records send in this order: three
// u16 skill ids (with the client count of the non-zero ones), three u8 skill
// levels, a u8 tag count and that many tag bytes (the first ones kept). A
// record with u8 skill slots keeps the low byte of each id.
template <typename Card>
void readSkillsAndTags(FrameReader& reader, Card& card) {
    for (auto& skill : card.skId) skill = static_cast<std::remove_reference_t<decltype(skill)>>(reader.u16());
    card.iSkNum = countNonZero(card.skId, std::size(card.skId));
    for (auto& level : card.sk) level = reader.u8();
    card.tag = readCapped<&FrameReader::u8>(reader, card.tagId);
}

// The element at a screen's index, or none outside the list.
template <typename T>
T* elementAt(std::vector<T>& items, int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

template <typename T>
const T* elementAt(const std::vector<T>& items, int index) {
    return elementAt(const_cast<std::vector<T>&>(items), index);
}

// Reads up to `count` list elements with `decodeOne`, each at least
// `minBytes` long on the wire. An element is started only while bytes are
// left, so a count larger than the frame holds yields the elements that are
// there (the last one possibly cut) and marks the frame cut, and nothing is
// allocated beyond what the rest of the frame could hold.
template <typename T, typename Decode>
void readList(FrameReader& reader, size_t count, size_t minBytes, std::vector<T>& out, Decode decodeOne) {
    out.clear();
    out.reserve(reader.fitting(count, minBytes));
    for (size_t i = 0; i < count && reader.remaining() > 0; ++i) {
        out.emplace_back();
        decodeOne(out.back());
    }
    if (out.size() < count) reader.markCut();
}
