#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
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

    center()->removeObserver(&a, "event_come_to_foreground");
    calls.clear();
    center()->postNotification("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(center()->observerCount("other"), 1u);
    center()->removeAllObservers(&a);
    EXPECT_EQ(center()->observerCount("other"), 0u);
}

TEST_F(NotificationCenterTest, AHandlerMayRemoveObserversWhilePosting) {
    int owner = 0;
    int calls = 0;
    center()->addObserver(&owner, "e", [&](void*) {
        ++calls;
        center()->removeAllObservers(&owner);
    });
    center()->addObserver(&owner, "e", [&](void*) { ++calls; });
    center()->postNotification("e");
    EXPECT_EQ(calls, 2);  // the post runs on what was registered when it began
    center()->postNotification("e");
    EXPECT_EQ(calls, 2);
}

}  // namespace
