/*
 * Checks how pictures become shared textures: a file is loaded once, found again by its short name
 * or full path, and dropped when nobody uses it. Every test gets a new TextureCache and a
 * FileUtils that searches a temporary folder of good and damaged files. The default pixel format
 * belongs to Texture and not to a cache instance, so a change to it applies to whatever is loaded
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "ImageFixtures.h"
#include "PlatformTestUtil.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"

using namespace engine;

namespace {

class TextureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("a.png", imagefixture::png(2, 3));
        // The last argument leaves out the alpha channel, which the hasAlpha check relies on.
        dir.write("opaque.png", imagefixture::png(960, 640, false));
        dir.write("photo.jpg", imagefixture::jpeg(31, 30));
        // Little more than a signature, yet it counts as a picture: its expected size is the
        // constant kCompressedTextureSide, not something read from the file.
        dir.write("player_1.pvr.ccz", "CCZ!\0\0\0\1");
        dir.write("broken.png", "not a picture");
        // A PNG stores its width in bytes 16 to 19 and its height in bytes 20 to 23, so the first
        // 20 bytes end just before the height.
        dir.write("short.png", imagefixture::png(2, 3).substr(0, 20));
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    TextureCache& cache() { return *TextureCache::getInstance(); }

    testutil::TempDir dir;
};

// The sizes matter only where loads is true; the other cases leave the loop before they are
// compared.
struct LoadCase {
    const char* file;
    bool loads;
    int width, height;
};

TEST_F(TextureCacheTest, SizeFromTheFileOrNothing) {
    const int pvr = TextureCache::kCompressedTextureSide;
    const std::vector<LoadCase> cases = {
        {"a.png", true, 2, 3},
        {"opaque.png", true, 960, 640},
        {"photo.jpg", true, 31, 30},
        {"player_1.pvr.ccz", true, pvr, pvr},
        {"player_2.pvr.ccz", false, 0, 0},  // screens fall back to another picture
        {"missing.png", false, 0, 0},
        {"broken.png", false, 0, 0},
        {"short.png", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.file);
        Texture* texture = cache().addImage(c.file);
        // ASSERT ends the test on a mismatch, so the lines below never use a null texture.
        ASSERT_EQ(texture != nullptr, c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        // The key is the full path and not the name asked for, yet textureForKey accepts both.
        EXPECT_EQ(texture->getKey(), dir.path() + c.file);
        EXPECT_EQ(cache().addImage(c.file), texture);  // loaded once
        EXPECT_EQ(cache().textureForKey(c.file), texture);
        EXPECT_EQ(cache().textureForKey(texture->getKey()), texture);
    }
    // The four pictures that loaded count once each despite repeated requests, and the failed ones
    // leave no entry.
    EXPECT_EQ(cache().getTextureCount(), 4u);
    EXPECT_FALSE(cache().addImage("opaque.png")->hasAlpha());
}

TEST_F(TextureCacheTest, DefaultPixelFormatIsRecordedPerTexture) {
    // The format has to be set before the load. Later changes do not touch textures that exist:
    // the backdrop stays RGB565 after the default has moved on twice.
    Texture::setDefaultPixelFormat(Texture::PixelFormat::RGB565);
    Texture* backdrop = cache().addImage("opaque.png");
    Texture::setDefaultPixelFormat(Texture::PixelFormat::RGBA4444);
    Texture* card = cache().addImage("player_1.pvr.ccz");
    Texture::setDefaultPixelFormat(Texture::PixelFormat::RGBA8888);
    Texture* button = cache().addImage("a.png");
    EXPECT_EQ(backdrop->getPixelFormat(), Texture::PixelFormat::RGB565);
    EXPECT_EQ(card->getPixelFormat(), Texture::PixelFormat::RGBA4444);
    EXPECT_EQ(button->getPixelFormat(), Texture::PixelFormat::RGBA8888);

    TextureCache::destroyInstance();
    EXPECT_EQ(Texture::defaultPixelFormat(), Texture::PixelFormat::RGBA8888);
}

TEST_F(TextureCacheTest, PlaceholderModeStandsInForMissingImages) {
    // The mode belongs to this cache instance, so destroying the instance below also ends it.
    // Sprites load through the cache and therefore get the placeholder too.
    cache().setPlaceholderForMissingImages(true);
    Texture* stand = cache().addImage("missing.png");
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->isPlaceholder());
    EXPECT_EQ(stand->getPixelsWide(), TextureCache::kPlaceholderSide);
    EXPECT_FALSE(cache().addImage("a.png")->isPlaceholder());
    EXPECT_NE(Sprite::create("missing.png"), nullptr);
    TextureCache::destroyInstance();
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);  // off by default
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    director->runWithScene(Scene::create());
    frames(1);
    Sprite* shown = Sprite::create("a.png");
    Texture* kept = shown->getTexture();
    // The scene keeps the sprite alive once the pool is emptied, and the sprite keeps a.png.
    // Nothing but the cache is left holding photo.jpg, so the purge takes it.
    director->getRunningScene()->addChild(shown);
    cache().addImage("photo.jpg");
    frames(1);  // the frame's pool lets go of the factories' references
    cache().purgeUnused();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().textureForKey("a.png"), kept);
    EXPECT_EQ(cache().textureForKey("photo.jpg"), nullptr);

    // Unlike purgeUnused, this empties the cache even of textures in use.
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(shown->getTexture(), kept);  // the sprite still holds its own
}

}  // namespace
