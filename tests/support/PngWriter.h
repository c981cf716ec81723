#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes small PNG files for tests, in any colour type and depth, so that a
// fixture reads as its list of samples.
namespace pngwriter {

enum class ColorType { Grey, GreyAlpha, Palette, Rgb, Rgba };

struct PngLayout {
    int width = 1;
    int height = 1;
    ColorType type = ColorType::Rgba;
    int bitDepth = 8;  // 1, 2, 4, 8 or 16 as the colour type allows
    // Samples row by row, one value per channel (16-bit values for depth 16,
    // palette indexes for Palette). Sub-byte depths are packed by the writer.
    std::vector<std::uint16_t> samples;
    // Palette entries as R, G, B triples; alpha of the first entries (tRNS).
    std::vector<std::uint8_t> palette;
    std::vector<std::uint8_t> paletteAlpha;
    // A transparent colour (tRNS) for grey (one value) or RGB (three) files.
    std::vector<std::uint16_t> transparent;
    bool interlaced = false;
};

// The encoded file.
std::string encode(const PngLayout& layout);

// An 8-bit RGBA file from R, G, B, A bytes row by row.
std::string rgba(int width, int height, const std::vector<std::uint8_t>& bytes);

}  // namespace pngwriter
