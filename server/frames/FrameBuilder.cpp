/*
 * Collects a payload in big-endian order and puts a four-byte head in front of it when the frame
 * is asked for. The wider integers are built from the narrower ones, high part first, and the text
 * writers put a length before the raw bytes. The builder keeps its payload, so a frame can be
 * taken more than once.
 */
#include "FrameBuilder.h"

FrameBuilder::FrameBuilder(uint16_t id) : m_id(id) {}

FrameBuilder& FrameBuilder::u8(uint32_t value) {
    m_payload.push_back(static_cast<unsigned char>(value & 0xFF));
    return *this;
}

FrameBuilder& FrameBuilder::u16(uint32_t value) {
    u8(value >> 8);
    return u8(value);
}

FrameBuilder& FrameBuilder::u32(uint32_t value) {
    u16(value >> 16);
    return u16(value);
}

FrameBuilder& FrameBuilder::text8(const std::string& text) {
    // The length has one byte, so the text may hold at most 255 bytes; u8 keeps just the low byte.
    u8(static_cast<uint32_t>(text.size()));
    return fixed(text);
}

FrameBuilder& FrameBuilder::text16(const std::string& text) {
    u16(static_cast<uint32_t>(text.size()));
    return fixed(text);
}

FrameBuilder& FrameBuilder::text32(const std::string& text) {
    u32(static_cast<uint32_t>(text.size()));
    return fixed(text);
}

FrameBuilder& FrameBuilder::fixed(const std::string& bytes) {
    m_payload.insert(m_payload.end(), bytes.begin(), bytes.end());
    return *this;
}

FrameBuilder& FrameBuilder::bytes(std::initializer_list<uint8_t> values) {
    m_payload.insert(m_payload.end(), values.begin(), values.end());
    return *this;
}

FrameBuilder& FrameBuilder::append(const std::vector<unsigned char>& bytes) {
    m_payload.insert(m_payload.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<unsigned char> FrameBuilder::frame() const {
    // The length counts the head as well: a payload of 10 bytes gives 14. It has 16 bits, which
    // limits the payload to 65531 bytes.
    return frameWithHead(static_cast<uint16_t>(m_payload.size() + 4));
}

std::vector<unsigned char> FrameBuilder::frameWithHead(uint16_t head) const {
    std::vector<unsigned char> out;
    out.reserve(m_payload.size() + 4);
    out.push_back(static_cast<unsigned char>(head >> 8));
    out.push_back(static_cast<unsigned char>(head & 0xFF));
    out.push_back(static_cast<unsigned char>(m_id >> 8));
    out.push_back(static_cast<unsigned char>(m_id & 0xFF));
    out.insert(out.end(), m_payload.begin(), m_payload.end());
    return out;
}
