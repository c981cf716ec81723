#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The only way a decoder reads a received frame. Every read is checked
// against the frame's end, which is the smallest of the length in the head,
// the bytes actually received and the 12000-byte frame limit. A read that
// does not fit reads as 0 (numbers) or as an empty text, moves the position
// to the end and marks the frame as cut; nothing past the end is touched.
class FrameReader {
public:
    static constexpr size_t kFrameLimit = 12000;

    // Reads from byte 0 (the length head).
    FrameReader(const unsigned char* frame, size_t count);

    // A reader already past the 4-byte head, where every payload starts.
    static FrameReader payload(const unsigned char* frame, size_t count);
    // A reader over `count` bytes that are not a frame (no length head).
    static FrameReader overBytes(const unsigned char* bytes, size_t count);

    // Inline: a decoder reads most fields a byte or two at a time.
    uint8_t u8() {
        if (!take(1)) return 0;
        return m_frame[m_position++];
    }
    uint16_t u16() {
        if (!take(2)) return 0;
        const uint16_t value = static_cast<uint16_t>((m_frame[m_position] << 8) | m_frame[m_position + 1]);
        m_position += 2;
        return value;
    }
    uint32_t u32() {
        if (!take(4)) return 0;
        const unsigned char* p = m_frame + m_position;
        m_position += 4;
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // Texts with a length head of 1, 2 or 4 bytes. The length is checked
    // against the bytes left before anything is allocated.
    std::string text8();
    std::string text16();
    std::string text32();
    // A text whose length the caller has already read.
    std::string text(size_t length);
    // The same bytes without a copy, for a text that is parsed and dropped;
    // the view is valid while the frame is.
    std::string_view textView(size_t length);
    std::string_view textView8() { return textView(u8()); }

    // `count` bytes into `out`; bytes past the end are written as 0.
    void bytes(unsigned char* out, size_t count);
    void skip(size_t count) {
        if (take(count)) m_position += count;
    }

    // How many of `count` listed elements of at least `minBytes` bytes each
    // the rest of the frame could hold: the most a decoder may allocate.
    size_t fitting(size_t count, size_t minBytes) const;

    // Marks the frame cut without reading: a list announced more elements
    // than the frame holds.
    void markCut() {
        m_position = m_end;
        m_cut = true;
    }

    size_t position() const { return m_position; }
    size_t end() const { return m_end; }
    size_t remaining() const { return m_end - m_position; }
    bool cut() const { return m_cut; }

private:
    FrameReader(const unsigned char* bytes, size_t count, bool framed);

    // True when `count` bytes are left; otherwise stops at the end.
    bool take(size_t count) {
        if (count <= m_end - m_position) return true;
        m_position = m_end;
        m_cut = true;
        return false;
    }

    const unsigned char* m_frame;
    size_t m_end;
    size_t m_position = 0;
    bool m_cut = false;
};
