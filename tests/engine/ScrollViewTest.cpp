/*
 * Exercises a scroll view by setting offsets and zoom directly, by sending it touches and by
 * running frames, then compares the resulting offsets with worked-out positions. The fixture
 * builds the view but leaves it off the stage; show() adds it and runs the scene, after which
 * touches reach it. A recorder listens to the view, so tests can also count notifications. Offsets
 * are negative when scrolled right: 0 shows the first page and -1200 the last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineTestFixture.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"
#include "script/LuaRuntime.h"
#include "widgets/ScrollView.h"

using namespace engine;

namespace {

// Reads the values back from the view inside the callback, so the view must already be updated
// when it notifies. One entry is added per call, which lets tests count calls by the vector sizes.
struct Recorder : ScrollViewListener {
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }
    std::vector<Vec2> offsets;
    std::vector<float> zooms;
};

// A handler that claims every touch, to show the view lets touches through.
struct Watcher : SingleTouchHandler {
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// A 600 x 300 horizontal view at (100, 100) on content of three 600-point pages.
class ScrollViewTest : public EngineTest {
protected:
    // The dispatcher is thrown away first so that no handler from another test takes part. The
    // view is not added to the scene here, because one test needs to set its priority before it
    // registers.
    void SetUp() override {
        EngineTest::SetUp();
        TouchDispatcher::destroyInstance();
        scene = Scene::create();
        view = ScrollView::create(Size(600, 300));
        view->setContentSize(Size(1800, 300));
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setPosition(100, 100);
        view->setListener(&recorder);
    }
    void TearDown() override {
        TouchDispatcher::destroyInstance();
        EngineTest::TearDown();
    }
    // The view registers for touches only on this path. The one frame lets the scene start before
    // a test sends touches.
    void show() {
        scene->addChild(view);
        director->runWithScene(scene);
        frames(1);
    }
    // A drag along x in steps of `step` points, one move per frame.
    void drag(float fromX, float step, int moves) {
        // The height 250 lies within the view's 100 to 400. One frame passes per move and none
        // between the last move and the release, so the finger still has a speed of `step` points
        // a frame when it lifts.
        auto* touches = TouchDispatcher::getInstance();
        float x = fromX;
        touches->touchBegan(1, Vec2(x, 250));
        for (int i = 0; i < moves; ++i) {
            x += step;
            touches->touchMoved(1, Vec2(x, 250));
            frames(1);
        }
        touches->touchEnded(1, Vec2(x, 250));
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Recorder recorder;
};

TEST_F(ScrollViewTest, OffsetRangeAndClamping) {
    EXPECT_EQ(view->getViewSize(), Size(600, 300));
    EXPECT_EQ(view->getContentSize(), Size(1800, 300));
    // The lower limit is view size minus content size: 600 - 1800 = -1200 across, and 300 - 300 =
    // 0 down.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-1200, 0));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));

    struct Case {
        bool bounceable;
        Vec2 set;
        Vec2 expected;
    };
    // With bouncing on, offsets outside the range are kept as set. With it off, both axes are
    // clamped: (50, 20) becomes (0, 0) and (-1300, -5) becomes (-1200, 0).
    const Case cases[] = {
        {true, Vec2(-600, 0), Vec2(-600, 0)},  {true, Vec2(50, 0), Vec2(50, 0)},
        {true, Vec2(-1300, 0), Vec2(-1300, 0)}, {false, Vec2(-600, 0), Vec2(-600, 0)},
        {false, Vec2(50, 20), Vec2(0, 0)},      {false, Vec2(-1300, -5), Vec2(-1200, 0)},
    };
    for (const Case& c : cases) {
        view->setBounceable(c.bounceable);
        // Counted after setBounceable, so the check covers setContentOffset alone: exactly one
        // notification, carrying the clamped offset and not the requested one.
        const size_t calls = recorder.offsets.size();
        view->setContentOffset(c.set);
        EXPECT_EQ(view->getContentOffset(), c.expected) << c.set.x << " bounce " << c.bounceable;
        ASSERT_EQ(recorder.offsets.size(), calls + 1);
        EXPECT_EQ(recorder.offsets.back(), c.expected);
    }
}

TEST_F(ScrollViewTest, PriorityIsSetBeforeRegisteringAndTouchesPassThrough) {
    // The view is not registered yet, so it has to remember this priority and use it when show()
    // brings it on stage.
    view->setTouchPrority(testpriority::kModal);
    auto* touches = TouchDispatcher::getInstance();
    EXPECT_FALSE(touches->isRegistered(view));
    show();
    ASSERT_TRUE(touches->isRegistered(view));
    EXPECT_EQ(touches->getPriority(view), testpriority::kModal);

    // Served after the view: it still sees the touch because the view does not swallow.
    Watcher owner;
    touches->addSingleHandler(&owner, testpriority::kMenu, true);
    drag(400, -10, 3);
    EXPECT_EQ(owner.began, 1);
    EXPECT_EQ(owner.ended, 1);
    // owner is a local and ends with this test, before TearDown destroys the dispatcher, so it is
    // taken off here.
    touches->removeHandler(&owner);

    // On a registered view the change must reach the dispatcher at once, without registering
    // again.
    view->setTouchPrority(testpriority::kMenu);
    EXPECT_EQ(touches->getPriority(view), testpriority::kMenu);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAlongTheDirectionOnly) {
    show();
    view->setBounceable(false);
    auto* touches = TouchDispatcher::getInstance();
    // The first move goes from 400 to 330, which gives -70. The second adds 120 and would give 50,
    // past the limit of 0; with bouncing off it is held there.
    touches->touchBegan(1, Vec2(400, 250));
    touches->touchMoved(1, Vec2(330, 200));  // y is ignored by a horizontal view
    EXPECT_EQ(view->getContentOffset(), Vec2(-70, 0));
    EXPECT_TRUE(view->isDragging());
    touches->touchMoved(1, Vec2(450, 200));  // past the left end: held at 0
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    touches->touchCancelled(1, Vec2(450, 200));
    EXPECT_FALSE(view->isDragging());

    // A touch that starts outside the view rectangle is not taken.
    touches->touchBegan(2, Vec2(50, 50));
    touches->touchMoved(2, Vec2(10, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    touches->touchEnded(2, Vec2(10, 50));
    EXPECT_FALSE(view->isDecelerating());

    // Taken off the stage in the middle of a drag, it takes new touches when back.
    touches->touchBegan(3, Vec2(400, 250));
    // Leaving the scene drops the parent's hold on the view, so the test keeps its own until the
    // view is added again. Touch 3 is still down meanwhile and ends only after the view is back.
    view->retain();
    view->removeFromParent(false);
    scene->addChild(view);
    view->release();
    touches->touchEnded(3, Vec2(400, 250));
    touches->touchBegan(4, Vec2(400, 250));
    // The move of -10 is followed, so touch 3 has not left the view waiting for an end it missed.
    touches->touchMoved(4, Vec2(390, 250));
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, 0));
    touches->touchEnded(4, Vec2(390, 250));
}

TEST_F(ScrollViewTest, DecelerationAfterADragSlowsDownAndStops) {
    show();
    drag(600, -10, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-50, 0));
    ASSERT_TRUE(view->isDecelerating());

    // Each 1/60 s frame moves by the remaining speed, which then falls to 0.95 of itself.
    frames(1);
    // The drag ended at -50 with 10 points a frame: the first frame gives -60, the second moves
    // 9.5 and gives -69.5.
    EXPECT_NEAR(view->getContentOffset().x, -60, 1e-3);
    frames(1);
    EXPECT_NEAR(view->getContentOffset().x, -69.5, 1e-3);
    const size_t calls = recorder.offsets.size();
    // Far more frames than needed. After 44 reductions the speed is about 1.05 and after 45 about
    // 0.99, so there are 45 moves and the view rests near -230.
    frames(200);
    EXPECT_FALSE(view->isDecelerating());
    // 10 * (1 + 0.95 + 0.95^2 + ...) until the speed is under one point.
    EXPECT_NEAR(view->getContentOffset().x, -50 - 10 * (1 - std::pow(0.95f, 45)) / 0.05f, 0.5);
    EXPECT_GT(recorder.offsets.size(), calls + 10);
}

TEST_F(ScrollViewTest, DecelerationCanBeStoppedAndEndsAtTheRangeEnd) {
    show();
    drag(600, -10, 5);
    frames(3);
    // Deceleration runs as a scheduled callback of the view, so unscheduling is enough to stop it
    // where it is.
    view->unscheduleAll();
    const Vec2 stopped = view->getContentOffset();
    frames(30);
    EXPECT_EQ(view->getContentOffset(), stopped);

    // A fling towards the left end runs into it and springs back into range.
    view->setContentOffset(Vec2(-100, 0));
    // Two moves of 40 bring -100 to -20, and the first frame of the fling would already pass 0.
    drag(300, 40, 2);
    frames(60);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsEveryFrameAndCanBeStopped) {
    show();
    view->scrollToOffset(Vec2(-600, 0), 0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    const size_t calls = recorder.offsets.size();
    frames(31);  // the first frame shows the start, 30 more take 0.5 s
    EXPECT_NEAR(view->getContentOffset().x, -600, 1e-3);
    EXPECT_GE(recorder.offsets.size(), calls + 31);
    // The animation is an action on the container, and it must be gone once the target is reached.
    EXPECT_EQ(view->getContainer()->runningActionCount(), 0u);

    view->scrollToOffset(Vec2(0, 0), 1.0f);
    frames(31);
    // 31 frames are half of the 1 s scroll, so it is halfway from -600 to 0. Stopping the
    // container's actions must also end the view's own following, or the offset would drift in the
    // next 60 frames.
    view->getContainer()->stopAllActions();
    const Vec2 halfway = view->getContentOffset();
    EXPECT_NEAR(halfway.x, -300, 1e-2);
    frames(60);
    EXPECT_EQ(view->getContentOffset(), halfway);

    // A zero duration is a plain set.
    view->scrollToOffset(Vec2(-1200, 0), 0);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1200, 0));
}

TEST_F(ScrollViewTest, ZoomClippingAndVisibility) {
    view->setDirection(ScrollView::Direction::Both);
    view->setZoomScale(1.5f);
    ASSERT_EQ(recorder.zooms.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.zooms[0], 1.5f);
    view->setZoomScale(10);  // held at the maximum
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    // Back to scale 1, so the node positions below can be compared with the 600-point view
    // directly.
    view->setZoomScale(1);

    Node* near = Node::create();
    near->setContentSize(Size(50, 50));
    near->setPosition(10, 10);
    Node* far = Node::create();
    far->setContentSize(Size(50, 50));
    far->setPosition(1000, 10);
    view->getContainer()->addChild(near);
    view->getContainer()->addChild(far);
    // With the offset at 0, `near` at x 10 is inside the view and `far` at x 1000 is beyond its
    // width of 600.
    view->setContentOffset(Vec2(0, 0));
    EXPECT_TRUE(view->isNodeVisible(near));
    EXPECT_FALSE(view->isNodeVisible(far));

    show();
    // The clip is the view's own rectangle on the stage, not the 1800-point content.
    EXPECT_EQ(view->getLastClipRect(), Rect(100, 100, 600, 300));
    view->setClippingToBounds(false);
    const unsigned long clipped = view->getClippedVisitCount();
    frames(2);
    EXPECT_EQ(view->getClippedVisitCount(), clipped);
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, ScriptsSetThePriorityThroughTheBindings) {
    // The script folds two results into one number: -129 * 10 + 0 = -1290. Had bouncing stayed on,
    // it would be -1289. `v` lives on as an upvalue of result().
    engine::LuaRuntime lua;
    ASSERT_TRUE(lua.executeString(
        "local v = ScrollView:create()\n"
        "v:setTouchPrority(-129)\n"
        "v:setBounceable(false)\n"
        "function result() return v:getTouchPriority() * 10 + (v:isBounceable() and 1 or 0) end"));
    engine::ScriptValue result;
    ASSERT_TRUE(lua.executeGlobalFunction("result", {}, &result));
    EXPECT_EQ(result.numberValue(), -1290);
}

}  // namespace
