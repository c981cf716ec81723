#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Writes a reply frame field by field, as the servers lay them out: the
// stand-in server writes every reply with it, and a test's fixture reads as
// the list of values it sends. The length head is filled in by frame().
class FrameBuilder {
public:
    explicit FrameBuilder(uint16_t id);

    FrameBuilder& u8(uint32_t value);
    FrameBuilder& u16(uint32_t value);
    FrameBuilder& u32(uint32_t value);
    FrameBuilder& text8(const std::string& text);
    FrameBuilder& text16(const std::string& text);
    FrameBuilder& text32(const std::string& text);
    // Bytes without a length head (fixed-size keys, byte arrays).
    FrameBuilder& fixed(const std::string& bytes);
    FrameBuilder& bytes(std::initializer_list<uint8_t> values);
    FrameBuilder& append(const std::vector<unsigned char>& bytes);

    // The frame with its length head counting the whole frame.
    std::vector<unsigned char> frame() const;
    // The frame with another value in the length head.
    std::vector<unsigned char> frameWithHead(uint16_t head) const;
    // The payload written so far (no head).
    const std::vector<unsigned char>& payload() const { return m_payload; }

private:
    uint16_t m_id;
    std::vector<unsigned char> m_payload;
};
