/*
 * These tests drive a paged horizontal list through scripted touches and check where it comes to
 * rest. ListScreen joins a layer with MyScrollTool: touch down stores the start point and offset,
 * touch up lets the tool snap the view and then, for a small movement, looks for a tapped cell.
 * The tool reports back through chgScrollPoint and doTouchSprite, which the screen counts and
 * records. Tests build a list, place it on a page, run a script for enough frames for the snap to
 * end, and then compare page, offset, dots and taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "input/Touch.h"
#include "public/toolkit/MyScrollTool.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

// Used both as the view's width and as the page step, so page p rests at content offset -615 * p:
// 0, -615 and -1230 for three pages.
constexpr int kPageWidth = 615;
constexpr float kViewX = 260;  // the view's lower-left corner in the window
constexpr float kViewY = 100;

// A list screen as the game builds them: a full-window layer at the origin
// holding a paged view (tag 3001) of `pages` pages and the page dots.
class ListScreen : public engine::Layer, public MyScrollTool {
public:
    static ListScreen* create(int pages) {
        return engine::createInitialised<ListScreen>([pages](ListScreen* s) { return s->initWithPages(pages); });
    }
    bool initWithPages(int pages) {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchPriority(kPriorityBlocker);
        setTouchEnabled(true);
        // The tool does its page arithmetic with these two fields. They must agree with the
        // content built below, which is 615 * pages wide, or a snap would not land on a page's
        // edge.
        iPageNum = pages;
        iPageWidth = kPageWidth;
        engine::Layer* content = engine::Layer::create();
        content->setContentSize(engine::Size(float(kPageWidth * pages), 300));
        pScrollView = engine::ScrollView::create(engine::Size(kPageWidth, 300), content);
        pScrollView->setDirection(engine::ScrollView::Direction::Horizontal);
        pScrollView->setListener(this);
        pScrollView->setPosition(kViewX, kViewY);
        pScrollView->setContentOffset(Vec2(0, 0));
        pScrollView->setTouchPrority(kPriorityBlocker);
        addChild(pScrollView, 0, 3001);
        // A single page gets no dots, so a test must not ask for a dot's image or scale on such a
        // list.
        if (pages > 1) {
            for (int p = 0; p < pages; ++p) {
                engine::Sprite* dot = engine::Sprite::create(p == 0 ? "img_point_2_1.png" : "img_point_1_1.png");
                // Centres the row of dots on x 568 whatever their number. Three pages give 538,
                // 568 and 598; two give 553 and 583. The 2.0f keeps the halves that an integer
                // division would drop.
                dot->setPosition(568 + 30 * (p - (pages - 1) / 2.0f), 60);
                // The tag is the first dot's tag plus the page index, which is how the tests find
                // the dot of a page.
                addChild(dot, 1, kTagFirstDot + p);
            }
        }
        return true;
    }
    // Cells of 100 x 100 on the first page at x 0, 100, 200, 300 with these tags.
    void addCells(const std::vector<int>& tags) {
        // The tags may repeat or come in any order, as position depends on the index alone. With
        // the content at offset 0, cell i covers window x from 260 + 100 * i and window y from 200
        // to 300.
        for (size_t i = 0; i < tags.size(); ++i) {
            engine::Node* cell = engine::Node::create();
            cell->setContentSize(engine::Size(100, 100));
            cell->setPosition(float(100 * i), 100);
            pScrollView->getContainer()->addChild(cell, 0, tags[i]);
        }
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        // Both values have to be taken before the finger moves, since the end of the touch is
        // judged by its distance from them.
        ptTouchBegan = touch->getLocation();
        ptOffsetBegan = pScrollView->getContentOffset();
        return true;
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override {
        adjustScrollView();
        // The distance is horizontal and its sign is dropped, so a slide left counts like one
        // right. The comparison is strict: exactly kTapDistance is already a drag.
        if (std::abs(ptTouchBegan.x - touch->getLocation().x) < kTapDistance) checkTouchSprite(touch->getLocation());
    }
    // Counts the tool's page changes and still runs the base method, so the dots are redrawn as
    // they would be without the counter.
    void chgScrollPoint() override {
        ++pageChanges;
        MyScrollTool::chgScrollPoint();
    }
    void doTouchSprite(engine::Node* cell) override { tapped.push_back(cell->getTag()); }

    int pageChanges = 0;
    std::vector<int> tapped;
};

class MyScrollToolTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        image("img_point_1_1.png", 20, 20);
        image("img_point_2_1.png", 20, 20);
        start();
        // The tap test expects a click sound, so the effects switch is set here rather than left
        // to whatever the store holds.
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", true);
    }
    ListScreen* list(int pages) {
        ListScreen* s = ListScreen::create(pages);
        screen->addChild(s, 1);
        frames(1);
        return s;
    }
    // Puts the list on a page without a touch.
    static void onPage(ListScreen* s, int page) {
        // Offset and page number are set together so that they agree, but the dots are not
        // redrawn: they go on showing page 0 until the next page change.
        s->pScrollView->setContentOffset(Vec2(float(-kPageWidth * page), 0));
        s->iCurPage = page;
    }
    // A drag across the view's middle, in steps of at most 50 points.
    bool drag(float dx) {
        const float y = kViewY + 150;
        float x = kViewX + 300;
        std::string lines = "down " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
        const float end = x + dx;
        while (x != end) {
            // max and min clamp the last step to the end itself, so the loop's exact float
            // comparison does end. A dx of -101 goes 560, 510, 460, 459; a dx of 0 gives no move
            // at all.
            x = dx < 0 ? std::max(end, x - 50) : std::min(end, x + 50);
            lines += "move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 1\n";
        }
        // Two seconds outlast the longest snap here: a full page of 615 points takes 0.615 s at
        // 1000 points a second.
        lines += "up " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2";
        return script(lines);
    }
    static std::string dotImage(ListScreen* s, int page) {
        auto* dot = static_cast<engine::Sprite*>(s->getChildByTag(MyScrollTool::kTagFirstDot + page));
        // The texture's key holds a path, so it is cut to the file name before comparing. The dot
        // must exist, as the lookup's result is used unchecked.
        return std::filesystem::path(dot->getTexture()->getKey()).filename().string();
    }
};

TEST_F(MyScrollToolTest, ADragLandsOnThePageTheSnapGives) {
    struct Row {
        const char* name;
        int pages;
        int from;
        float dx;
        int page;
        int pageChanges;
    };
    // From a page at rest, a drag of more than 100 points turns one page, however long it is: 101
    // and 400 both end on page 1. The first and last pages hold against a drag outwards, and then
    // no page change is counted.
    const Row rows[] = {
        {"100 left on the first page: back", 3, 0, -100, 0, 0},
        {"101 left: the next page", 3, 0, -101, 1, 1},
        {"a long drag left", 3, 0, -400, 1, 1},
        {"short right: back", 3, 1, 60, 1, 0},
        {"short left: back", 3, 1, -60, 1, 0},
        {"long right: the previous page", 3, 1, 150, 0, 1},
        {"long left: the next page", 3, 1, -150, 2, 1},
        {"right past the first page: held at the start", 3, 0, 200, 0, 0},
        {"left past the last page: held at the end", 3, 2, -200, 2, 0},
        {"one page: always back to the start", 1, 0, -200, 0, 0},
        {"one page, to the right", 1, 0, 150, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListScreen* s = list(row.pages);
        onPage(s, row.from);
        ASSERT_TRUE(drag(row.dx));
        EXPECT_EQ(s->iCurPage, row.page);
        EXPECT_EQ(s->pageChanges, row.pageChanges);
        EXPECT_EQ(s->pScrollView->getContentOffset(), Vec2(float(-kPageWidth * row.page), 0));
        EXPECT_FALSE(s->pScrollView->isDecelerating());
        if (row.pages > 1) {
            // Redrawn for the new page, or as built (page 0 current) when it stayed.
            const int current = row.pageChanges ? row.page : 0;
            for (int p = 0; p < row.pages; ++p) {
                EXPECT_EQ(dotImage(s, p), p == current ? "img_point_2_1.png" : "img_point_1_1.png") << p;
            }
        }
        // The shortest drag in the table is 60 points, well over the tap distance, so no row may
        // report a tapped cell.
        EXPECT_TRUE(s->tapped.empty());
        // Takes this row's list off the screen so that the next row's touches meet only its own
        // list.
        s->removeFromParent();
    }
}

// The offset of a short snap back: the drag's remainder arithmetic when the
// drag starts between pages (a snap cut short by the next touch).
TEST_F(MyScrollToolTest, AShortDragFromBetweenPagesGoesToTheNearerPage) {
    struct Row {
        float startOffset;
        float dx;
        int page;
    };
    const Row rows[] = {
        {-300, -20, 1},   // -320: more than half of page 1 shows
        {-300, 0, 0},     // a tap: -300, back to page 0
        {-900, -50, 2},   // -950: -335 into page 1, go on
        {-900, 50, 1},    // -850: -235 into page 1, back
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startOffset + row.dx);
        ListScreen* s = list(3);
        // Only the offset is set, not iCurPage, so the expected page has to come from where the
        // content lies when the finger lifts.
        s->pScrollView->setContentOffset(Vec2(row.startOffset, 0));
        ASSERT_TRUE(drag(row.dx));
        EXPECT_EQ(s->iCurPage, row.page);
        EXPECT_EQ(s->pScrollView->getContentOffset(), Vec2(float(-kPageWidth * row.page), 0));
        s->removeFromParent();
    }
}

TEST_F(MyScrollToolTest, TheSnapRunsAtAThousandPointsASecond) {
    ListScreen* s = list(3);
    // The script stops right at the release, without a wait, so the frames counted below start
    // with the snap. The finger has moved 160 points left, past the 100 that turn a page.
    ASSERT_TRUE(script("down 560 250\nframes 1\nmove 460 250\nframes 1\nmove 400 250\nframes 1\nup 400 250"));
    // From -160 to -615: 455 points, 0.455 s; the first frame takes the start.
    frames(1 + 13);
    EXPECT_NEAR(s->pScrollView->getContentOffset().x, -160 - 13 * 1000.0f / 60, 0.5f);
    // 28 frames of movement are 0.467 s, just over the 0.455 s needed. The end must be exactly
    // -615, with no rounding left from the steps.
    frames(15);
    EXPECT_EQ(s->pScrollView->getContentOffset().x, -615);
}

TEST_F(MyScrollToolTest, TurningPagesStopsAtTheEndsAndRedrawsTheDots) {
    ListScreen* s = list(3);
    s->scrollPageTurn(-1);
    EXPECT_EQ(s->pageChanges, 0);
    for (int expected : {1, 2}) {
        s->scrollPageTurn(1);
        // 60 frames are one second, enough for the 0.615 s of a full page, so each turn starts
        // from a view at rest.
        frames(60);
        EXPECT_EQ(s->iCurPage, expected);
        EXPECT_EQ(s->pScrollView->getContentOffset(), Vec2(float(-kPageWidth * expected), 0));
    }
    EXPECT_EQ(s->pageChanges, 2);
    s->scrollPageTurn(1);  // the last page: nothing, not even the dots
    EXPECT_EQ(s->pageChanges, 2);
    EXPECT_EQ(dotImage(s, 0), "img_point_1_1.png");
    EXPECT_EQ(dotImage(s, 1), "img_point_1_1.png");
    EXPECT_EQ(dotImage(s, 2), "img_point_2_1.png");

    // The current dot pops: 0.7, to 1.1 in 0.2 s, back to 1.0 in 0.2 s.
    s->scrollPageTurn(-1);
    engine::Node* dot = s->getChildByTag(MyScrollTool::kTagFirstDot + 1);
    EXPECT_FLOAT_EQ(dot->getScale(), 0.7f);
    // One frame takes the start and 12 frames at 60 a second make the 0.2 s of growing; the next
    // 12 cover the shrinking.
    frames(1 + 12);
    EXPECT_NEAR(dot->getScale(), 1.1f, 1e-4);
    frames(12);
    EXPECT_NEAR(dot->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(s->getChildByTag(MyScrollTool::kTagFirstDot + 2)->getScale(), 1.0f);
}

TEST_F(MyScrollToolTest, ATapReachesOnlyACellOfTheTappableTags) {
    struct Row {
        const char* name;
        Vec2 at;
        float slide;
        std::vector<int> tapped;
        bool click;
    };
    // Cells at content x 0-100 (9999), 100-200 (10000), 200-300 (20000),
    // 300-400 (19999); the view starts at window x 260, content y 100-200.
    const Row rows[] = {
        {"tag 9999", {kViewX + 50, kViewY + 150}, 0, {}, false},
        {"tag 10000", {kViewX + 150, kViewY + 150}, 0, {10000}, true},
        {"tag 20000", {kViewX + 250, kViewY + 150}, 0, {}, false},
        {"tag 19999", {kViewX + 350, kViewY + 150}, 0, {19999}, true},
        {"below the cells", {kViewX + 150, kViewY + 50}, 0, {}, false},
        {"outside the view", {kViewX - 10, kViewY + 150}, 0, {}, false},
        {"moved 19 points: still a tap", {kViewX + 150, kViewY + 150}, 19, {10000}, true},
        {"moved 20 points: a drag", {kViewX + 150, kViewY + 150}, 20, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListScreen* s = list(3);
        s->addCells({9999, 10000, 20000, 19999});
        // Drops the sounds of earlier rows, so that a click found below belongs to this tap.
        engine::AudioEngine::getInstance()->clearEvents();
        const std::string y = std::to_string(row.at.y);
        const std::string endX = std::to_string(row.at.x + row.slide);
        ASSERT_TRUE(script("down " + std::to_string(row.at.x) + " " + y + "\nframes 1\nmove " + endX + " " + y +
                           "\nframes 1\nup " + endX + " " + y + "\nframes 1"));
        EXPECT_EQ(s->tapped, row.tapped);
        bool clicked = false;
        for (const auto& e : engine::AudioEngine::getInstance()->events()) {
            clicked |= e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == "sound_btn.mp3";
        }
        EXPECT_EQ(clicked, row.click);
        s->removeFromParent();
    }
}

// A list whose page width was never set has no pages to snap to: a drag
// leaves it where the finger put it instead of dividing by zero.
TEST_F(MyScrollToolTest, AListWithoutAPageWidthIsLeftWhereItWasDragged) {
    ListScreen* s = list(3);
    s->iPageWidth = 0;
    ASSERT_TRUE(script("down 560 250\nframes 1\nmove 460 250\nframes 1\nup 460 250\nframes 1"));
    EXPECT_EQ(s->iCurPage, 0);
    EXPECT_EQ(s->pageChanges, 0);
}

}  // namespace
