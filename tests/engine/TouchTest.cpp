/*
 * Checks who gets a touch, in what order, and what happens when handlers or fingers change during
 * dispatch. Tests register handlers with the TouchDispatcher, feed it touches by finger id, and
 * compare the calls, logged as words, with one expected line. Single-touch handlers are asked
 * first, by rising priority and the latest registered first among equals; a claim brings a handler
 * the later events of that touch, and a swallowing claim hides it from the rest. Multi-touch
 * handlers come last and get what was not swallowed. The dispatcher is a singleton, destroyed
 * around each test.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/TouchDispatcher.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Puts one space between entries: "began:a" and "ended:a" give "began:a ended:a". An empty log
// gives an empty string, which stands for no calls at all.
std::string join(const Log& log) {
    std::string out;
    for (const std::string& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Implements both handler kinds; the way it is registered decides which callbacks it gets. The log
// is kept by reference, so several recorders can write to one log and show their order, and it
// must exist for as long as touches are dispatched.
class Recorder : public SingleTouchHandler, public MultiTouchHandler {
public:
    Recorder(std::string name, Log& log, bool claims = true) : name_(std::move(name)), log_(log), claims_(claims) {}

    bool onTouchBegan(Touch* touch, Event*) override {
        // Logged before onBegan runs, so whatever the hook sets off appears after this entry.
        log_.push_back("began:" + name_ + idSuffix(touch));
        if (onBegan) onBegan(touch);
        return claims_;
    }
    void onTouchMoved(Touch* touch, Event*) override { log_.push_back("moved:" + name_ + idSuffix(touch)); }
    void onTouchEnded(Touch* touch, Event*) override { log_.push_back("ended:" + name_ + idSuffix(touch)); }
    void onTouchCancelled(Touch* touch, Event*) override { log_.push_back("cancelled:" + name_ + idSuffix(touch)); }
    void onTouchesBegan(const TouchSet& touches, Event*) override {
        // Logs the number of touches and not their ids: one finger for "all" gives
        // "all-began:allx1".
        log_.push_back("all-began:" + name_ + "x" + std::to_string(touches.size()));
    }
    void onTouchesEnded(const TouchSet& touches, Event*) override {
        log_.push_back("all-ended:" + name_ + "x" + std::to_string(touches.size()));
    }

    // Optional hook that runs inside the dispatch, before the claim is returned; tests use it to
    // change handlers or feed in touches at that moment.
    std::function<void(Touch*)> onBegan;
    bool showIds = false;

private:
    std::string idSuffix(Touch* t) const { return showIds ? "#" + std::to_string(t->getID()) : ""; }
    std::string name_;
    Log& log_;
    bool claims_;
};

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { TouchDispatcher::destroyInstance(); }
    void TearDown() override { TouchDispatcher::destroyInstance(); }
    TouchDispatcher& dispatcher() { return *TouchDispatcher::getInstance(); }
    // Handlers outlive the dispatcher, which is torn down first.
    template <class T, class... Args>
    T& make(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the pointer is moved away. It stays valid as owned_ grows, because the
        // vector moves its pointers and not the objects.
        T& ref = *object;
        owned_.push_back(std::move(object));
        return ref;
    }
    std::vector<std::unique_ptr<TouchHandler>> owned_;
    // Down and up at the same place. A handler that declines the touch logs the first half only.
    void tap(int id = 1) {
        dispatcher().touchBegan(id, Vec2(10, 10));
        dispatcher().touchEnded(id, Vec2(10, 10));
    }
};

// The swallows flag is given to the dispatcher at registration, while claims is what the handler
// itself returns from onTouchBegan. Swallowing takes effect only together with a claim, as the
// toast case shows.
struct HandlerSetup {
    const char* name;
    int priority;
    bool swallows;
    bool claims;
};

struct OrderCase {
    const char* what;
    std::vector<HandlerSetup> handlers;  // in registration order
    const char* expected;               // log of one tap
};

// In the last case a, b and c share priority -128, so c is asked first and claims without
// swallowing, b claims and swallows, and a hears nothing.
TEST_F(TouchTest, PriorityRegistrationOrderAndSwallowing) {
    const std::vector<OrderCase> cases = {
        {"lower priority first, swallowed", {{"screen", 0, true, true}, {"dialog", -129, true, true}},
         "began:dialog ended:dialog"},
        {"equal priority: later registered first", {{"screen", -128, true, true}, {"button", -128, true, true}},
         "began:button ended:button"},
        {"non-swallowing claimer passes the touch on", {{"list", -128, false, true}, {"under", 0, true, true}},
         "began:list began:under ended:list ended:under"},
        {"a declined touch goes on", {{"toast", -130, true, false}, {"dialog", -129, true, true}},
         "began:toast began:dialog ended:dialog"},
        {"the priorities in use, registered shuffled",
         {{"p0", 0, false, true}, {"p-128", -128, false, true}, {"p-138", -138, false, true},
          {"p-127", -127, false, true}, {"p-130", -130, false, true}, {"p-129", -129, false, true}},
         "began:p-138 began:p-130 began:p-129 began:p-128 began:p-127 began:p0 "
         "ended:p-138 ended:p-130 ended:p-129 ended:p-128 ended:p-127 ended:p0"},
        {"swallow stops later equal-priority handlers", {{"a", -128, false, true}, {"b", -128, true, true},
                                                         {"c", -128, false, true}},
         "began:c began:b ended:c ended:b"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        TouchDispatcher::destroyInstance();
        Log log;
        std::vector<std::unique_ptr<Recorder>> handlers;
        for (const HandlerSetup& s : c.handlers) {
            handlers.push_back(std::make_unique<Recorder>(s.name, log, s.claims));
            dispatcher().addSingleHandler(handlers.back().get(), s.priority, s.swallows);
        }
        tap();
        EXPECT_EQ(join(log), c.expected);
        // The dispatcher was given plain pointers to handlers that die at the end of this pass, so
        // it has to go before them.
        TouchDispatcher::destroyInstance();
    }
}

TEST_F(TouchTest, StandardHandlersSeeOnlyUnswallowedTouches) {
    Log log;
    auto& grab = make<Recorder>("grab", log);
    auto& all = make<Recorder>("all", log);
    // The priority orders handlers of one kind only: -200 would come before 0, but the
    // single-touch handler is still asked first.
    dispatcher().addMultiHandler(&all, -200);  // multi-touch handlers still come after single-touch ones
    dispatcher().addSingleHandler(&grab, 0, true);
    grab.showIds = true;

    // Two fingers: the swallowing handler claims both, the standard one sees none.
    dispatcher().touchesBegan({{1, Vec2(0, 0)}, {2, Vec2(5, 5)}});
    EXPECT_EQ(join(log), "began:grab#1 began:grab#2");

    log.clear();
    dispatcher().touchesEnded({{1, Vec2(0, 0)}, {2, Vec2(5, 5)}});
    EXPECT_EQ(join(log), "ended:grab#1 ended:grab#2");

    log.clear();
    dispatcher().removeHandler(&grab);
    // Claims without swallowing, so the same touch also reaches the multi-touch handler, after
    // peek at both down and up.
    auto& peek = make<Recorder>("peek", log, true);
    dispatcher().addSingleHandler(&peek, 0, false);
    tap();
    EXPECT_EQ(join(log), "began:peek all-began:allx1 ended:peek all-ended:allx1");
}

TEST_F(TouchTest, MovesAndEndsGoOnlyToClaimersOfThatTouch) {
    Log log;
    // Each claims only touches on its half of the screen.
    struct Half : Recorder {
        using Recorder::Recorder;
        bool leftSide = true;
        bool onTouchBegan(Touch* t, Event* e) override {
            // The edge at 480 belongs to the right half. With x = 100 the comparison is true, so l
            // (leftSide true) claims and r declines.
            bool mine = (t->getLocation().x < 480) == leftSide;
            // The recorder is called first, so a declined touch is logged as well; putting mine in
            // front would skip that entry.
            return Recorder::onTouchBegan(t, e) && mine;
        }
    };
    auto& l = make<Half>("l", log);
    auto& r = make<Half>("r", log);
    l.showIds = r.showIds = true;
    r.leftSide = false;
    dispatcher().addSingleHandler(&l, 0, true);
    // Registered last, so r is asked first. It declines touch 7, which goes on to l, but swallows
    // touch 8, which l never sees.
    dispatcher().addSingleHandler(&r, 0, true);

    dispatcher().touchesBegan({{7, Vec2(100, 100)}, {8, Vec2(800, 100)}});
    EXPECT_EQ(join(log), "began:r#7 began:l#7 began:r#8");
    log.clear();
    dispatcher().touchMoved(7, Vec2(130, 90));
    EXPECT_EQ(join(log), "moved:l#7");
    log.clear();
    dispatcher().touchEnded(8, Vec2(800, 100));
    dispatcher().touchEnded(7, Vec2(130, 90));
    dispatcher().touchEnded(7, Vec2(130, 90));  // already over: ignored
    EXPECT_EQ(join(log), "ended:r#8 ended:l#7");
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, TouchKeepsStartAndPreviousLocation) {
    Log log;
    // Each move overwrites the three points, so the checks see the second move: start (10,20),
    // previous (15,25), location (30,40). The start stays put while the previous point follows one
    // step behind.
    struct Probe : SingleTouchHandler {
        Vec2 start, previous, location;
        bool onTouchBegan(Touch*, Event*) override { return true; }
        void onTouchMoved(Touch* t, Event*) override {
            start = t->getStartLocation();
            previous = t->getPreviousLocation();
            location = t->getLocation();
        }
    };
    auto& probe = make<Probe>();
    dispatcher().addSingleHandler(&probe, 0, true);
    dispatcher().touchBegan(1, Vec2(10, 20));
    dispatcher().touchMoved(1, Vec2(15, 25));
    dispatcher().touchMoved(1, Vec2(30, 40));
    EXPECT_FLOAT_EQ(probe.start.x, 10);
    EXPECT_FLOAT_EQ(probe.previous.x, 15);
    EXPECT_FLOAT_EQ(probe.location.y, 40);
}

TEST_F(TouchTest, FingerReportedDownTwiceCancelsTheOldTouch) {
    Log log;
    auto& a = make<Recorder>("a", log);
    dispatcher().addSingleHandler(&a, 0, true);
    dispatcher().touchBegan(1, Vec2(0, 0));
    // A second down without an up: the old touch is cancelled before the new one begins, so every
    // began the handler gets is matched by a cancelled or an ended.
    dispatcher().touchBegan(1, Vec2(0, 0));
    dispatcher().touchEnded(1, Vec2(0, 0));
    EXPECT_EQ(join(log), "began:a cancelled:a began:a ended:a");
}

TEST_F(TouchTest, ChangesDuringDispatchTakeEffectAfterIt) {
    Log log;
    auto& first = make<Recorder>("first", log, false);
    auto& second = make<Recorder>("second", log, false);
    auto& late = make<Recorder>("late", log, true);
    dispatcher().addSingleHandler(&second, 0, true);
    dispatcher().addSingleHandler(&first, -10, true);
    // While the touch is dispatched: register a handler in front of everyone
    // and drop the one after.
    first.onBegan = [&](Touch*) {
        // With priority -200 this handler would be in front of everyone, but the touch under way
        // does not go back to it; it waits for the next one.
        dispatcher().addSingleHandler(&late, -200, true);
        dispatcher().removeHandler(&second);
    };
    tap();
    // The first handler declined, so the touch would have gone on to second; having been removed,
    // second is skipped at once.
    EXPECT_EQ(join(log), "began:first");

    log.clear();
    first.onBegan = nullptr;
    tap();
    // Now late is asked first and swallows the touch, so first logs nothing.
    EXPECT_EQ(join(log), "began:late ended:late");
}

// A handler whose only owner is the dispatcher, as a layer that removes its
// own node is: unregistering from inside its callback must not free it
// while the callback is still running.
class SelfRemoving : public SingleTouchHandler {
public:
    SelfRemoving(int& destroyed, Log& log) : destroyed_(destroyed), log_(log) {}
    ~SelfRemoving() override { ++destroyed_; }
    // The count starts at 0, so the reference taken by the dispatcher is the first and only one.
    // The object deletes itself when that is given back, so it must be made with new and must not
    // go through make(), which would free it a second time.
    void retainHandler() override { ++refs_; }
    void releaseHandler() override {
        if (--refs_ == 0) delete this;
    }
    bool onTouchBegan(Touch*, Event*) override {
        TouchDispatcher::getInstance()->removeHandler(this);
        // Uses members after the removal, which works only if the dispatcher keeps the object
        // alive until the callback returns. The counter lives in the test, so it can still be read
        // once the object is gone.
        log_.push_back(destroyed_ ? "freed-too-early" : "still-alive");
        return true;
    }

private:
    int refs_ = 0;
    int& destroyed_;
    Log& log_;
};

TEST_F(TouchTest, HandlerUnregisteringItselfSurvivesItsCallback) {
    Log log;
    int destroyed = 0;
    auto* h = new SelfRemoving(destroyed, log);
    dispatcher().addSingleHandler(h, 0, true);
    auto& below = make<Recorder>("below", log);
    dispatcher().addSingleHandler(&below, 1, true);
    tap();
    // The up of this tap reaches nobody who logs it: the claimer has left, and below was never
    // offered the swallowed touch.
    EXPECT_EQ(join(log), "still-alive");  // it claimed and swallowed, then left
    // Exactly 1 by the end of the tap: the object was neither leaked nor deleted twice.
    EXPECT_EQ(destroyed, 1);
    log.clear();
    tap();
    EXPECT_EQ(join(log), "began:below ended:below");
}

// A handler that reports its own finger up and down again (a test helper or
// host glue tapping from inside a callback): the handlers after it still get
// the touch they were handed, and the new touch is dispatched on its own.
TEST_F(TouchTest, AFingerReportedAgainFromInsideItsDispatchIsSafe) {
    Log log;
    auto& later = make<Recorder>("later", log);
    auto& first = make<Recorder>("first", log);
    later.showIds = first.showIds = true;
    dispatcher().addSingleHandler(&later, 0, false);
    dispatcher().addSingleHandler(&first, 0, false);
    // The down sent from inside the hook calls the hook again; without this flag it would go on
    // without end.
    bool again = true;
    first.onBegan = [&](Touch*) {
        if (!again) return;
        again = false;
        // No ended entry follows, as first has not yet returned its claim and later has not been
        // asked.
        dispatcher().touchEnded(1, Vec2(5, 5));
        dispatcher().touchBegan(1, Vec2(6, 6));
    };
    dispatcher().touchBegan(1, Vec2(4, 4));
    dispatcher().touchEnded(1, Vec2(6, 6));
    // The inner down is dispatched at once and reaches first and later; then the outer one resumes
    // and reaches later. The final up ends just the inner touch, so each handler gets one ended
    // for two began.
    EXPECT_EQ(join(log), "began:first#1 began:first#1 began:later#1 began:later#1 ended:first#1 ended:later#1");
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, DisabledDispatchIgnoresTouches) {
    Log log;
    auto& a = make<Recorder>("a", log);
    dispatcher().addSingleHandler(&a, 0, true);
    // Switched off before the tap, so not even the began call is made for a handler that would
    // claim it.
    dispatcher().setDispatchEvents(false);
    tap();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, PriorityChangeKeepsRegistrationOrder) {
    Log log;
    auto& a = make<Recorder>("a", log);
    auto& b = make<Recorder>("b", log);
    dispatcher().addSingleHandler(&a, -128, true);
    dispatcher().addSingleHandler(&b, 0, true);
    // Before this call b stood behind a, at 0 against -128.
    dispatcher().setPriority(-128, &b);  // b was registered later: served first at equal priority
    tap();
    EXPECT_EQ(join(log), "began:b ended:b");
    EXPECT_EQ(dispatcher().getPriority(&b), -128);
}

}  // namespace

namespace {

// A multi-touch handler that logs every step with the ids it was given.
class TouchesRecorder : public MultiTouchHandler {
public:
    explicit TouchesRecorder(Log& log) : log_(log) {}
    void onTouchesBegan(const TouchSet& touches, Event*) override { record("began", touches); }
    void onTouchesMoved(const TouchSet& touches, Event*) override { record("moved", touches); }
    void onTouchesEnded(const TouchSet& touches, Event*) override { record("ended", touches); }
    void onTouchesCancelled(const TouchSet& touches, Event*) override { record("cancelled", touches); }

private:
    void record(const char* step, const TouchSet& touches) {
        std::vector<int> ids;
        for (Touch* t : touches) ids.push_back(t->getID());
        // Sorted so that the text does not depend on the order in which the set hands out its
        // touches: fingers 2 and 1 still give "#1#2".
        std::sort(ids.begin(), ids.end());
        std::string line = std::string("all-") + step;
        for (int id : ids) line += "#" + std::to_string(id);
        log_.push_back(line);
    }
    Log& log_;
};

}  // namespace

// A multi-touch handler follows its fingers through moves and a cancel; a
// finger a swallowing handler took never reaches it.
TEST_F(TouchTest, MultiTouchHandlerSeesMovesAndCancelsOfItsFingers) {
    Log log;
    auto& grab = make<Recorder>("grab", log);
    auto& all = make<TouchesRecorder>(log);
    grab.showIds = true;
    dispatcher().addMultiHandler(&all, 0);
    dispatcher().touchesBegan({{1, Vec2(0, 0)}, {2, Vec2(5, 5)}});
    // Added after fingers 1 and 2 went down, so those stay with the multi-touch handler and grab
    // can take only finger 3.
    dispatcher().addSingleHandler(&grab, 0, true);
    dispatcher().touchBegan(3, Vec2(9, 9));  // taken by the swallowing handler

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expected;
    };
    // The steps build on one another and must stay in this order: the last one needs the cancel
    // before it to have ended finger 1. In that cancel the single-touch handler hears of finger 3
    // first, then the multi-touch handler gets 1 and 2 in one call.
    const Step steps[] = {
        {"both fingers move", [&] { dispatcher().touchesMoved({{1, Vec2(1, 1)}, {2, Vec2(6, 6)}}); },
         "all-moved#1#2"},
        {"one finger moves", [&] { dispatcher().touchMoved(2, Vec2(7, 7)); }, "all-moved#2"},
        {"the swallowed finger moves", [&] { dispatcher().touchMoved(3, Vec2(8, 8)); }, "moved:grab#3"},
        {"the system cancels all three",
         [&] { dispatcher().touchesCancelled({{1, Vec2(1, 1)}, {2, Vec2(7, 7)}, {3, Vec2(8, 8)}}); },
         "cancelled:grab#3 all-cancelled#1#2"},
        {"a cancelled finger moving again is unknown", [&] { dispatcher().touchMoved(1, Vec2(2, 2)); }, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before each step, so the expected text covers that step alone; an empty text
        // means that no handler was called.
        log.clear();
        step.act();
        EXPECT_EQ(join(log), step.expected);
    }
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}
