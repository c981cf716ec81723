/*
 * Pins down what the director does in one frame and in which order: posted work, a pending scene
 * change, updates, drawing, then emptying the pool. Scenes write their callbacks into a shared
 * journal, and the tests compare it with the exact sequence expected. Scene changes are only
 * requests until the next frame, so tests call frames() before looking at the result. Further
 * tests post work from other threads and check how frame and design sizes combine.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestFixture.h"
#include "WaitFor.h"
#include "actions/ActionManager.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"

using namespace engine;

namespace {

// A scene that writes its lifecycle and draws into a journal.
class JournalScene : public Scene {
public:
    // The journal is set here and note() uses it without a check, so scenes have to be made
    // through this function before the director calls them.
    static JournalScene* create(std::vector<std::string>* journal, const std::string& name) {
        JournalScene* s = createAutoreleased<JournalScene>();
        s->m_journal = journal;
        s->m_name = name;
        return s;
    }
    // Each lifecycle override notes its name before calling the base, so the journal shows the
    // order in which the director makes the calls.
    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    void draw() override {
        note("draw");
        if (onDraw) onDraw();
    }
    void update(float) override { note("update"); }
    // Lets a test act in the middle of a frame, while this scene is being drawn.
    std::function<void()> onDraw;

private:
    void note(const char* what) { m_journal->push_back(m_name + ":" + what); }
    std::vector<std::string>* m_journal = nullptr;
    std::string m_name;
};

using Journal = std::vector<std::string>;

}  // namespace

// The journal outlives the director's teardown, which still exits scenes.
class DirectorTest : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, FrameRunsQueueSceneChangeSchedulerActionsDrawThenDrainsPool) {
    JournalScene* scene = JournalScene::create(&journal, "s");
    scene->scheduleUpdate();
    director->runWithScene(scene);
    EXPECT_EQ(director->getRunningScene(), nullptr);  // applied at the next frame
    director->runOnRenderThread([&] { journal.push_back("queued"); });
    frames(1);
    EXPECT_EQ(director->getRunningScene(), scene);
    // The work was posted after the scene was requested and still comes first: the queue is
    // emptied before the scene change. The new scene is entered, updated and drawn within the same
    // frame.
    EXPECT_EQ(journal, (Journal{"queued", "s:enter", "s:finish", "s:update", "s:draw"}));
    // The scene came from the pool and outlives its emptying, so the director must hold a
    // reference of its own.
    EXPECT_EQ(FramePool::getInstance().getObjectCount(), 0u);
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    JournalScene* first = JournalScene::create(&journal, "a");
    director->runWithScene(first);
    frames(1);
    journal.clear();

    JournalScene* second = JournalScene::create(&journal, "b");
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    // The old scene is left and cleaned up before the new one enters, and the new one is drawn in
    // that same frame, so no frame goes by without a picture.
    EXPECT_EQ(journal, (Journal{"a:exit", "a:cleanup", "b:enter", "b:finish", "b:draw"}));
    EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplacingTheSceneFromItsOwnDrawIsSafe) {
    JournalScene* first = JournalScene::create(&journal, "a");
    first->onDraw = [&] { director->replaceScene(JournalScene::create(&journal, "b")); first->onDraw = nullptr; };
    director->runWithScene(first);
    frames(3);
    // Frame 1 draws a, which asks for b; frame 2 makes the change and draws b; frame 3 draws b
    // again. The scene being drawn is not torn down under its own call.
    EXPECT_EQ(journal, (Journal{"a:enter", "a:finish", "a:draw", "a:exit", "a:cleanup", "b:enter", "b:finish",
                                "b:draw", "b:draw"}));
}

TEST_F(DirectorTest, PushAndPopSuspendAndRestoreTheSceneBelow) {
    JournalScene* below = JournalScene::create(&journal, "a");
    director->runWithScene(below);
    frames(1);
    journal.clear();
    director->pushScene(JournalScene::create(&journal, "b"));
    frames(1);
    // The scene below exits but gets no cleanup, because it stays on the stack and will be entered
    // again.
    EXPECT_EQ(journal, (Journal{"a:exit", "b:enter", "b:finish", "b:draw"}));
    EXPECT_EQ(director->getSceneCount(), 2u);
    journal.clear();
    director->popScene();
    frames(1);
    // The popped scene is cleaned up, as nothing will return to it; the one below enters a second
    // time.
    EXPECT_EQ(journal, (Journal{"b:exit", "b:cleanup", "a:enter", "a:finish", "a:draw"}));
    EXPECT_EQ(director->getRunningScene(), below);
    journal.clear();
    director->popScene();  // the last scene: the director ends
    frames(1);
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(journal, (Journal{"a:exit", "a:cleanup"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsOnlyPostedWork) {
    JournalScene* scene = JournalScene::create(&journal, "s");
    director->runWithScene(scene);
    frames(1);
    journal.clear();
    director->stopAnimation();
    director->runOnRenderThread([&] { journal.push_back("queued"); });
    director->replaceScene(JournalScene::create(&journal, "t"));
    frames(2);
    // Two frames ran, but the posted work appears once and the requested scene change has not
    // happened. Frames spent stopped are not counted either.
    EXPECT_EQ(journal, (Journal{"queued"}));
    EXPECT_EQ(director->getTotalFrames(), 1u);
    director->startAnimation();
    frames(1);
    EXPECT_EQ(director->getRunningScene()->describe(), std::string("Scene"));
    // The change requested while stopped was kept, and is carried out in the first frame after the
    // restart.
    EXPECT_EQ(journal, (Journal{"queued", "s:exit", "s:cleanup", "t:enter", "t:finish", "t:draw"}));
}

TEST_F(DirectorTest, WorkPostedFromOtherThreadsRunsOnTheNextFrameInOrder) {
    std::vector<int> seen;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) director->runOnRenderThread([&seen, i] { seen.push_back(i); });
    });
    // Joined before any frame runs, so all 100 calls are waiting and a single frame has to run
    // them.
    poster.join();
    // Work posted by queued work waits one frame.
    director->runOnRenderThread([&] { director->runOnRenderThread([&] { seen.push_back(-1); }); });
    frames(1);
    // Exactly 100 shows that the nested call has not run yet: this frame ran the outer call, which
    // only put the inner one in the queue for the next.
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    frames(1);
    EXPECT_EQ(seen.back(), -1);
}

// Posting goes on while the render thread runs its frames: every piece of
// work runs once, on the render thread, in each poster's order.
TEST_F(DirectorTest, WorkPostedDuringFramesArrivesOnceInEachPostersOrder) {
    constexpr int kPosters = 3;
    constexpr int kEach = 500;
    const std::thread::id renderThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kPosters);
    // A plain flag, like the vectors above, without a lock: the posted work changes them, and that
    // is expected to run on this thread.
    bool offThread = false;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        // The poster's number is copied, because the loop variable changes while the thread is
        // running.
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                director->runOnRenderThread([&, p, i] {
                    offThread = offThread || std::this_thread::get_id() != renderThread;
                    seen[static_cast<std::size_t>(p)].push_back(i);
                });
            }
        });
    }
    // A lost call must fail the test, not hang it; the posters are joined
    // either way.
    EXPECT_TRUE(testutil::waitFor("every posted call to run", [&] {
        frames(1);
        std::size_t total = 0;
        for (const auto& s : seen) total += s.size();
        return total >= static_cast<std::size_t>(kPosters * kEach);
    }, std::chrono::seconds(60)));
    for (std::thread& t : posters) t.join();
    // One more frame after the join gives a call that was queued twice the chance to show up; the
    // exact count below would then fail.
    frames(1);
    EXPECT_FALSE(offThread);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST_F(DirectorTest, DesignResolutionPolicies) {
    struct Case {
        float frameW, frameH;
        ResolutionPolicy policy;
        Size win, visible;
        Vec2 origin;
    } cases[] = {
        {1136, 640, ResolutionPolicy::FixedHeight, {1136, 640}, {1136, 640}, {0, 0}},
        {2048, 1536, ResolutionPolicy::FixedWidth, {960, 720}, {960, 720}, {0, 0}},
        {1920, 1080, ResolutionPolicy::FixedHeight, {1138, 640}, {1138, 640}, {0, 0}},  // 1137.8 rounded up
        {1024, 768, ResolutionPolicy::FixedWidth, {960, 720}, {960, 720}, {0, 0}},
        {1920, 1080, ResolutionPolicy::NoBorder, {960, 640}, {960, 540}, {0, 50}},
        {1920, 1080, ResolutionPolicy::ShowAll, {960, 640}, {960, 640}, {0, 0}},
    };
    // The design size is 960x640. FixedWidth on 2048x1536 scales by 2048 / 960 = 2.133, giving a
    // height of 1536 / 2.133 = 720. NoBorder on 1920x1080 takes the larger of 2 and 1.6875, so
    // 1080 / 2 = 540 of 640 units are visible, and the origin is (640 - 540) / 2 = 50.
    for (const Case& c : cases) {
        director->getSurface()->setFrameSize(c.frameW, c.frameH);
        director->getSurface()->setDesignSize(kDesignWidth, kDesignHeight, c.policy);
        EXPECT_EQ(director->getWinSize(), c.win) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(director->getVisibleSize(), c.visible) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(director->getVisibleOrigin(), c.origin) << c.frameW << "x" << c.frameH;
    }
    // A scene takes its size when it is created, here from the last row, 960x640.
    EXPECT_EQ(Scene::create()->getContentSize(), director->getWinSize());
}
