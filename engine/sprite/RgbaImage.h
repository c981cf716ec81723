#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 4 bytes per pixel in the order R, G, B, A, rows top to
// bottom with no padding. The alpha is straight, not premultiplied: colour
// bytes are the file's own whatever the alpha, so code that edits colours
// per pixel sees the artwork's values and a fully transparent pixel keeps
// its colour bytes.
struct RgbaImage {
    // Larger pictures are refused: no device takes a texture beyond it.
    static constexpr int kMaxSide = 16384;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::size_t byteCount() const { return pixels.size(); }

    // Decodes PNG bytes, whatever their colour type and depth: grey, grey
    // with alpha, palette (with or without transparency), RGB and 16-bit
    // files are all converted to 8-bit RGBA (opaque where the file has no
    // alpha). The bytes are not trusted: a truncated, corrupt or oversized
    // file yields nothing, and nothing is read past `size`.
    static std::optional<RgbaImage> fromPngData(const std::uint8_t* data, std::size_t size);
    // The same for a resource file found through FileUtils; nothing for a
    // missing file.
    static std::optional<RgbaImage> fromPngFile(const std::string& file);
};

}  // namespace engine
