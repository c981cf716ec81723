/*
 * Decodes PNG data to 8-bit RGBA through libpng. fromPngFile loads a file and hands its bytes to
 * fromPngData, which checks the signature, lets readHeader set up the conversions, allocates the
 * pixels, and then has readRows fill them. One PngRead on the stack ties this together: the
 * callbacks reach it through libpng's pointers, and it carries the input position, the converted
 * layout and any error text between the steps.
 */
#include "sprite/RgbaImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

// libpng reports errors by long-jumping to the caller's setjmp. The two
// guarded steps below therefore hold only plain values and libpng calls;
// every C++ object (the pixel buffer, the row table) is made between them,
// outside any jump's reach.
struct PngRead {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never passes size, so the subtraction in readBytes cannot wrap.
    std::size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // From here to bitDepth: the layout after conversion, not the file's own; zero until
    // readHeader succeeds.
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t rowBytes = 0;
    int channels = 0;
    int bitDepth = 0;
    char message[128] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum: at offset 90 of 100, a count of 10
    // passes and 11 fails. png_error does not return, so the copy is not reached.
    if (count > read->size - read->offset) png_error(png, "file ends early");
    for (png_size_t i = 0; i < count; ++i) out[i] = read->data[read->offset + i];
    read->offset += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    // Copied before the jump, since the text may sit in a stack frame the jump abandons; longer
    // text is cut to 127 characters.
    std::snprintf(read->message, sizeof read->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Reads the header and sets the conversions to 8-bit RGBA.
bool readHeader(PngRead* read) {
    // Returns 0 at first and non-zero when onError jumps back. Each step sets its own, because
    // jumping into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(read->png))) return false;
    png_set_read_fn(read->png, read, readBytes);
    // Must precede png_read_info, so that an oversized header fails before any pixel memory is
    // sized from it.
    png_set_user_limits(read->png, RgbaImage::kMaxSide, RgbaImage::kMaxSide);
    png_read_info(read->png, read->info);

    const int colorType = png_get_color_type(read->png, read->info);
    const int depth = png_get_bit_depth(read->png, read->info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(read->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(read->png);
    const bool hasTransparency = png_get_valid(read->png, read->info, PNG_INFO_tRNS) != 0;
    if (hasTransparency) png_set_tRNS_to_alpha(read->png);
    // Scales with rounding instead of dropping the low byte: 0x00FF becomes 1, not 0.
    if (depth == 16) png_set_scale_16(read->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(read->png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_add_alpha(read->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(read->png);
    // Makes the getters below report the converted layout: a palette picture 10 pixels wide now
    // gives 4 channels and 40 bytes per row.
    png_read_update_info(read->png, read->info);

    read->width = png_get_image_width(read->png, read->info);
    read->height = png_get_image_height(read->png, read->info);
    read->rowBytes = png_get_rowbytes(read->png, read->info);
    read->channels = png_get_channels(read->png, read->info);
    read->bitDepth = png_get_bit_depth(read->png, read->info);
    return true;
}

bool readRows(PngRead* read, png_bytepp rows) {
    if (setjmp(png_jmpbuf(read->png))) return false;
    png_read_image(read->png, rows);
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(read->png, nullptr);
    return true;
}

}  // namespace

std::optional<RgbaImage> RgbaImage::fromPngData(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
    PngRead read;
    read.data = data;
    read.size = size;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    if (read.png == nullptr) return std::nullopt;
    read.info = png_create_info_struct(read.png);
    if (read.info == nullptr) {
        png_destroy_read_struct(&read.png, nullptr, nullptr);
        return std::nullopt;
    }

    std::optional<RgbaImage> image;
    // readHeader must come first, as it fills the fields tested after it. The row size test
    // guarantees unpadded rows, which RgbaImage promises.
    if (readHeader(&read) && read.channels == 4 && read.bitDepth == 8 && read.width > 0 && read.height > 0 &&
        read.width <= png_uint_32(kMaxSide) && read.height <= png_uint_32(kMaxSide) &&
        read.rowBytes == std::size_t(read.width) * 4) {
        RgbaImage decoded;
        decoded.width = int(read.width);
        decoded.height = int(read.height);
        // At the largest size this is 65536 * 16384 bytes, 1 GiB.
        decoded.pixels.assign(read.rowBytes * read.height, 0);
        std::vector<png_bytep> rows(read.height);
        // These point into decoded.pixels, which must not be resized before readRows is done. With
        // a width of 3, row 2 starts at byte 24.
        for (png_uint_32 y = 0; y < read.height; ++y) rows[y] = decoded.pixels.data() + std::size_t(y) * read.rowBytes;
        if (readRows(&read, rows.data())) image = std::move(decoded);
    }
    // The message stays empty when the layout test, not libpng, refused the picture.
    if (!image && read.message[0] != '\0') log("png: %s", read.message);
    png_destroy_read_struct(&read.png, &read.info, nullptr);
    return image;
}

std::optional<RgbaImage> RgbaImage::fromPngFile(const std::string& file) {
    if (file.empty()) return std::nullopt;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->resolve(file);
    if (!files->isFileExist(path)) return std::nullopt;
    FileUtils::Bytes bytes = files->getFileData(path);
    // A file libpng rejects logs twice: the reason inside this call, then the file name below.
    std::optional<RgbaImage> image = fromPngData(bytes.data(), bytes.size());
    if (!image) log("png: %s does not decode", file.c_str());
    return image;
}

}  // namespace engine
