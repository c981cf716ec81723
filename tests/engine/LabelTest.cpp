/*
 * Checks text measurement, character counting and the two label types built on a font or on an
 * image. layoutText uses simple metrics, half the font size for a narrow character and the full
 * size for a wide one, so expected sizes can be worked out by hand. The label tests need an image
 * on disk, which the fixture writes to a temporary folder and makes the search path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "ImageFixtures.h"
#include "PlatformTestUtil.h"
#include "label/CharMapLabel.h"
#include "label/TextLabel.h"
#include "label/TextMetric.h"
#include "platform/FileUtils.h"
#include "widgets/Utf8Text.h"
#include "sprite/TextureCache.h"

using namespace engine;

namespace {

// The width is that of the widest resulting line, not of the wrap box, and the height is the
// number of lines times the font size. A wrapWidth of 0 turns wrapping off.
struct MetricCase {
    const char* what;
    std::string text;
    float fontSize;
    float wrapWidth;
    float width, height;
    std::vector<std::string> lines;
};

TEST(TextMetricTest, WidthHeightAndWrapping) {
    // At size 10, "hello big" takes 9 * 5 = 45 and fits in 50, while adding " world" would need
    // 75; the space at the break is dropped from both lines. Chinese text may break between any
    // two characters, so a width of 25 holds two of 10. Each line takes at least one character
    // even if it is too wide, as otherwise a box of width 5 would never get past the first.
    const std::vector<MetricCase> cases = {
        {"ascii", "Lv:12", 20, 0, 50, 20, {"Lv:12"}},
        {"cjk", "请检查网络环境", 30, 0, 210, 30, {"请检查网络环境"}},
        {"mixed", "金币:100", 28, 0, 28 * 2 + 14 * 4, 28, {"金币:100"}},
        {"two-byte letters are narrow", "é", 20, 0, 10, 20, {"é"}},
        {"explicit lines, widest counts", "ab\n请检查", 10, 0, 30, 20, {"ab", "请检查"}},
        {"empty", "", 20, 0, 0, 0, {}},
        {"malformed bytes count narrow", std::string("a\xE4\xB8", 3), 10, 0, 15, 10, {std::string("a\xE4\xB8", 3)}},
        {"cjk wraps on characters", "一二三四五", 10, 25, 20, 30, {"一二", "三四", "五"}},
        {"words stay whole", "hello big world", 10, 50, 45, 20, {"hello big", "world"}},
        {"a word moves to the next line", "say hello", 10, 30, 25, 20, {"say", "hello"}},
        {"a word longer than the box is cut", "abcdefgh", 10, 20, 20, 20, {"abcd", "efgh"}},
        {"a box narrower than one glyph still advances", "一二", 10, 5, 10, 20, {"一", "二"}},
    };
    for (const MetricCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayout layout = layoutText(c.text, c.fontSize, c.wrapWidth);
        EXPECT_FLOAT_EQ(layout.width, c.width);
        EXPECT_FLOAT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.lines, c.lines);
    }
}

TEST(TextMetricTest, CountsCodePoints) {
    EXPECT_EQ(countCodePoints("abc"), 3u);
    EXPECT_EQ(countCodePoints("控卫x"), 3u);
    // Neither byte forms a character, so each counts as one; malformed text never counts as
    // shorter than it may be drawn.
    EXPECT_EQ(countCodePoints(std::string("\xFF\xE4", 2)), 2u);
}

// A label's width and an input box's length limit count the same characters,
// malformed input included.
TEST(TextMetricTest, LabelsAndTextFieldsAgreeOnWhatACharacterIs) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t characters;
    };
    // Each byte that belongs to no valid sequence counts as a character of its own, so the eight
    // bytes with impossible lead bytes count as 8. This differs from the conversion to UTF-16,
    // where a whole malformed sequence can become one replacement.
    const std::vector<Case> cases = {
        {"two-, three- and four-byte characters", "\xC3\xA9\xE6\x8E\xA7\xF0\x9F\x8F\x80", 3},
        {"lead bytes no sequence starts with", std::string("\xC0\x80\xC1\xBF\xF5\x80\x80\x80", 8), 8},
        {"a sequence cut by the end", std::string("a\xE6\x8E", 3), 3},
        {"a sequence cut by a foreign byte", std::string("\xE6" "a\x8E", 3), 3},
        {"stray continuation bytes", std::string("\x80\xBF", 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countCodePoints(c.text), c.characters);
        // Both functions are held to the same number, so a change to the decoding rules of one has
        // to be made in the other.
        EXPECT_EQ(splitCodePoints(c.text).size(), c.characters);
    }
}

}  // namespace

namespace {

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both singletons are dropped first so that no texture or search path from an earlier test
        // is found; the new FileUtils then looks in the temporary folder.
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("score_image.png", imagefixture::png(310, 30));
    }
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    testutil::TempDir dir;
};

TEST_F(LabelTest, TtfLabelSizeFollowsTextFontAndBox) {
    TextLabel* label = TextLabel::create("Lv:12", "Arial-BoldMT", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    label->setString("请检查网络环境");
    // Seven wide characters at size 20 give 7 * 20 = 140, and 210 after the change to 30: each
    // setter must measure again.
    EXPECT_EQ(label->getContentSize(), Size(140, 20));
    label->setFontSize(30);
    EXPECT_EQ(label->getContentSize(), Size(210, 30));
    EXPECT_EQ(label->getString(), "请检查网络环境");

    // A box wraps on its width; height 0 takes the text's height.
    TextLabel* boxed = TextLabel::create("一二三四五", "Arial", 10, Size(25, 0), TextHAlignment::Left);
    // The width stays that of the box, 25, though the widest line is only 20; the height comes
    // from three lines of 10.
    EXPECT_EQ(boxed->getContentSize(), Size(25, 30));
    EXPECT_EQ(boxed->getLines().size(), 3u);
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::Left);
    TextLabel* fixed = TextLabel::create("短", "Arial", 10, Size(200, 80), TextHAlignment::Center,
                                       TextVAlignment::Center);
    // With both dimensions given, the box decides the size and the text, 10 by 10, does not shrink
    // it.
    EXPECT_EQ(fixed->getContentSize(), Size(200, 80));
    EXPECT_EQ(fixed->getVerticalAlignment(), TextVAlignment::Center);
    fixed->setColor(Rgb(255, 210, 0));
    EXPECT_EQ(fixed->getColor(), Rgb(255, 210, 0));
}

TEST_F(LabelTest, AtlasLabelIsOneCellPerCharacter) {
    CharMapLabel* score = CharMapLabel::create("0", "score_image.png", 31, 30, '0');
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getContentSize(), Size(31, 30));
    score->setString("::::125");
    // The size follows the number of characters alone: seven cells of 31 make 217, whichever
    // characters they are.
    EXPECT_EQ(score->getContentSize(), Size(7 * 31, 30));
    EXPECT_EQ(score->getMapStartChar(), '0');
    EXPECT_EQ(CharMapLabel::create("0", "missing.png", 31, 30, '0'), nullptr);
    // A cell width of 0 is refused at creation, since no grid of cells can be laid over the image
    // with it.
    EXPECT_EQ(CharMapLabel::create("0", "score_image.png", 0, 30, '0'), nullptr);
}

}  // namespace
