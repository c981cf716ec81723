#include "net/CCMutableData.h"

#include <algorithm>
#include <cstring>

// Only the length head starts zeroed: a writer sends the bytes it wrote, and
// a loaded frame zeroes what lies past it (every reply is a record's copy, so
// zeroing all 12000 bytes first would double the cost of a full frame).
CCMutableData::CCMutableData() {
    m_bytes[0] = 0;
    m_bytes[1] = 0;
}

// Texts handed out by getString and never freed by destoryByLua go with the
// buffer rather than leak.
CCMutableData::~CCMutableData() {
    destoryByLua();
}

CCMutableData* CCMutableData::createWithLua() {
    return new CCMutableData();
}

int CCMutableData::spaceLeft() const {
    return kFrameBytes - 2 - m_position;
}

void CCMutableData::addBytes(unsigned int value, int width) {
    if (width != 1 && width != 2 && width != 4) return;
    if (width > spaceLeft()) return;
    for (int i = width - 1; i >= 0; --i) {
        m_bytes[2 + m_position++] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
}

void CCMutableData::addString(const void* bytes, int count) {
    // Compared with the space left, so that no count can overflow the sum.
    if (count <= 0 || bytes == nullptr || count > spaceLeft()) return;
    std::memcpy(m_bytes + 2 + m_position, bytes, static_cast<size_t>(count));
    m_position += count;
}

void CCMutableData::addFixedString(const std::string& text, int count) {
    if (count <= 0 || count > spaceLeft()) return;
    size_t copied = std::min(text.size(), static_cast<size_t>(count));
    std::memcpy(m_bytes + 2 + m_position, text.data(), copied);
    std::memset(m_bytes + 2 + m_position + copied, 0, static_cast<size_t>(count) - copied);
    m_position += count;
}

void CCMutableData::addHeadLength(unsigned int value, int /*width*/) {
    m_bytes[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
    m_bytes[1] = static_cast<unsigned char>(value & 0xFF);
}

int CCMutableData::getLength() const {
    return m_position + 2;
}

unsigned char* CCMutableData::getBuffer() {
    return m_bytes;
}

const unsigned char* CCMutableData::getBuffer() const {
    return m_bytes;
}

void CCMutableData::setFrame(const unsigned char* bytes, size_t count) {
    size_t kept = bytes == nullptr ? 0 : std::min(count, static_cast<size_t>(kFrameBytes));
    if (kept > 0) std::memcpy(m_bytes, bytes, kept);
    // Past the frame the buffer reads as zeros, as it always has.
    std::memset(m_bytes + kept, 0, sizeof(m_bytes) - kept);
    m_reader = FrameReader(m_bytes, kept);
    m_position = 0;
}

unsigned int CCMutableData::getBytes(int width) {
    unsigned int value = 0;
    switch (width) {
    case 1: value = m_reader.u8(); break;
    case 2: value = m_reader.u16(); break;
    case 4: value = m_reader.u32(); break;
    default: return 0;
    }
    m_position = static_cast<int>(m_reader.position());
    return value;
}

char* CCMutableData::getString(int count) {
    // A negative count asks for more than any frame holds: it reads as cut.
    std::string read = m_reader.text(count < 0 ? FrameReader::kFrameLimit + 1 : static_cast<size_t>(count));
    m_position = static_cast<int>(m_reader.position());
    char* text = new char[read.size() + 1];
    std::memcpy(text, read.data(), read.size());
    text[read.size()] = '\0';
    if (m_stringCount < kMaxStrings) m_strings[m_stringCount++] = text;
    return text;
}

void CCMutableData::destoryByLua() {
    for (int i = 0; i < m_stringCount; ++i) delete[] m_strings[i];
    m_stringCount = 0;
}
