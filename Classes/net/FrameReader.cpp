/*
 * Fixes the end of the readable bytes at construction, then serves texts and byte runs against it.
 * Each read goes through take, which either confirms the bytes or stops the reader at the end.
 */
#include "net/FrameReader.h"

#include <algorithm>
#include <cstring>

FrameReader::FrameReader(const unsigned char* frame, size_t count) : FrameReader(frame, count, true) {}

FrameReader::FrameReader(const unsigned char* bytes, size_t count, bool framed)
    : m_frame(bytes), m_end(bytes == nullptr ? 0 : std::min(count, kFrameLimit)) {
    // The head can only shorten the frame: a head of 32 with 50 bytes loaded ends at 32, but with
    // 20 loaded the end stays 20.
    if (framed && m_end >= 2) {
        size_t head = (static_cast<size_t>(m_frame[0]) << 8) | m_frame[1];
        m_end = std::min(m_end, head);
    }
}

FrameReader FrameReader::payload(const unsigned char* frame, size_t count) {
    FrameReader reader(frame, count);
    reader.skip(4);
    return reader;
}

FrameReader FrameReader::overBytes(const unsigned char* bytes, size_t count) {
    return FrameReader(bytes, count, false);
}

std::string FrameReader::text(size_t length) {
    if (!take(length)) return std::string();
    std::string value(reinterpret_cast<const char*>(m_frame + m_position), length);
    m_position += length;
    return value;
}

std::string_view FrameReader::textView(size_t length) {
    if (!take(length)) return std::string_view();
    std::string_view value(reinterpret_cast<const char*>(m_frame + m_position), length);
    m_position += length;
    return value;
}

std::string FrameReader::text8() {
    // If the length itself is cut, u8 returns 0 and the text is empty.
    return text(u8());
}

std::string FrameReader::text16() {
    return text(u16());
}

std::string FrameReader::text32() {
    return text(u32());
}

void FrameReader::bytes(unsigned char* out, size_t count) {
    size_t present = std::min(count, remaining());
    if (present > 0) std::memcpy(out, m_frame + m_position, present);
    if (present < count) std::memset(out + present, 0, count - present);
    // Comes after the copy, because on a short frame take moves the position to the end.
    if (take(count)) m_position += count;
}

size_t FrameReader::fitting(size_t count, size_t minBytes) const {
    // An element cut by the end still counts: it decodes with zeros.
    if (minBytes == 0) return count;
    // Rounds up: with 10 bytes left and a minimum of 4, (10 + 3) / 4 allows 3 elements.
    return std::min(count, (remaining() + minBytes - 1) / minBytes);
}
