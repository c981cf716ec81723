#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // Texts with a length head of 1, 2 or 4 bytes. The length is checked
    // against the bytes left before anything is allocated.
    std::string text8();
    std::string text16();
    std::string text32();
    // A text whose length the caller has already read.
    std::string text(size_t length);

    // `count` bytes into `out`; bytes past the end are written as 0.
    void bytes(unsigned char* out, size_t count);
    void skip(size_t count);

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
    bool take(size_t count);

    const unsigned char* m_frame;
    size_t m_end;
    size_t m_position = 0;
    bool m_cut = false;
};
