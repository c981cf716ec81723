#include "EngineTestFixture.h"
#include "actions/Actions.h"
#include "base/FramePool.h"
#include "base/Retained.h"
#include "node/Scene.h"

using namespace engine;

namespace {

// Counts live instances so a test can see when the pool freed them.
class Counted : public Node {
public:
    static Counted* create() { return createAutoreleased<Counted>(); }
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static int alive;
};
int Counted::alive = 0;

class Failing : public Node {
public:
    bool init() override { return false; }
};

}  // namespace

class FramePoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Counted::alive = 0;
    }
};

TEST_F(FramePoolTest, UnownedObjectsDieAtTheEndOfTheFrameOwnedOnesLive) {
    Counted::create();
    Counted* kept = Counted::create();
    kept->retain();
    Scene* scene = Scene::create();
    scene->addChild(Counted::create());
    director->runWithScene(scene);
    EXPECT_EQ(Counted::alive, 3);
    frames(1);
    EXPECT_EQ(Counted::alive, 2);  // the kept one and the one in the running scene
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 1);
}

TEST_F(FramePoolTest, RemovedChildLivesUntilTheFrameEnds) {
    Scene* scene = Scene::create();
    Counted* child = Counted::create();
    scene->addChild(child);
    director->runWithScene(scene);
    frames(1);
    scene->removeChild(child, true);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_TRUE(FramePool::getInstance().contains(child));
    frames(1);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(FramePoolTest, FactoryYieldsNothingWhenInitFails) {
    EXPECT_EQ(createAutoreleased<Failing>(), nullptr);
    EXPECT_EQ(FramePool::getInstance().getObjectCount(), 0u);
    EXPECT_EQ(Sequence::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(JumpBy::create(1, Vec2(), 10, 0), nullptr);
}

TEST_F(FramePoolTest, RetainedHoldsOneReference) {
    Counted* raw = Counted::create();
    {
        Retained<Counted> held(raw);
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        Retained<Counted> copy = held;
        EXPECT_EQ(raw->getReferenceCount(), 3u);
        copy.reset(raw);  // resetting to the same object keeps it
        EXPECT_EQ(raw->getReferenceCount(), 3u);
    }
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    frames(1);
    EXPECT_EQ(Counted::alive, 0);
}

// Run under LeakSanitizer by test.sh: a tree with actions, timers and a user
// object, torn down by a scene change and the director's end, leaks nothing.
TEST_F(FramePoolTest, ScenesWithActionsAndTimersLeakNothing) {
    Scene* scene = Scene::create();
    for (int i = 0; i < 20; ++i) {
        Counted* node = Counted::create();
        node->setUserObject(Counted::create());
        node->runAction(Forever::create(RotateBy::create(1, 90)));
        node->runAction(Sequence::create(Delay::create(0.1f), RemoveFromParent::create()));
        node->schedule([](float) {}, "tick", 0.05f);
        scene->addChild(node);
    }
    // Nodes removed without cleanup keep paused actions; they must still go.
    Counted* detached = Counted::create();
    detached->runAction(MoveBy::create(10, Vec2(1, 1)));
    scene->addChild(detached);
    director->runWithScene(scene);
    frames(3);
    scene->removeChild(detached, false);
    frames(10);
    director->replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(Counted::alive, 0);
    director->end();
    frames(1);
    EXPECT_TRUE(director->hasEnded());
}
