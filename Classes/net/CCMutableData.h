#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/FrameReader.h"

// One message's bytes: a request being written or a received frame being read.
// Numbers are big-endian on the wire. A buffer is used for writing or for
// reading, never both. A loaded frame is read through FrameReader, so its end
// is the one every decoder sees; writes never pass the 12000 frame bytes.
class CCMutableData {
public:
    static constexpr int kFrameBytes = 12000;
    static constexpr int kMaxStrings = 1000;

    CCMutableData();
    ~CCMutableData();
    CCMutableData(const CCMutableData&) = delete;
    CCMutableData& operator=(const CCMutableData&) = delete;

    // For Lua screens; the caller owns the result.
    static CCMutableData* createWithLua();

    // Writing a request. A write that would not fit is refused whole.
    void addBytes(unsigned int value, int width);
    void addString(const void* bytes, int count);
    // Appends exactly `count` bytes: the text, cut or padded with zero bytes
    // (fixed-size fields such as the 32-byte session key). Refused whole when
    // it does not fit.
    void addFixedString(const std::string& text, int count);
    void addHeadLength(unsigned int value, int width = 2);
    int getLength() const;
    unsigned char* getBuffer();
    const unsigned char* getBuffer() const;

    // Loads a received frame (at most kFrameBytes are kept) and rewinds the
    // read position to byte 0. Reads stop at min(head length, bytes loaded);
    // the buffer's bytes past the loaded ones are 0.
    void setFrame(const unsigned char* bytes, size_t count);

    // Reading a received frame. Width 1, 2 or 4; other widths read nothing.
    // Past the end a number reads as 0 and the position stops at the end.
    unsigned int getBytes(int width);
    // A new zero-terminated text of `count` bytes (empty past the end), owned
    // by the caller and recorded for destoryByLua.
    char* getString(int count);
    // Frees every text handed out by getString (Lua's free-all); the
    // buffer's destruction frees those still out.
    void destoryByLua();

    int getPosition() const { return m_position; }
    int getStringCount() const { return m_stringCount; }

private:
    int spaceLeft() const;  // bytes a writer may still append

    unsigned char m_bytes[kFrameBytes];
    char* m_strings[kMaxStrings];
    int m_stringCount = 0;
    int m_position = 0;
    FrameReader m_reader{nullptr, 0};  // over a loaded frame
};
