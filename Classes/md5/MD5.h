#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The MD5 message digest (RFC 1321). Construct from the data and call
// toString for the 32 lowercase hexadecimal characters, or use update /
// final / digest incrementally. The data may be a password: never log it or
// its digest.
class MD5 {
public:
    MD5();
    explicit MD5(const std::string& text);
    MD5(const void* bytes, size_t count);

    void update(const void* bytes, size_t count);
    void update(const std::string& text);
    // Closes the digest; later updates are ignored until reset.
    void final();
    // The 16 digest bytes (closes the digest first when still open).
    const unsigned char* digest();
    std::string toString();
    void reset();

private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint64_t m_bitCount = 0;
    unsigned char m_buffer[64];
    unsigned char m_digest[16];
    bool m_finished = false;
};
