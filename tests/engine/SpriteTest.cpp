/*
 * Checks sprites, frame sheets and frame animations against small pictures and plists that SetUp
 * writes to a temporary folder. The path under test starts with a sheet, which FrameCache turns
 * into named frames; a Sprite shows a frame, and Animate switches frames as time passes. FileUtils
 * finds the files and TextureCache shares the pictures, so these singletons are state common to
 * the tests and are destroyed before and after each one. Factory results are owned by the pool
 * until a frame is run, so code that looks at unused objects has to call frames() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "ImageFixtures.h"
#include "PlatformTestUtil.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "sprite/Animate.h"
#include "sprite/Animation.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/Sprite.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

using namespace engine;

namespace {

// The body goes straight into the root dictionary, so it must be made of key and value pairs. An
// empty body still gives a well-formed sheet, one with no "frames" key, which the missing-sheet
// test uses.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

// Two frames in the layout most packers write: "b.png" is trimmed (8 x 8
// drawn as 5 x 5, offset) and stored turned.
const char* kSheetFrames =
    "<key>frames</key><dict>"
    "<key>a.png</key><dict><key>frame</key><string>{{0,0},{10,20}}</string>"
    "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{10,20}</string></dict>"
    "<key>b.png</key><dict><key>frame</key><string>{{10,0},{5,5}}</string>"
    "<key>offset</key><string>{1,-1}</string><key>rotated</key><true/>"
    "<key>sourceSize</key><string>{8,8}</string></dict>"
    "</dict>";

// The same two frames in the newer layout, without metadata.
const char* kNewerLayoutFrames =
    "<key>frames</key><dict>"
    "<key>a.png</key><dict><key>textureRect</key><string>{{0,0},{10,20}}</string>"
    "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><false/>"
    "<key>spriteSourceSize</key><string>{10,20}</string><key>aliases</key><array><string>alias.png</string></array></dict>"
    "<key>b.png</key><dict><key>textureRect</key><string>{{10,0},{5,5}}</string>"
    "<key>spriteOffset</key><string>{1,-1}</string><key>textureRotated</key><true/>"
    "<key>spriteSourceSize</key><string>{8,8}</string></dict>"
    "</dict>";

class SpriteTest : public EngineTest {
protected:
    // The order matters: resetCaches destroys the FileUtils instance, so search paths set before
    // it would be lost, and the sheets can be found only once the paths point to the temporary
    // folder.
    void SetUp() override {
        EngineTest::SetUp();
        resetCaches();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("pic.png", imagefixture::png(40, 30));
        dir.write("sheets/atlas.png", imagefixture::png(32, 32));
        // The metadata names its picture without a folder, and it is looked up beside the sheet:
        // "atlas.png" in sheets/ui.plist becomes sheets/atlas.png.
        dir.write("sheets/ui.plist",
                  plist(std::string(kSheetFrames) +
                        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>atlas.png</string></dict>"));
        // With no metadata to name a picture, the sheet's own name decides: effects.plist goes
        // with effects.png.
        dir.write("effects.plist", plist(kNewerLayoutFrames));
        dir.write("effects.png", imagefixture::png(16, 16));
        dir.write("lost.plist", plist(kSheetFrames));  // its picture lost.png is missing
        director->runWithScene(Scene::create());
        frames(1);
    }
    // The base class is torn down first, while the caches still exist.
    void TearDown() override {
        EngineTest::TearDown();
        resetCaches();
    }
    // Goes from users to what they use: animations hold frames, frames hold textures, and both
    // sheets and pictures are found through FileUtils. The next getInstance() call starts each of
    // them afresh.
    static void resetCaches() {
        AnimationLibrary::destroyInstance();
        FrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Asks for the instance at each call instead of keeping a reference, because a test may
    // destroy the cache half way and a kept reference would then dangle.
    FrameCache& frameCache() { return *FrameCache::getInstance(); }

    testutil::TempDir dir;
};

TEST_F(SpriteTest, ContentSizeFromThePictureOrRect) {
    Sprite* whole = Sprite::create("pic.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(40, 30));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The rectangle, not the picture, sets the size: 12 x 7 out of 40 x 30. The texture is still
    // the same object, as both sprites name the same file.
    Sprite* part = Sprite::create("pic.png", Rect(0, 0, 12, 7));
    EXPECT_EQ(part->getContentSize(), Size(12, 7));
    EXPECT_EQ(part->getTexture(), whole->getTexture());

    Texture* texture = TextureCache::getInstance()->addImage("pic.png");
    EXPECT_EQ(Sprite::createWithTexture(texture)->getContentSize(), Size(40, 30));
    EXPECT_EQ(Sprite::createWithTexture(texture, Rect(1, 1, 2, 2))->getContentSize(), Size(2, 2));
    // A sprite without a picture is valid and has size zero. That differs from the calls below,
    // where a picture or frame was asked for but is not there and the factory returns null.
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));

    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("nope.png"), nullptr);
}

TEST_F(SpriteTest, ChangingPictureFlipAndBlend) {
    Sprite* sprite = Sprite::create("pic.png");
    Texture* other = TextureCache::getInstance()->addImage("effects.png");
    sprite->setTexture(other);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));  // the rectangle stays until set
    // A new texture of another size needs this second call: the origin is Vec2() and the size
    // comes from the texture, so 40 x 30 becomes 16 x 16.
    sprite->setTextureRect(Rect(Vec2(), other->getContentSize()));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setFlipX(true);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    sprite->setBlendMode(kBlendModeAdditive);
    EXPECT_EQ(sprite->blendMode(), kBlendModeAdditive);
}

// Pairs a sheet with the key of the texture that its frames must use.
struct SheetCase {
    const char* plist;
    const char* texture;
};

TEST_F(SpriteTest, FrameSheetsOfBothLayouts) {
    const std::vector<SheetCase> cases = {
        {"sheets/ui.plist", "sheets/atlas.png"},
        {"effects.plist", "effects.png"},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.plist);
        // Both sheets name their frames a.png and b.png, and names already in the cache keep their
        // old frames. Without a fresh cache the second case would check the first sheet's frames
        // again.
        FrameCache::destroyInstance();
        frameCache().loadSheet(c.plist);
        ASSERT_EQ(frameCache().getFrameCount(), 2u);
        SpriteFrame* a = frameCache().frameNamed("a.png");
        SpriteFrame* b = frameCache().frameNamed("b.png");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getRect(), Rect(0, 0, 10, 20));
        EXPECT_FALSE(a->isRotated());
        EXPECT_EQ(b->getRect(), Rect(10, 0, 5, 5));
        EXPECT_TRUE(b->isRotated());
        EXPECT_EQ(b->getOffset(), Vec2(1, -1));
        EXPECT_EQ(b->getOriginalSize(), Size(8, 8));
        // Compares pointers: the frame must use the very texture that the cache holds under this
        // key, not a second copy of the picture.
        EXPECT_EQ(b->getTexture(), TextureCache::getInstance()->textureForKey(c.texture));

        Sprite* sprite = Sprite::createWithFrameName("b.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(8, 8));  // the untrimmed size
        EXPECT_TRUE(sprite->isShowingFrame(b));
        // Unlike setTexture, setting a frame also brings its size along: 8 x 8 becomes 10 x 20.
        sprite->setFrame(a);
        EXPECT_TRUE(sprite->isShowingFrame(a));
        EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
        EXPECT_EQ(frameCache().frameNamed("c.png"), nullptr);
    }
    // The cache still holds effects.plist from the last case, the sheet that declares the alias.
    // An alias leads to the same frame object and does not add to the count of 2 checked above.
    EXPECT_EQ(frameCache().frameNamed("alias.png"), frameCache().frameNamed("a.png"));
}

// The text of lost.plist is valid, but its frames would have no picture, so none are added and the
// sheet does not count as loaded.
TEST_F(SpriteTest, SheetWithoutItsPictureAddsNothing) {
    testutil::LogCapture logs;
    frameCache().loadSheet("lost.plist");
    frameCache().loadSheet("nothing.plist");
    EXPECT_EQ(frameCache().getFrameCount(), 0u);
    EXPECT_FALSE(frameCache().isSheetLoaded("lost.plist"));
    EXPECT_TRUE(logs.contains("lost.plist"));
}

// A screen asks for its sheet at every visit: a sheet file that is missing
// is reported once (by the file look-up), one that holds no frames each time.
TEST_F(SpriteTest, AMissingSheetIsReportedOnceHoweverOftenItIsLoaded) {
    dir.write("empty.plist", plist(""));
    // Holds the exact log lines expected from three visits together.
    struct Case {
        const char* plist;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"nothing.plist", {"FileUtils: cannot open \"nothing.plist\""}},
        {"empty.plist", {"sprite frames: empty.plist has no frames", "sprite frames: empty.plist has no frames",
                         "sprite frames: empty.plist has no frames"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        // A new capture for each case keeps the lines of one sheet out of the other's comparison.
        // Whole lists are compared, so a line too many fails just like a missing one.
        testutil::LogCapture logs;
        for (int visit = 0; visit < 3; ++visit) frameCache().loadSheet(c.plist);
        EXPECT_EQ(logs.lines(), c.lines);
    }
}

TEST_F(SpriteTest, RemovingFramesAndLoadingTheSheetAgain) {
    frameCache().loadSheet("sheets/ui.plist");
    frameCache().loadSheet("effects.plist");  // same names: the first sheet's frames stay
    EXPECT_EQ(frameCache().getFrameCount(), 2u);
    SpriteFrame* held = frameCache().frameNamed("a.png");
    // This reference is what sets a.png apart from b.png: once the pool has let go, b.png is held
    // by the cache alone and purgeUnused drops it, taking the count from 2 to 1.
    held->retain();
    frames(1);  // the pool lets go of the factories' references
    frameCache().purgeUnused();
    EXPECT_EQ(frameCache().getFrameCount(), 1u);
    EXPECT_EQ(frameCache().frameNamed("b.png"), nullptr);

    // The sheet lost a frame, so adding it again restores that frame.
    frameCache().loadSheet("sheets/ui.plist");
    // Only the lost frame is built again. The name a.png was still present, so it keeps the object
    // held here.
    EXPECT_NE(frameCache().frameNamed("b.png"), nullptr);
    EXPECT_EQ(frameCache().frameNamed("a.png"), held);

    // Unloading goes by sheet and not by use: a.png leaves the cache although it is still
    // retained, and the object lives on until the release below.
    frameCache().unloadSheet("sheets/ui.plist");
    EXPECT_EQ(frameCache().getFrameCount(), 0u);
    held->release();
    // Runs on a cache that is already empty.
    frameCache().removeAllFrames();
}

TEST_F(SpriteTest, AnimateShowsEachFrameThenRestores) {
    frameCache().loadSheet("sheets/ui.plist");
    SpriteFrame* a = frameCache().frameNamed("a.png");
    SpriteFrame* b = frameCache().frameNamed("b.png");
    Sprite* sprite = Sprite::create("pic.png");
    director->getRunningScene()->addChild(sprite);
    Retained<SpriteFrame> original(sprite->shownFrame());  // outlives the frames below

    // Two frames of 0.1 s played twice last 0.4 s. An action takes its first step at time zero, so
    // at 0.05 s a frame the ninth step reaches 0.4 s and brings the old picture back.
    Animation* animation = Animation::createWithFrames({a, b}, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    AnimationLibrary::getInstance()->addAnimation(animation, "run");
    sprite->runAction(Animate::create(AnimationLibrary::getInstance()->animationNamed("run")));

    // Frame-by-frame at 0.05 s: a, a, b, b, a, a, b, b, then the picture it had.
    std::vector<char> shown;
    for (int i = 0; i < 9; ++i) {
        frames(1, 0.05f);
        // The letter 'o' stands for anything but a or b; the check after the loop makes sure that
        // it is the original frame.
        shown.push_back(sprite->isShowingFrame(a) ? 'a' : sprite->isShowingFrame(b) ? 'b' : 'o');
    }
    EXPECT_EQ(std::string(shown.begin(), shown.end()), "aabbaabbo");
    EXPECT_TRUE(sprite->isShowingFrame(original.get()));
    EXPECT_EQ(sprite->runningActionCount(), 0u);

    // The animation is changed after its first action has ended, and a new Animate is made to play
    // it with the new settings: one loop of 0.2 s, which four frames of 0.1 s outlast.
    animation->setRestoreOriginalFrame(false);
    animation->setLoops(1);
    sprite->runAction(Animate::create(animation));
    frames(4, 0.1f);
    EXPECT_TRUE(sprite->isShowingFrame(b));  // without restoring, the last frame stays

    // The name is looked up in the library, where the animation was added as "run", and frames
    // count from 0, so this shows a.
    sprite->showAnimationFrame("run", 0);
    EXPECT_TRUE(sprite->isShowingFrame(a));
    // An action needs at least one frame to show: neither a null animation nor an empty one gives
    // an Animate.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}

}  // namespace
