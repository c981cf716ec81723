#include "net/CCMutableData.h"

#include <algorithm>
#include <cstring>

CCMutableData::CCMutableData() {
    std::memset(m_bytes, 0, sizeof(m_bytes));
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
    size_t kept = std::min(count, static_cast<size_t>(kFrameBytes));
    if (bytes != nullptr && kept > 0) std::memcpy(m_bytes, bytes, kept);
    m_loaded = static_cast<int>(kept);
    m_position = 0;
}

int CCMutableData::readLimit() const {
    if (m_loaded < 2) return m_loaded;
    int head = (m_bytes[0] << 8) | m_bytes[1];
    return std::min(head, m_loaded);
}

unsigned int CCMutableData::getBytes(int width) {
    if (width != 1 && width != 2 && width != 4) return 0;
    int limit = readLimit();
    if (m_position + width > limit) {
        m_position = std::max(m_position, limit);
        return 0;
    }
    unsigned int value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | m_bytes[m_position++];
    return value;
}

char* CCMutableData::getString(int count) {
    int limit = readLimit();
    char* text;
    if (count < 0 || count > limit - m_position) {
        m_position = std::max(m_position, limit);
        text = new char[1];
        text[0] = '\0';
    } else {
        text = new char[static_cast<size_t>(count) + 1];
        std::memcpy(text, m_bytes + m_position, static_cast<size_t>(count));
        text[count] = '\0';
        m_position += count;
    }
    if (m_stringCount < kMaxStrings) m_strings[m_stringCount++] = text;
    return text;
}

void CCMutableData::destoryByLua() {
    for (int i = 0; i < m_stringCount; ++i) delete[] m_strings[i];
    m_stringCount = 0;
}
