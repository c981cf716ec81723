/*
 * Feeds hand-built PNG and JPEG headers to readImageHeader and compares size and alpha. Two
 * builders make well-formed headers, cut shortens them, and one table holds good and damaged input
 * alike, so a new format quirk needs only a new row. Damaged input must give an empty result, not
 * a header with zero sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sprite/ImageHeader.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes png(std::uint32_t w, std::uint32_t h, std::uint8_t colourType) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width and height are written as four bytes each, highest first; the cast keeps the low 8
    // bits of each shifted value.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
    b.insert(b.end(), {8, colourType, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Start of image, an APP0 segment, optional fill bytes, then a frame header.
Bytes jpeg(std::uint8_t sof, unsigned w, unsigned h, bool fill = false) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
    // With fill there are three 0xFF bytes before the marker code, which a reader has to skip
    // rather than take for a marker.
    if (fill) b.insert(b.end(), {0xFF, 0xFF});
    b.insert(b.end(), {0xFF, sof, 0x00, 0x0B, 8, std::uint8_t(h >> 8), std::uint8_t(h), std::uint8_t(w >> 8),
                       std::uint8_t(w), 1, 1, 0x11, 0});
    return b;
}

Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
    int width, height;
    bool alpha;
};

TEST(ImageHeaderTest, ReadsSizesAndRefusesDamagedFiles) {
    // The cut lengths end inside a field: 22 bytes leave two of the four height bytes of the PNG,
    // and 16 bytes leave one of the two height bytes of the JPEG. The overlong segment claims
    // 0x4000 bytes in a file of 8. Marker 0xC4 lies among the frame markers by number but holds
    // Huffman tables, so its bytes must not be read as a size.
    const std::vector<Case> cases = {
        {"png with alpha", png(2, 3, 6), true, 2, 3, true},
        {"png rgb", png(960, 640, 2), true, 960, 640, false},
        {"png grey+alpha", png(1, 1, 4), true, 1, 1, true},
        {"png truncated in IHDR", cut(png(2, 3, 6), 22), false, 0, 0, false},
        {"png zero width", png(0, 3, 6), false, 0, 0, false},
        {"png absurd size", png(0x7FFFFFFF, 3, 6), false, 0, 0, false},
        {"jpeg baseline", jpeg(0xC0, 31, 30), true, 31, 30, false},
        {"jpeg progressive after fill bytes", jpeg(0xC2, 640, 480, true), true, 640, 480, false},
        {"jpeg truncated frame", cut(jpeg(0xC0, 31, 30), 16), false, 0, 0, false},
        {"jpeg huffman table is no frame", jpeg(0xC4, 31, 30), false, 0, 0, false},
        {"jpeg segment longer than file", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 1, 2}, false, 0, 0, false},
        {"neither", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, false, 0, 0, false},
        {"empty", Bytes{}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = readImageHeader(c.bytes.data(), c.bytes.size());
        // A fatal assertion, because the lines below dereference the header and must not run when
        // it is unexpectedly empty.
        ASSERT_EQ(header.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        EXPECT_EQ(header->hasAlpha, c.alpha);
    }
}

}  // namespace
