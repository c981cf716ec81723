/*
 * Builds the leading bytes of PNG and JPEG files as strings, so that a test can write a picture of
 * a chosen size to disk without storing real image data.
 */
#pragma once

#include <cstdint>
#include <string>

// Tiny picture files for the texture tests: only the header the cache reads.
namespace imagefixture {

inline std::string png(std::uint32_t w, std::uint32_t h, bool alpha = true) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    // The explicit length is needed because the literal starts with zero bytes, at which a plain C
    // string would end.
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char((v >> shift) & 0xFF));
    b += char(8);
    b += char(alpha ? 6 : 2);
    // Three zero bytes finish the header fields and four stand where the checksum goes, so these
    // files suit only a reader that does not verify it.
    b += std::string(7, '\0');
    return b;
}

inline std::string jpeg(unsigned w, unsigned h) {
    std::string b("\xFF\xD8\xFF\xE0\x00\x06JFIF", 10);
    b += std::string("\xFF\xC0\x00\x0B\x08", 5);
    // JPEG stores the height before the width, high byte first: a width of 310 becomes 0x01 0x36.
    for (unsigned v : {h, w}) {
        b.push_back(char((v >> 8) & 0xFF));
        b.push_back(char(v & 0xFF));
    }
    b += std::string("\x01\x01\x11\x00", 4);
    return b;
}

}  // namespace imagefixture
