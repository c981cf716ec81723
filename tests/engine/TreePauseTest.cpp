#include "EngineTestFixture.h"
#include "actions/Actions.h"
#include "node/Scene.h"

using namespace engine;

namespace {

class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
};

// A root with a child and a grandchild, each ticking every 0.5 s, updating
// every frame and moving 60 px right in 1 s (an action takes its first step
// in the frame after it starts: 61 frames).
class TreePauseTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        root = add(scene);
        child = add(root);
        grandchild = add(child);
    }
    Ticker* add(Node* parent) {
        Ticker* t = Ticker::create();
        parent->addChild(t);
        t->schedule(&Ticker::tick, 0.5f);
        t->scheduleUpdate();
        t->runAction(MoveBy::create(1, Vec2(60, 0)));
        return t;
    }
    std::vector<Ticker*> all() const { return {root, child, grandchild}; }

    Ticker* root = nullptr;
    Ticker* child = nullptr;
    Ticker* grandchild = nullptr;
};

TEST_F(TreePauseTest, EveryNodeOfTheTreeStopsWhereItStoodAndGoesOnFromThere) {
    frames(31);  // half way: one tick, 31 updates, 30 px
    root->pauseTree();
    frames(300);
    for (Ticker* t : all()) {
        EXPECT_TRUE(t->isTreeHeld());
        EXPECT_EQ(t->ticks, 1);
        EXPECT_EQ(t->updates, 31);
        EXPECT_NEAR(t->getPositionX(), 30, 0.01);
    }
    root->resumeTree();
    frames(30);
    for (Ticker* t : all()) {
        EXPECT_FALSE(t->isTreeHeld());
        EXPECT_EQ(t->ticks, 2);
        EXPECT_EQ(t->updates, 61);
        EXPECT_NEAR(t->getPositionX(), 60, 0.01);
        EXPECT_EQ(t->runningActionCount(), 0u);
    }
}

TEST_F(TreePauseTest, WhatANodeOfTheHeldTreeStartsWaitsWithIt) {
    int late = 0;
    root->pauseTree();
    child->schedule([&late](float) { ++late; }, "late", 0);
    grandchild->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    frames(60);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(grandchild->getPositionY(), 0);
    root->resumeTree();
    frames(31);
    EXPECT_EQ(late, 31);
    EXPECT_NEAR(grandchild->getPositionY(), 30, 0.01);
}

// A pop-up added over a held screen, and a node taken out of it, run.
TEST_F(TreePauseTest, NodesThatJoinOrLeaveTheHeldTreeAreNotHeld) {
    root->pauseTree();
    Ticker* popup = add(root);
    child->retain();
    child->removeFromParent(false);
    scene->addChild(child);
    child->release();
    frames(31);
    EXPECT_EQ(popup->ticks, 1);
    EXPECT_NEAR(popup->getPositionX(), 30, 0.01);
    EXPECT_EQ(child->updates, 31);
    // The grandchild left the stage with its parent and came back with it.
    EXPECT_EQ(grandchild->updates, 31);
    EXPECT_EQ(root->updates, 0);
    root->resumeTree();
    frames(1);
    EXPECT_EQ(root->updates, 1);
}

TEST_F(TreePauseTest, ANodesOwnPauseOutlastsTheTreesAndTheTreesOutlastsItsOwn) {
    child->pauseAll();
    root->pauseTree();
    grandchild->resumeAll();  // its own pause was never set: the tree still holds it
    frames(10);
    EXPECT_EQ(grandchild->updates, 0);
    root->resumeTree();
    frames(10);
    EXPECT_EQ(root->updates, 10);
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(grandchild->updates, 10);
    child->resumeAll();
    frames(10);
    EXPECT_EQ(child->updates, 10);
}

}  // namespace
