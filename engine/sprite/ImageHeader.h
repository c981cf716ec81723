#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// What the texture cache needs to know of an image without decoding it:
// nothing is drawn headless, but layouts depend on the picture's size.
struct ImageHeader {
    enum class Kind { Png, Jpeg };
    Kind kind = Kind::Png;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

// Reads the size from a PNG's IHDR chunk or a JPEG's first start-of-frame
// segment. The bytes come from files we do not control, so every read is
// checked against `size`; anything else, truncated or zero-sized yields nothing.
std::optional<ImageHeader> readImageHeader(const std::uint8_t* data, std::size_t size);

}  // namespace engine
