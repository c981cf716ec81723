/*
 * Checks the PNG decoder and the textures built from its output. The tests build PNG files in
 * memory with the writer helper, decode them and compare the bytes, first for valid files of many
 * colour types and then for damaged or cut ones, which must give an empty optional. Later tests
 * load files through the search paths and turn a decoded image into a texture that the cache does
 * not know about. FileUtils and TextureCache are process-wide, so the tests that use them destroy
 * the instance before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "PlatformTestUtil.h"
#include "PngWriter.h"
#include "platform/FileUtils.h"
#include "sprite/RgbaImage.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"

using namespace engine;
using pngwriter::ColorType;
using pngwriter::PngLayout;

namespace {

// The encoder returns its bytes in a string; the size is passed along because PNG data contains
// zero bytes and cannot be measured as text.
std::optional<RgbaImage> decode(const std::string& file) {
    return RgbaImage::fromPngData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

// Samples run pixel by pixel with one value per channel, so w * h * channels are needed: two Rgb
// pixels take six, two Palette pixels take two indices. Palette, colour key and interlacing are
// left for the caller to set on the result.
PngLayout layout(int w, int h, ColorType type, int depth, std::vector<std::uint16_t> samples) {
    PngLayout s;
    s.width = w;
    s.height = h;
    s.type = type;
    s.bitDepth = depth;
    s.samples = std::move(samples);
    return s;
}

struct DecodeCase {
    const char* name;
    PngLayout file;
    std::vector<std::uint8_t> rgba;  // what the two pixels must decode to
};

// Every colour type and depth arrives as 8-bit RGBA, 4 bytes a pixel.
TEST(RgbaImage, EveryColourTypeBecomesEightBitRgba) {
    // The indices are 1 then 0, so the second palette entry (40, 50, 60) must come out first; a
    // decoder that ignored the indices would give the colours in file order.
    PngLayout palette = layout(2, 1, ColorType::Palette, 8, {1, 0});
    palette.palette = {10, 20, 30, 40, 50, 60};
    PngLayout paletteAlpha = palette;
    // Alpha is listed per palette entry, not per pixel: entry 1 has 77, so the first pixel gets 77
    // and the second gets 0.
    paletteAlpha.paletteAlpha = {0, 77};
    PngLayout palette2 = layout(2, 1, ColorType::Palette, 2, {1, 0});
    palette2.palette = {10, 20, 30, 40, 50, 60};
    PngLayout greyKey = layout(2, 1, ColorType::Grey, 8, {5, 9});
    // A pixel that equals the key turns fully transparent but keeps its colour, so 9 becomes 9, 9,
    // 9, 0.
    greyKey.transparent = {9};
    PngLayout rgbKey = layout(2, 1, ColorType::Rgb, 8, {1, 2, 3, 4, 5, 6});
    rgbKey.transparent = {4, 5, 6};
    PngLayout interlaced = layout(2, 1, ColorType::Rgba, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    interlaced.interlaced = true;

    // Samples are scaled to the full 0 to 255 range. A 4-bit 1 becomes 255 / 15 = 17. A 16-bit
    // value is divided by 257 and rounded, so 0xFF00 gives 254, where taking just the high byte
    // would give 255.
    const std::vector<DecodeCase> cases = {
        {"rgba 8", layout(2, 1, ColorType::Rgba, 8, {1, 2, 3, 4, 200, 100, 50, 0}), {1, 2, 3, 4, 200, 100, 50, 0}},
        {"rgb 8", layout(2, 1, ColorType::Rgb, 8, {1, 2, 3, 250, 251, 252}), {1, 2, 3, 255, 250, 251, 252, 255}},
        {"grey 8", layout(2, 1, ColorType::Grey, 8, {100, 0}), {100, 100, 100, 255, 0, 0, 0, 255}},
        {"grey 1", layout(2, 1, ColorType::Grey, 1, {1, 0}), {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey 4", layout(2, 1, ColorType::Grey, 4, {1, 15}), {17, 17, 17, 255, 255, 255, 255, 255}},
        {"grey alpha 8", layout(2, 1, ColorType::GreyAlpha, 8, {60, 128, 70, 0}), {60, 60, 60, 128, 70, 70, 70, 0}},
        {"palette", palette, {40, 50, 60, 255, 10, 20, 30, 255}},
        {"palette with alpha", paletteAlpha, {40, 50, 60, 77, 10, 20, 30, 0}},
        {"palette 2-bit", palette2, {40, 50, 60, 255, 10, 20, 30, 255}},
        {"grey colour key", greyKey, {5, 5, 5, 255, 9, 9, 9, 0}},
        {"rgb colour key", rgbKey, {1, 2, 3, 255, 4, 5, 6, 0}},
        {"rgb 16", layout(2, 1, ColorType::Rgb, 16, {0xFFFF, 0, 0x8080, 0x0101, 0x1234, 0xFF00}),
         {255, 0, 128, 255, 1, 18, 254, 255}},
        {"rgba 16", layout(2, 1, ColorType::Rgba, 16, {0xFFFF, 0, 0, 0x8080, 0, 0, 0, 0}),
         {255, 0, 0, 128, 0, 0, 0, 0}},
        {"grey 16", layout(2, 1, ColorType::Grey, 16, {0x0202, 0xFFFF}), {2, 2, 2, 255, 255, 255, 255, 255}},
        {"interlaced", interlaced, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = decode(pngwriter::encode(c.file));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 1);
        EXPECT_EQ(image->pixels, c.rgba);
    }
}

TEST(RgbaImage, RowsComeTopToBottom) {
    auto image = decode(pngwriter::rgba(1, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
}

// Bytes that are not a whole PNG give nothing and nothing is read past them.
TEST(RgbaImage, UndecodableBytesGiveNothing) {
    const std::string good = pngwriter::rgba(2, 2, std::vector<std::uint8_t>(16, 9));
    std::string badCrc = good;
    // Signature 8, length 4, type 4 and header data 13 make 29 bytes, so byte 30 lies in the
    // header's checksum and the header fields themselves stay valid.
    badCrc[30] = char(badCrc[30] ^ 0x55);  // inside the header chunk
    std::string badData = good;
    // The end chunk takes the last 12 bytes and the checksum before it 4 more, so 20 from the end
    // falls in the last bytes of the compressed data.
    badData[good.size() - 20] = char(badData[good.size() - 20] ^ 0x55);  // inside the pixel data
    // One pixel over the limit. One-bit grey keeps the file small, and since the file is otherwise
    // valid, its width is the reason it is refused.
    PngLayout wide = layout(RgbaImage::kMaxSide + 1, 1, ColorType::Grey, 1,
                        std::vector<std::uint16_t>(std::size_t(RgbaImage::kMaxSide + 1), 0));
    // The header chunk ends at byte 33, so a cut at 20 falls inside it and a cut at 40 falls
    // before the next chunk's data begins. Dropping the last 16 bytes removes the pixel chunk's
    // checksum and the end chunk.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not a picture", "not a picture at all"},
        {"signature only", good.substr(0, 8)},
        {"cut in the header", good.substr(0, 20)},
        {"cut before the pixels", good.substr(0, 40)},
        {"cut in the pixels", good.substr(0, good.size() - 16)},
        {"header checksum wrong", badCrc},
        {"pixel data damaged", badData},
        {"wider than any texture", pngwriter::encode(wide)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A copy of exactly that size, so a read past it is caught.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        EXPECT_FALSE(RgbaImage::fromPngData(exact.empty() ? nullptr : exact.data(), exact.size()).has_value());
    }
    // A null pointer with a length that is not zero must be refused before anything is read
    // through it.
    EXPECT_FALSE(RgbaImage::fromPngData(nullptr, 100).has_value());
}

TEST(RgbaImage, FilesAreFoundThroughTheSearchPaths) {
    // Starts from a fresh instance so that search paths set earlier cannot find or hide these
    // files; the call at the end drops the path into the temporary directory.
    FileUtils::destroyInstance();
    testutil::TempDir dir;
    dir.write("art/face.png", pngwriter::rgba(1, 1, {9, 8, 7, 6}));
    dir.write("art/broken.png", "not a picture");
    FileUtils::getInstance()->setSearchPaths({dir.path() + "art"});
    testutil::LogCapture log;

    auto image = RgbaImage::fromPngFile("face.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{9, 8, 7, 6}));
    EXPECT_FALSE(RgbaImage::fromPngFile("missing.png").has_value());
    EXPECT_FALSE(RgbaImage::fromPngFile("broken.png").has_value());
    // A file that is found but cannot be decoded is named in the log, so a bad asset can be
    // traced.
    EXPECT_TRUE(log.contains("broken.png"));
    EXPECT_FALSE(RgbaImage::fromPngFile("").has_value());
    FileUtils::destroyInstance();
}

// A texture of pixels keeps them, is its own and stays out of the cache.
using RgbaImageTexture = EngineTest;

TEST_F(RgbaImageTexture, KeepsItsBytesOutsideTheCache) {
    TextureCache::destroyInstance();
    // A default other than RGBA8888 shows that a texture made from an image keeps the image's own
    // four-byte format and does not follow the default.
    Texture::setDefaultPixelFormat(Texture::PixelFormat::RGB565);
    RgbaImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    Texture* texture = Texture::createWithImage("/art/skin.png", image);
    ASSERT_NE(texture, nullptr);
    texture->retain();
    EXPECT_EQ(texture->getPixels(), image.pixels);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(texture->getPixelFormat(), Texture::PixelFormat::RGBA8888);
    EXPECT_EQ(texture->getKey(), "/art/skin.png");
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("/art/skin.png"), nullptr);
    texture->release();

    RgbaImage shortBytes = image;
    // Seven bytes where 2 * 1 * 4 = 8 are needed: the pixel count must match the size, or no
    // texture is made.
    shortBytes.pixels.pop_back();
    EXPECT_EQ(Texture::createWithImage("/art/a.png", shortBytes), nullptr);
    EXPECT_EQ(Texture::createWithImage("/art/a.png", RgbaImage()), nullptr);
    TextureCache::destroyInstance();
}

}  // namespace
