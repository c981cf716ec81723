/*
 * Turns a PngLayout into the bytes of a PNG file, using libpng and keeping the result in memory.
 * encode sets the header, palette and transparency, packs the rows with packRow and passes them to
 * libpng, which hands its output to appendBytes piece by piece. rgba fills a layout for the common
 * 8-bit case and goes through encode as well. The layout must hold width times height times
 * channels samples, because packRow indexes them directly. An error raised by libpng during
 * encoding ends the process.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdlib>

namespace pngwriter {

namespace {

// The io pointer is the string encode passed to png_set_write_fn, so that string must live until
// writing ends.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but with a null callback libpng would use its default flush, which
// takes the io pointer for a FILE.
void flush(png_structp) {}

int channelsOf(ColorType type) {
    switch (type) {
    case ColorType::Grey: return 1;
    case ColorType::GreyAlpha: return 2;
    case ColorType::Palette: return 1;
    case ColorType::Rgb: return 3;
    case ColorType::Rgba: return 4;
    }
    return 4;
}

int pngTypeOf(ColorType type) {
    switch (type) {
    case ColorType::Grey: return PNG_COLOR_TYPE_GRAY;
    case ColorType::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case ColorType::Palette: return PNG_COLOR_TYPE_PALETTE;
    case ColorType::Rgb: return PNG_COLOR_TYPE_RGB;
    case ColorType::Rgba: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

// One row packed as the file stores it (big-endian 16-bit samples, sub-byte
// samples from the high bits).
std::vector<png_byte> packRow(const PngLayout& layout, int y) {
    // Counts samples, not bytes: an RGB row of width 2 has 6.
    const int perRow = layout.width * channelsOf(layout.type);
    std::vector<png_byte> row;
    if (layout.bitDepth == 16) {
        for (int i = 0; i < perRow; ++i) {
            std::uint16_t v = layout.samples[std::size_t(y * perRow + i)];
            row.push_back(png_byte(v >> 8));
            row.push_back(png_byte(v & 0xFF));
        }
    } else if (layout.bitDepth == 8) {
        for (int i = 0; i < perRow; ++i) row.push_back(png_byte(layout.samples[std::size_t(y * perRow + i)]));
    } else {
        // Sub-byte samples gather in acc from the left. At depth 2 the samples 1, 2, 3 give 27
        // after six bits, and the end of the row shifts that by 2 to store 108.
        int bits = 0;
        unsigned acc = 0;
        for (int i = 0; i < perRow; ++i) {
            // The mask keeps an oversized sample from spilling into its neighbours' bits.
            acc = (acc << layout.bitDepth) | (layout.samples[std::size_t(y * perRow + i)] & ((1u << layout.bitDepth) - 1));
            bits += layout.bitDepth;
            if (bits == 8) {
                row.push_back(png_byte(acc));
                acc = 0;
                bits = 0;
            }
        }
        if (bits > 0) row.push_back(png_byte(acc << (8 - bits)));
    }
    return row;
}

}  // namespace

std::string encode(const PngLayout& layout) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must come before the calls that can
    // fail.
    if (setjmp(png_jmpbuf(png))) std::abort();  // a fixture the test got wrong
    png_set_write_fn(png, &out, appendBytes, flush);
    png_set_IHDR(png, info, png_uint_32(layout.width), png_uint_32(layout.height), layout.bitDepth, pngTypeOf(layout.type),
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give 2 entries.
    for (std::size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        palette.push_back(png_color{layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    std::vector<png_byte> alphas(layout.paletteAlpha.begin(), layout.paletteAlpha.end());
    png_color_16 colour{};
    // Palette alphas win over a transparent colour; a transparent list of any size but 1 or 3
    // writes no tRNS.
    if (!alphas.empty()) {
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    } else if (layout.transparent.size() == 1) {
        colour.gray = layout.transparent[0];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    } else if (layout.transparent.size() == 3) {
        colour.red = layout.transparent[0];
        colour.green = layout.transparent[1];
        colour.blue = layout.transparent[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // This writes the chunks that precede the image data, so PLTE and tRNS must be set by now.
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < layout.height; ++y) rows.push_back(packRow(layout, y));
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Given the whole image, libpng makes the Adam7 passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string rgba(int width, int height, const std::vector<std::uint8_t>& bytes) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.type = ColorType::Rgba;
    layout.samples.assign(bytes.begin(), bytes.end());
    return encode(layout);
}

}  // namespace pngwriter
