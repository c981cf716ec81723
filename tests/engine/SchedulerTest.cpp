/*
 * Checks when scheduled callbacks fire, in what order, and what happens when they are paused,
 * removed or changed while a pass is running. Some tests step a scheduler directly with update();
 * others put a counting node in the fixture's scene and run whole frames, so that timers,
 * per-frame updates and the node's place in the tree act together. Callbacks write to local
 * counters and lists, so tests that use the director's shared scheduler with local targets clear
 * their entries before those locals go away.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"

using namespace engine;

namespace {

// Counts repeated timers, one-shot timers and per-frame updates separately, so a test can tell
// which kind of entry fired.
class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    void once(float) { ++onces; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int onces = 0;
    int updates = 0;
};

}  // namespace

class SchedulerTest : public SceneTest {
protected:
    // The scene holds the ticker, so the returned pointer is good while the node stays in the
    // tree; a test that takes it out for longer must retain it.
    Ticker* addTicker() {
        Ticker* t = Ticker::create();
        scene->addChild(t);
        return t;
    }
};

TEST_F(SchedulerTest, TimersFireExactCountsOverLongFixedStepRuns) {
    // Expected fires are total time over interval: 3600 frames of 1/60 s are 60 s, and 60 / 0.6 =
    // 100. The long runs would show rounding errors that add up. At 1/30 s a frame is longer than
    // the 0.02 s interval, so some frames must fire twice to reach 100 / 0.02 = 5000. With a delay
    // of 2 s, the 3 s run fires at 2, 2.5 and 3.
    const struct Case {
        float interval;
        unsigned int repeat;
        float delay;
        int frameCount;
        float dt;
        int fires;
    } cases[] = {
        {0.6f, kEndlessRepeat, 0, 3600, 1.0f / 60, 100},      // the match clock over a minute
        {0.6f, kEndlessRepeat, 0, 36000, 1.0f / 60, 1000},    // ten minutes
        {0.6f, kEndlessRepeat, 0, 216000, 1.0f / 60, 6000},   // an hour
        {5.0f, kEndlessRepeat, 0, 3600 * 5, 1.0f / 60, 60},   // news ticker over five minutes
        {20.0f, kEndlessRepeat, 0, 3600 * 10, 1.0f / 60, 30}, // energy refresh over ten minutes
        {0.02f, kEndlessRepeat, 0, 3000, 1.0f / 30, 5000},    // interval shorter than a frame
        {0.5f, 3, 0, 600, 1.0f / 60, 4},                      // repeat 3: four fires
        {0.5f, kEndlessRepeat, 2.0f, 180, 1.0f / 60, 3},      // delay 2 s, then every 0.5 s
        {0, kEndlessRepeat, 0, 100, 1.0f / 60, 100},          // every frame
        {0, 0, 1.0f, 600, 1.0f / 60, 1},                      // once after 1 s
    };
    for (const Case& c : cases) {
        Ticker* t = addTicker();
        t->schedule(&Ticker::tick, c.interval, c.repeat, c.delay);
        frames(c.frameCount, c.dt);
        EXPECT_EQ(t->ticks, c.fires) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay
                                     << " frames " << c.frameCount;
        // Takes the timer away with its node, so the next case does not also step this one.
        t->removeFromParent(true);
    }
}

TEST_F(SchedulerTest, SchedulerDirectlyWithDoubleExactFrames) {
    // The same count whether frame times are rounded up (float) or not.
    Scheduler scheduler;
    int fires = 0;
    // Its address serves as the timer's target key; the value is not used.
    int target = 0;
    scheduler.schedule([&](float) { ++fires; }, &target, "clock", 0.6f, kEndlessRepeat, 0, false);
    for (int i = 0; i < 3600; ++i) scheduler.update(static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(fires, 100);
}

TEST_F(SchedulerTest, AVeryLongFrameFiresABoundedBacklog) {
    Scheduler scheduler;
    int fires = 0;
    int target = 0;
    scheduler.schedule([&](float) { ++fires; }, &target, "clock", 0.1f, kEndlessRepeat, 0, false);
    scheduler.update(36000.0f);  // ten hours in the background
    // 36000 / 0.1 is 360000 due fires, but one update stops at the limit.
    EXPECT_EQ(fires, static_cast<int>(Scheduler::kMaxFiresPerFrame));
    // The rest of the backlog is dropped, not carried over: half an interval fires nothing, and
    // the second half completes exactly one more fire.
    scheduler.update(0.05f);
    EXPECT_EQ(fires, static_cast<int>(Scheduler::kMaxFiresPerFrame));
    scheduler.update(0.05f);
    EXPECT_EQ(fires, static_cast<int>(Scheduler::kMaxFiresPerFrame) + 1);
}

TEST_F(SchedulerTest, OrderIsPriorityThenInsertion) {
    std::vector<std::string> order;
    // Updates run before timers even though timer1 was scheduled first. Lower priorities go first,
    // and equal ones, such as the two at 0, keep the order in which they were added.
    Scheduler& s = *director->getScheduler();
    int a = 0, b = 0, c = 0, d = 0;
    s.schedule([&](float) { order.push_back("timer1"); }, &a, "t", 0, kEndlessRepeat, 0, false);
    s.scheduleUpdate([&](float) { order.push_back("upd0-b"); }, &b, 0, false);
    s.scheduleUpdate([&](float) { order.push_back("upd-5"); }, &c, -5, false);
    s.scheduleUpdate([&](float) { order.push_back("upd0-d"); }, &d, 0, false);
    s.schedule([&](float) { order.push_back("timer2"); }, &b, "t", 0, kEndlessRepeat, 0, false);
    s.scheduleUpdate([&](float) { order.push_back("upd3"); }, &a, 3, false);
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"upd-5", "upd0-b", "upd0-d", "upd3", "timer1", "timer2"}));
    // This scheduler belongs to the director and outlives the test, while its callbacks refer to
    // local variables, so they must go before the function returns.
    s.unscheduleAll();
}

TEST_F(SchedulerTest, ScheduleOnceUnscheduleAndUpdate) {
    Ticker* t = addTicker();
    t->scheduleOnce(&Ticker::once, 0.5f);
    t->schedule(&Ticker::tick, 0.1f);
    t->scheduleUpdate();
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    frames(60);
    // Sixty frames are one second, long enough for a second fire at 0.5 s intervals; a one-shot
    // timer fires once and is then no longer scheduled.
    EXPECT_EQ(t->onces, 1);
    EXPECT_FALSE(t->isScheduled(&Ticker::once));
    EXPECT_EQ(t->ticks, 10);
    EXPECT_EQ(t->updates, 60);
    t->unschedule(&Ticker::tick);
    t->unscheduleUpdate();
    frames(60);
    EXPECT_EQ(t->ticks, 10);
    EXPECT_EQ(t->updates, 60);
}

TEST_F(SchedulerTest, PauseAndResumeHoldTheTargetIncludingNewTimers) {
    Ticker* t = addTicker();
    t->schedule(&Ticker::tick, 0.25f);
    frames(30);
    EXPECT_EQ(t->ticks, 2);
    t->pauseAll();
    // Added while the target is paused, so it must wait as well; otherwise updates would already
    // be 60 by the check below.
    t->scheduleUpdate();
    frames(60);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_EQ(t->updates, 0);
    t->resumeAll();
    frames(30);
    // Half a second after resuming adds 0.5 / 0.25 = 2 fires to the earlier 2. The second spent
    // paused is not caught up, or the count would be 8.
    EXPECT_EQ(t->ticks, 4);
    EXPECT_EQ(t->updates, 30);
}

TEST_F(SchedulerTest, TimersOfANodeOffTheTreeWaitAndCleanupRemovesThem) {
    Ticker* t = addTicker();
    // Removal drops the parent's hold on the node, so the test keeps its own until the scene has
    // taken the node back.
    t->retain();
    t->removeFromParent(false);  // exits: paused, still scheduled
    t->schedule(&Ticker::tick, 0.1f);
    frames(30);
    EXPECT_EQ(t->ticks, 0);
    scene->addChild(t);
    t->release();
    frames(30);
    // Counting starts when the node enters the tree again: 30 frames are 0.5 s, which gives 5
    // fires. The 0.5 s spent outside adds nothing.
    EXPECT_EQ(t->ticks, 5);
    t->removeFromParent(true);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndScheduleAnything) {
    Scheduler& s = *director->getScheduler();
    int a = 0, b = 0;
    std::vector<std::string> calls;
    // a's timer unschedules b's (later in the frame) and itself, and schedules a new one.
    s.schedule(
        [&](float) {
            calls.push_back("a");
            s.unschedule("t", &b);
            s.unschedule("t", &a);
            s.schedule([&](float) { calls.push_back("new"); }, &a, "n", 0, 0, 0, false);
        },
        &a, "t", 0, kEndlessRepeat, 0, false);
    s.schedule([&](float) { calls.push_back("b"); }, &b, "t", 0, kEndlessRepeat, 0, false);
    s.update(0.1f);
    // Timer b was due in this pass but is removed before its turn, and the timer scheduled during
    // the pass does not join it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    s.update(0.1f);
    // Interval 0 with repeat 0 means one fire in the next pass, so the third update adds nothing
    // to the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "new"}));
    s.update(0.1f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SchedulerTest, ATimerMayRemoveItsOwnNodeAndReplaceTheScene) {
    Ticker* t = addTicker();
    int fired = 0;
    t->schedule(
        [&, t](float) {
            // The callback takes away its own node and then the scene, while its timer is still
            // being run. The timer must end there: 30 frames would otherwise hold five fires.
            ++fired;
            t->removeFromParent(true);
            director->replaceScene(Scene::create());
        },
        "leave", 0.1f);
    frames(30);
    EXPECT_EQ(fired, 1);
    EXPECT_NE(director->getRunningScene(), scene);
}

TEST_F(SchedulerTest, ReschedulingAKeyChangesOnlyItsInterval) {
    Ticker* t = addTicker();
    t->schedule(&Ticker::tick, 0.5f);
    t->schedule(&Ticker::tick, 0.25f);
    // The same method is the same key, so the second call replaces the interval and adds no timer.
    // One second at 0.25 s gives 4 fires; the old interval would give 2, and two timers together
    // 6.
    EXPECT_EQ(director->getScheduler()->getTimerCount(t), 1u);
    frames(60);
    EXPECT_EQ(t->ticks, 4);
}

// Per-frame updates changed by an update of the same pass: a new one waits
// for the next pass (in its priority's place), one removed before its turn
// does not run, and one that removes and adds itself runs once a pass.
TEST_F(SchedulerTest, UpdatesScheduledMidPassJoinTheNextPass) {
    Scheduler& s = *director->getScheduler();
    int a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> calls;
    // Limits the changes to the first pass, so the second pass shows their settled result.
    bool first = true;
    s.scheduleUpdate(
        [&](float) {
            calls.push_back("a");
            if (!first) return;
            first = false;
            s.unscheduleUpdate(&b);
            s.scheduleUpdate([&](float) { calls.push_back("c"); }, &c, -10, false);
        },
        &a, 0, false);
    s.scheduleUpdate([&](float) { calls.push_back("b"); }, &b, 5, false);
    // The function refers to itself by reference in order to schedule itself again, so it must
    // outlive its entry; unscheduleAll at the end of the test sees to that.
    std::function<void(float)> again = [&](float) {
        calls.push_back("d");
        s.unscheduleUpdate(&d);
        s.scheduleUpdate(again, &d, 9, false);
    };
    s.scheduleUpdate(again, &d, 9, false);

    s.update(kFrame);
    // b is gone before its turn at priority 5. d adds itself again at 9 but still runs once, and c
    // waits although it was added in this pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"}));
    calls.clear();
    s.update(kFrame);
    // c now runs ahead of a because its priority of -10 sorts first, not because of when it was
    // added.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_FALSE(s.isUpdateScheduled(&b));
    s.unscheduleAll();
}

TEST_F(SchedulerTest, ClosuresOfEntriesRemovedBetweenFramesAreFreedAtOnce) {
    struct Row {
        const char* name;
        std::function<void(Ticker*)> remove;
    };
    const Row rows[] = {
        {"unschedule", [](Ticker* t) { t->unschedule("hold"); }},
        {"unscheduleAll", [](Ticker* t) { t->unscheduleAll(); }},
        {"cleanup", [](Ticker* t) { t->removeFromParent(true); }},
    };
    for (const Row& row : rows) {
        Ticker* t = addTicker();
        Node* held = Node::create();
        Retained<Node> keep(held);
        // Measured with keep already holding the node, so the one extra reference below is the
        // copy inside the scheduled closure.
        const unsigned int before = held->getReferenceCount();
        t->schedule([keep](float) {}, "hold", 0.1f);
        EXPECT_EQ(held->getReferenceCount(), before + 1) << row.name;
        row.remove(t);
        // Checked before another frame runs: the closure must be released by the removal itself
        // and not by a later clean-up pass.
        EXPECT_EQ(held->getReferenceCount(), before) << row.name;
        frames(1);
    }
}

TEST_F(SchedulerTest, ANodePausedBeforeItHasEntriesHoldsTheOnesItGets) {
    Ticker* t = addTicker();
    // The pause has to be remembered for the target even though the scheduler has no entry of it
    // yet.
    t->pauseAll();
    t->schedule(&Ticker::tick, 0);
    t->scheduleUpdate();
    frames(10);
    EXPECT_EQ(t->ticks, 0);
    EXPECT_EQ(t->updates, 0);
    t->resumeAll();
    frames(10);
    EXPECT_EQ(t->ticks, 10);
    EXPECT_EQ(t->updates, 10);
}

// Many nodes leaving between frames leave removed entries behind in bulk;
// the ones that stay, and nodes that come later (perhaps at a freed
// address), keep exact counts.
TEST_F(SchedulerTest, ManyNodesLeavingAtOnceLeaveTheOthersExact) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 300; ++i) {
        Ticker* t = addTicker();
        t->schedule(&Ticker::tick, 0);
        // Half of the nodes get a second kind of entry, so the removals below leave gaps among
        // both updates and timers.
        if (i % 2 == 0) t->scheduleUpdate();
        tickers.push_back(t);
    }
    frames(2);
    std::vector<Ticker*> stayed;
    for (size_t i = 0; i < tickers.size(); ++i) {
        // Keeps 100 of the 300, spread evenly, so entries that stay sit between entries that go.
        if (i % 3 == 0) {
            stayed.push_back(tickers[i]);
        } else {
            tickers[i]->removeFromParent(true);
        }
    }
    frames(1);  // the frame pool frees the ones that left
    std::vector<Ticker*> late;
    for (int i = 0; i < 100; ++i) {
        late.push_back(addTicker());
        late.back()->schedule(&Ticker::tick, 0);
        // A count above 1 would mean that a new node had picked up entries left by an old one at
        // the same address.
        EXPECT_EQ(director->getScheduler()->getTimerCount(late.back()), 1u);
    }
    frames(3);
    // The ones that stayed ran 2 + 1 + 3 = 6 frames; the late ones saw the last 3.
    for (Ticker* t : stayed) EXPECT_EQ(t->ticks, 6);
    for (Ticker* t : late) EXPECT_EQ(t->ticks, 3);
}

// A dying owner forgets its pause along with its entries, or a new object at
// its address would start paused; clearing the entries alone keeps the pause.
TEST_F(SchedulerTest, ClearingATargetKeepsItsPauseForgettingItDoesNot) {
    const struct {
        const char* name;
        void (Scheduler::*clear)(const void*);
        bool pausedAfter;
    } rows[] = {
        {"unscheduleAllForTarget", &Scheduler::unscheduleAllForTarget, true},
        {"forgetTarget", &Scheduler::forgetTarget, false},
    };
    Scheduler& s = *director->getScheduler();
    for (const auto& row : rows) {
        int target = 0;
        // The last argument schedules the entry paused, which pauses the target too, so there is a
        // pause to keep or forget.
        s.schedule([](float) {}, &target, "key", 0, kEndlessRepeat, 0, true);
        s.scheduleUpdate([](float) {}, &target, 0, true);
        (s.*row.clear)(&target);
        EXPECT_FALSE(s.hasEntries(&target)) << row.name;
        EXPECT_EQ(s.isTargetPaused(&target), row.pausedAfter) << row.name;
        // Clears the pause that the first row leaves behind, since the next row's target may well
        // sit at the same stack address.
        s.resumeTarget(&target);
    }
}
