#include "sprite/ImageHeader.h"

namespace engine {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

unsigned be16(const std::uint8_t* p) { return (unsigned(p[0]) << 8) | unsigned(p[1]); }

std::optional<ImageHeader> readPng(const std::uint8_t* data, std::size_t size) {
    // signature (8), chunk length (4), "IHDR" (4), width, height, depth, colour type
    if (size < 26) return std::nullopt;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return std::nullopt;
    std::uint32_t w = be32(data + 16);
    std::uint32_t h = be32(data + 20);
    // The format allows 2^31 - 1; anything near that is a damaged file, not a picture.
    const std::uint32_t kMaxSide = 1u << 16;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    ImageHeader header;
    header.kind = ImageHeader::Kind::Png;
    header.width = int(w);
    header.height = int(h);
    std::uint8_t colourType = data[25];
    header.hasAlpha = colourType == 4 || colourType == 6;
    return header;
}

bool isStartOfFrame(std::uint8_t marker) {
    // C0-CF are frame markers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> readJpeg(const std::uint8_t* data, std::size_t size) {
    std::size_t pos = 2;  // after the start-of-image marker
    while (pos < size) {
        if (data[pos] != 0xFF) return std::nullopt;
        // Any number of 0xFF fill bytes may precede a marker.
        while (pos < size && data[pos] == 0xFF) ++pos;
        if (pos >= size) return std::nullopt;
        std::uint8_t marker = data[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
        if (size - pos < 2) return std::nullopt;
        unsigned length = be16(data + pos);
        if (length < 2 || length > size - pos) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // length (2), precision (1), height (2), width (2)
            if (length < 7) return std::nullopt;
            unsigned h = be16(data + pos + 3);
            unsigned w = be16(data + pos + 5);
            if (w == 0 || h == 0) return std::nullopt;
            ImageHeader header;
            header.kind = ImageHeader::Kind::Jpeg;
            header.width = int(w);
            header.height = int(h);
            header.hasAlpha = false;
            return header;
        }
        pos += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr) return std::nullopt;
    if (size >= 8) {
        bool png = true;
        for (int i = 0; i < 8; ++i) png = png && data[i] == kPngSignature[i];
        if (png) return readPng(data, size);
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return readJpeg(data, size);
    return std::nullopt;
}

}  // namespace engine
