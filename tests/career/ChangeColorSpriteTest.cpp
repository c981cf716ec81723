/*
 * Checks recolouring in two stages: first the 256-entry table that a set of levels yields, then
 * the node that runs a picture's bytes through such levels. The table tests compare with golden
 * numbers, listed values and degenerate settings. The node tests write small pictures into the
 * fixture's resource folder, create nodes from them and read the texture bytes back, so a picture
 * has to be written before its node is created. Both stages share the skin rows, so a byte
 * expected from a node can be found in the table expectations, such as 128 becoming 40 under the
 * last row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "career/ChangeColorLvlItem.h"
#include "career/ChangeColorSprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"

using careertest::CareerTest;

namespace {

// The five skin-tone rows the career figure uses.
const ChangeColorLvlItem kSkinRows[5] = {
    {0, 1.0f, 255, 0, 255}, {0, 0.61f, 255, 25, 255}, {0, 0.52f, 249, 18, 235},
    {0, 0.61f, 255, 11, 185}, {0, 0.53f, 255, 0, 150},
};

// The levels keep the order of the file and of the ChangeColorLvlItem initialisers: input black,
// gamma, input white, output black, output white.
struct GoldenRow {
    float levels[5];
    std::vector<int> out;
};

// tests/data/career/levels_golden.txt: "row" with the five levels, then the
// 256 outputs; computed once apart from this code.
std::vector<GoldenRow> readGolden() {
    // If the file cannot be opened the loop does not run and the result is empty, which the size
    // check in the test turns into a failure.
    std::ifstream in(std::string(TEST_DATA_DIR) + "/career/levels_golden.txt");
    std::vector<GoldenRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        // A row line starts a new entry and other lines append their numbers to the newest one, so
        // the outputs may be spread over several lines. Numbers before the first row line are
        // dropped.
        if (line.rfind("row", 0) == 0) {
            std::string tag;
            GoldenRow row{};
            words >> tag;
            for (float& v : row.levels) words >> v;
            rows.push_back(row);
        } else if (!rows.empty()) {
            int v;
            while (words >> v) rows.back().out.push_back(v);
        }
    }
    return rows;
}

TEST(ChangeColorLvlItem, EveryByteOfTheSkinRowsMatchesTheGoldenTable) {
    const std::vector<GoldenRow> golden = readGolden();
    ASSERT_EQ(golden.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const ChangeColorLvlItem& row = kSkinRows[r];
        // The levels are compared first, so a golden file computed for other settings shows up as
        // that and not just as wrong outputs. The comparison is exact: the text 0.61 read into a
        // float equals the literal 0.61f.
        EXPECT_EQ(golden[r].levels[0], row.fInBlack);
        EXPECT_EQ(golden[r].levels[1], row.fGamma);
        EXPECT_EQ(golden[r].levels[2], row.fInWhite);
        EXPECT_EQ(golden[r].levels[3], row.fOutBlack);
        EXPECT_EQ(golden[r].levels[4], row.fOutWhite);
        // A short row has to stop the test here, since the loop below indexes the outputs up to
        // 255.
        ASSERT_EQ(golden[r].out.size(), 256u);
        const auto table = row.table();
        for (int x = 0; x < 256; ++x) EXPECT_EQ(int(table[x]), golden[r].out[x]) << "input " << x;
    }
}

// The values the artists' table lists, one row per skin tone.
TEST(ChangeColorLvlItem, ListedSkinValues) {
    const int inputs[5] = {0, 64, 128, 192, 255};
    // Rows line up with kSkinRows and columns with the inputs. The outer columns are the output
    // limits: row 3 runs from 11 to 185.
    const int expected[5][5] = {
        {0, 64, 128, 192, 255}, {25, 48, 98, 169, 255}, {18, 33, 77, 148, 235},
        {11, 28, 66, 120, 185}, {0, 10, 40, 87, 150},
    };
    for (int r = 0; r < 5; ++r) {
        const auto table = kSkinRows[r].table();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(int(table[inputs[i]]), expected[r][i]) << "row " << r << " input " << inputs[i];
    }
    // Input white 249: everything from 249 on is full.
    const auto row2 = kSkinRows[2].table();
    EXPECT_EQ(row2[248], 231);
    for (int x = 249; x < 256; ++x) EXPECT_EQ(row2[x], 235) << x;
    // Default-constructed levels map each byte to itself; the node created without levels further
    // down is expected to keep its 128 for the same reason.
    const auto identity = ChangeColorLvlItem().table();
    for (int x = 0; x < 256; ++x) EXPECT_EQ(identity[x], x);
}

// Settings the artwork never uses still give bytes (no division by zero,
// no overflowing power, no undefined conversion).
TEST(ChangeColorLvlItem, DegenerateSettingsGiveSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        ChangeColorLvlItem levels;
        int at[6];  // outputs for inputs 0, 99, 100, 101, 254, 255
    };
    // With output -100 to 500, input 99 gives -100 + 600 * 99 / 255 = 132.9 and 132 is expected,
    // so the fraction is dropped; input 254 gives about 497.6 and is held at 255. In the step
    // cases input 100 itself already belongs to the high side.
    const Case cases[] = {
        {"input white = input black: a step there", {100, 1, 100, 0, 255}, {0, 0, 255, 255, 255, 255}},
        {"input white below input black: a step at black", {100, 1, 50, 0, 255}, {0, 0, 255, 255, 255, 255}},
        {"step into an output range", {100, 1, 100, 20, 200}, {20, 20, 200, 200, 200, 200}},
        {"gamma 0: only full input stays full", {0, 0, 255, 10, 200}, {10, 10, 10, 10, 10, 200}},
        {"negative gamma as gamma 0", {0, -2, 255, 0, 255}, {0, 0, 0, 0, 0, 255}},
        {"gamma not a number as gamma 0", {0, nan, 255, 0, 255}, {0, 0, 0, 0, 0, 255}},
        {"tiny gamma", {0, 1e-30f, 255, 0, 255}, {0, 0, 0, 0, 0, 255}},
        {"output beyond a byte is limited", {0, 1, 255, -100, 500}, {0, 132, 135, 137, 255, 255}},
        {"inverted output", {0, 1, 255, 255, 0}, {255, 156, 155, 154, 1, 0}},
        {"output black not a number", {0, 1, 255, nan, 255}, {0, 0, 0, 0, 0, 0}},
    };
    // The middle inputs straddle the step at 100; 254 and 255 tell a gamma of 0 apart, where just
    // the full input stays full.
    const int inputs[6] = {0, 99, 100, 101, 254, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = c.levels.table();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(int(table[inputs[i]]), c.at[i]) << "input " << inputs[i];
    }
}

using ChangeColorSpriteTest = CareerTest;

// Returns the bytes of the texture the node shows, or an empty vector when there is no picture or
// texture, so a failed load reads as a mismatch and not a crash. The node itself must not be null.
std::vector<std::uint8_t> pixelsOf(ChangeColorSprite* node) {
    engine::Sprite* picture = node->getPicture();
    if (picture == nullptr || picture->getTexture() == nullptr) return {};
    return picture->getTexture()->getPixels();
}

// Each colour byte goes through the levels; alpha stays; alpha 0 pixels keep all four bytes.
TEST_F(ChangeColorSpriteTest, RecoloursColourBytesAndKeepsAlpha) {
    // Row 4 maps 0 to 0, 64 to 10, 128 to 40, 192 to 87 and 255 to 150. The last pixel has alpha 1
    // and is still recoloured, so near-transparent pixels are not exempt.
    picture("skin.png", 2, 2,
            {128, 128, 128, 255,  // opaque grey
             200, 10, 60, 0,      // transparent: untouched
             255, 64, 192, 128,   // half transparent: recoloured, alpha kept
             0, 255, 128, 1});
    ChangeColorSprite* node = ChangeColorSprite::create("skin.png", kSkinRows[4]);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    frames(1);
    EXPECT_EQ(pixelsOf(node), (std::vector<std::uint8_t>{40, 40, 40, 255, 200, 10, 60, 0, 150, 10, 87, 128, 0, 150,
                                                         40, 1}));
    EXPECT_EQ(node->getContentSize(), engine::Size(2, 2));
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    engine::Sprite* shown = node->getPicture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTag(), ChangeColorSprite::kTagPicture);
    // The picture sits at the middle of the node: half of 2 x 2 is (1, 1).
    EXPECT_EQ(shown->getPosition(), engine::Vec2(1, 1));
    EXPECT_STREQ(node->describe(), "ChangeColorSprite");
    EXPECT_EQ(node->getFileName(), "skin.png");
}

// Files of any colour type are converted to 4 bytes a pixel before the levels run.
TEST_F(ChangeColorSpriteTest, GreyAndPaletteFilesAreRecolouredAsRgba) {
    pngwriter::PngLayout grey;
    grey.width = 3;
    grey.height = 1;
    grey.type = pngwriter::ColorType::Grey;
    grey.samples = {128, 255, 0};
    res.write("grey.png", pngwriter::encode(grey));
    pngwriter::PngLayout palette;
    palette.width = 2;
    palette.height = 1;
    palette.type = pngwriter::ColorType::Palette;
    palette.samples = {0, 1};
    palette.palette = {128, 64, 255, 10, 20, 30};
    palette.paletteAlpha = {255, 0};
    res.write("palette.png", pngwriter::encode(palette));

    // Neither node joins the scene and no frame runs before its pixels are read, so the
    // recolouring has to be finished when create returns.
    ChangeColorSprite* g = ChangeColorSprite::create("grey.png", kSkinRows[1]);
    ASSERT_NE(g, nullptr);
    // Black becomes 25 here because that is the output black of row 1.
    EXPECT_EQ(pixelsOf(g), (std::vector<std::uint8_t>{98, 98, 98, 255, 255, 255, 255, 255, 25, 25, 25, 255}));
    ChangeColorSprite* p = ChangeColorSprite::create("palette.png", kSkinRows[1]);
    ASSERT_NE(p, nullptr);
    // Palette entry 0 is opaque and goes through the levels (128 to 98, 64 to 48); entry 1 has
    // alpha 0 and keeps 10, 20, 30.
    EXPECT_EQ(pixelsOf(p), (std::vector<std::uint8_t>{98, 48, 255, 255, 10, 20, 30, 0}));
}

// Every node has a texture of its own, and the texture cache never sees them.
TEST_F(ChangeColorSpriteTest, EachNodeOwnsItsTextureOutsideTheCache) {
    flat("face.png", 4, 4, 128, 128, 128);
    ChangeColorSprite* a = ChangeColorSprite::create("face.png", kSkinRows[2]);
    ChangeColorSprite* b = ChangeColorSprite::create("face.png", kSkinRows[2]);
    ChangeColorSprite* c = ChangeColorSprite::create("face.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    engine::Texture* ta = a->getPicture()->getTexture();
    engine::Texture* tb = b->getPicture()->getTexture();
    // Same file and same levels: equal bytes behind different pointers show that the nodes do not
    // share a texture.
    EXPECT_NE(ta, tb);
    EXPECT_EQ(ta->getPixels(), tb->getPixels());
    EXPECT_EQ(pixelsOf(c)[0], 128);  // identity levels
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("face.png"), nullptr);
    // The dump names the picture's file.
    EXPECT_EQ(ta->getKey(), res.path() + "face.png");
}

// A rectangle cuts the picture; changeColor shows the whole image again under the new levels.
TEST_F(ChangeColorSpriteTest, ChangeColorShowsTheWholeImage) {
    flat("body.png", 10, 20, 255, 255, 255);
    ChangeColorSprite* node = ChangeColorSprite::create("body.png", engine::Rect(2, 3, 4, 5), kSkinRows[0]);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    EXPECT_EQ(node->getContentSize(), engine::Size(4, 5));
    EXPECT_EQ(node->getPicture()->getTextureRect(), engine::Rect(2, 3, 4, 5));
    EXPECT_EQ(node->getPicture()->getPosition(), engine::Vec2(2, 2.5f));
    // Kept to compare addresses; it is not dereferenced once changeColor has replaced the child.
    engine::Sprite* before = node->getPicture();

    // The rectangle given to create is not carried over: the size goes from 4 x 5 to 10 x 20 and
    // the picture's centre from (2, 2.5) to (5, 10).
    node->changeColor(kSkinRows[4]);
    frames(1);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    engine::Sprite* after = node->getPicture();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(node->getContentSize(), engine::Size(10, 20));
    EXPECT_EQ(after->getTextureRect(), engine::Rect(0, 0, 10, 20));
    EXPECT_EQ(after->getPosition(), engine::Vec2(5, 10));
    EXPECT_EQ(pixelsOf(node)[0], 150);  // white under tone 4
    EXPECT_EQ(node->getLevels().fOutWhite, 150);

    // getImage recolours afresh without touching what is shown.
    engine::Texture* other = node->getImage(kSkinRows[1]);
    ASSERT_NE(other, nullptr);
    // White stays 255 under row 1, whose output white is 255, while the shown picture still holds
    // 150 from row 4, so the two results can be told apart.
    EXPECT_EQ(other->getPixels()[0], 255);
    EXPECT_EQ(pixelsOf(node)[0], 150);

    // A file that no longer decodes leaves the picture shown rather than an empty node.
    res.write("body.png", "gone bad");
    node->changeColor(kSkinRows[1]);
    frames(1);
    EXPECT_EQ(node->getPicture(), after);
    EXPECT_EQ(node->getContentSize(), engine::Size(10, 20));
    EXPECT_EQ(node->getImage(kSkinRows[1]), nullptr);
}

TEST_F(ChangeColorSpriteTest, FilesThatDoNotDecodeGiveNoNode) {
    res.write("broken.png", "not a picture");
    // The first 50 bytes keep the PNG signature (8) and header chunk (25) but lose the end, so
    // this file looks valid at first and fails later than broken.png.
    res.write("cut.png", pngwriter::rgba(2, 2, std::vector<std::uint8_t>(16, 1)).substr(0, 50));
    for (const char* file : {"missing.png", "broken.png", "cut.png", ""}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ChangeColorSprite::create(file, kSkinRows[1]), nullptr);
        EXPECT_EQ(ChangeColorSprite::create(file, engine::Rect(0, 0, 1, 1), kSkinRows[1]), nullptr);
        EXPECT_EQ(ChangeColorSprite::create(file), nullptr);
    }
}

}  // namespace
