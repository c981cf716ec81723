/*
 * Checks how the notification center picks and orders handlers, and what happens when handlers
 * change the observer list during a post. Observers are registered under an owner pointer and an
 * event name, and can be removed by both or by owner alone. The tests use addresses of locals as
 * owners and record calls in a vector or counter.
 */
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // Handlers capture locals of the test by reference, so the center is dropped before another
    // test could post to them.
    void TearDown() override { engine::NotificationCenter::destroyInstance(); }
    engine::NotificationCenter* center() { return engine::NotificationCenter::getInstance(); }
};

TEST_F(NotificationCenterTest, ObserversOfTheNameInOrderOfAdding) {
    std::vector<std::string> calls;
    int a = 0, b = 0;
    center()->addObserver(&a, "event_come_to_foreground", [&](void*) { calls.push_back("a"); });
    center()->addObserver(&b, "event_come_to_foreground", [&](void*) { calls.push_back("b"); });
    center()->addObserver(&a, "other", [&](void*) { calls.push_back("other"); });
    center()->postNotification("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // Removal by owner and name leaves the same owner's "other" registration in place;
    // removeAllObservers() then takes that one too.
    center()->removeObserver(&a, "event_come_to_foreground");
    calls.clear();
    center()->postNotification("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(center()->observerCount("other"), 1u);
    center()->removeAllObservers(&a);
    EXPECT_EQ(center()->observerCount("other"), 0u);
}

TEST_F(NotificationCenterTest, AHandlerMayAddAndRemoveObserversWhilePosting) {
    int owner = 0;
    int other = 0;
    std::vector<std::string> calls;
    center()->addObserver(&owner, "e", [&](void*) {
        calls.push_back("first");
        // The handler removes its own registration and then goes on using its captures, so the
        // center must keep the callable alive until the call returns.
        center()->removeAllObservers(&owner);
        center()->addObserver(&other, "e", [&](void*) { calls.push_back("added"); });
    });
    center()->addObserver(&owner, "e", [&](void*) { calls.push_back("removed"); });
    center()->postNotification("e");
    // The removed one is not called even by the post under way; the added
    // one only from the next post.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    center()->postNotification("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// An observer that unregisters when it dies, destroyed by an earlier
// handler of the same post: its handler must not run on the dead object.
TEST_F(NotificationCenterTest, AnObserverDestroyedDuringThePostIsNotCalled) {
    struct Watcher {
        explicit Watcher(int& seen) : seen(seen) {
            engine::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                                  [this](void*) { ++this->seen; });
        }
        ~Watcher() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
        int& seen;
    };
    int seen = 0;
    std::unique_ptr<Watcher> watcher;
    int closer = 0;
    // Registered before the watcher exists, so it runs first. It captures the pointer by reference
    // and therefore destroys the object assigned to it below.
    center()->addObserver(&closer, "event_come_to_foreground", [&](void*) { watcher.reset(); });
    watcher = std::make_unique<Watcher>(seen);  // reached second

    center()->postNotification("event_come_to_foreground");
    EXPECT_EQ(watcher, nullptr);
    EXPECT_EQ(seen, 0);
}

}  // namespace
