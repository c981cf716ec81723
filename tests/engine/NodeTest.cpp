/*
 * Checks how a node tree orders its children, draws them, converts points between spaces and
 * behaves when it is changed in the middle of a draw. Probe nodes append name:call entries to a
 * journal held by the fixture, and a test compares the whole journal, so a surplus call fails as
 * surely as a missing one or a wrong order. Tests that need a live tree hand a scene to the
 * director and step frames; several then clear the journal, so that the comparison covers just the
 * calls that follow.
 */
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "node/Node.h"
#include "node/Scene.h"

using namespace engine;

namespace {

// Records lifecycle calls and draws into a shared journal.
class Probe : public Node {
public:
    static Probe* create(std::vector<std::string>* journal, const std::string& name) {
        Probe* p = createAutoreleased<Probe>();
        p->m_journal = journal;
        p->m_name = name;
        return p;
    }
    // Noted before the base call, so the journal reads parent before child.
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    void draw() override {
        note("draw");
        // The note comes first, so whatever the hook causes is listed after this node's draw. An
        // empty std::function throws when called, hence the test.
        if (onDraw) onDraw();
    }
    // The tests' hooks capture locals by reference, so a hook must not run after its test body has
    // returned.
    std::function<void()> onDraw;

private:
    void note(const char* what) {
        if (m_journal != nullptr) m_journal->push_back(m_name + ":" + what);
    }
    // Borrowed, not owned: the vector has to live until the last noted call on the probe. With
    // null the probe stays silent.
    std::vector<std::string>* m_journal = nullptr;
    std::string m_name;
};

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace

// The journal outlives the director's teardown, which still exits scenes.
class NodeTest : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    // Grouped by z this gives tags 2, 5 at -1, then 1, 3, 6 at 0, then 4 at 5; inside a group the
    // order of adding stands.
    const struct { int z, tag; } adds[] = {{0, 1}, {-1, 2}, {0, 3}, {5, 4}, {-1, 5}, {0, 6}};
    for (const auto& a : adds) parent->addChild(Node::create(), a.z, a.tag);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 3, 6, 4}));

    parent->reorderChild(parent->getChildByTag(1), 0);  // to the end of its z group
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 6, 1, 4}));
    parent->getChildByTag(4)->setZOrder(-2);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 2, 5, 3, 6, 1}));

    parent->removeChildByTag(5, true);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
    parent->removeAllChildren(true);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenOthersAndSkipsInvisible) {
    Probe* root = Probe::create(&journal, "root");
    root->addChild(Probe::create(&journal, "front"), 1);
    root->addChild(Probe::create(&journal, "back"), -1);
    Probe* hidden = Probe::create(&journal, "hidden");
    hidden->setVisible(false);
    // The child is itself visible; it is left out because the walk stops at its invisible parent.
    hidden->addChild(Probe::create(&journal, "underHidden"));
    root->addChild(hidden, 0);
    root->visit();
    EXPECT_EQ(journal, (std::vector<std::string>{"back:draw", "root:draw", "front:draw"}));
}

TEST_F(NodeTest, LifecycleFollowsTheRunningParent) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    frames(1);
    Probe* a = Probe::create(&journal, "a");
    // Attached while a is still outside the scene, so nothing is noted yet; the scene's addChild
    // then enters the whole subtree before the first finish call.
    a->addChild(Probe::create(&journal, "a1"));
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "a1:enter", "a:finish", "a1:finish"}));

    journal.clear();
    // The true asks for cleanup: exit runs through the subtree first, then cleanup does, parent
    // before child both times.
    scene->removeChild(a, true);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "a1:exit", "a:cleanup", "a1:cleanup"}));
}

TEST_F(NodeTest, ReparentingRunsExitThenEnter) {
    Scene* scene = Scene::create();
    Node* left = Node::create();
    Node* right = Node::create();
    scene->addChild(left);
    scene->addChild(right);
    director->runWithScene(scene);
    frames(1);

    Probe* moving = Probe::create(&journal, "m");
    left->addChild(moving);
    journal.clear();
    // Leaving the old parent gives up its reference, so this one keeps the node alive until the
    // new parent holds it.
    moving->retain();
    // With false no cleanup is run, which is why the journal shows an exit and an enter but no
    // m:cleanup.
    moving->removeFromParent(false);
    right->addChild(moving);
    moving->release();
    EXPECT_EQ(moving->getParent(), right);
    EXPECT_EQ(journal, (std::vector<std::string>{"m:exit", "m:enter", "m:finish"}));
}

TEST_F(NodeTest, TransformsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The box is in the parent's space, so the parent's scale and position play no part: 10 - 0.5
    // * 40 = -10 and 10 - 0.5 * 20 = 0.
    const Rect box = child->bounds();
    EXPECT_FLOAT_EQ(box.origin.x, -10);
    EXPECT_FLOAT_EQ(box.origin.y, 0);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 20);

    // The child's centre in the world: parent origin + 2 * (10, 10).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(20, 10)).fuzzyEquals(Vec2(120, 70), 1e-4f));
    // The way back: (120 - 100) / 2 and (70 - 50) / 2 give (10, 10), the child's anchor. That is
    // (20, 10) from its corner, and zero when measured from the anchor, as the next line does.
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(120, 70)).fuzzyEquals(Vec2(20, 10), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2(120, 70)).fuzzyEquals(Vec2(0, 0), 1e-4f));

    child->setRotation(90);  // clockwise: the box turns on its anchor
    const Rect turned = child->bounds();
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 40, 1e-4);
    // The point lies 20 to the right of the anchor; the turn puts it 20 below, at (10, -10) in the
    // parent, and 100 + 2 * 10, 50 - 2 * 10 gives (120, 30).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(40, 10)).fuzzyEquals(Vec2(120, 30), 1e-3f));

    Node* corner = Node::create();
    corner->setContentSize(Size(10, 10));
    corner->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position now places the box's corner; with the anchor in force the box would start at 5
    // - 0.5 * 10 = 0.
    corner->ignoreAnchorPointForPosition(true);
    corner->setPosition(5, 5);
    EXPECT_EQ(corner->bounds(), Rect(5, 5, 10, 10));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 25600 / 255 cuts to 100. The child's own 200 is kept apart, so switching
    // the cascade off brings it back.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getOpacity(), 200);
    parent->setColor(Rgb(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Rgb::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Rgb(255, 0, 128));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    // One reference from creation and one from the node. The plain user data below is just an
    // address, here of a local.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    int data = 7;
    node->setUserData(&data);
    EXPECT_EQ(node->getUserData(), &data);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
}

TEST_F(NodeTest, RemovingNodesFromDrawDuringTheTraversalIsSafe) {
    Scene* scene = Scene::create();
    Probe* first = Probe::create(&journal, "first");
    Probe* second = Probe::create(&journal, "second");
    Probe* third = Probe::create(&journal, "third");
    scene->addChild(first);
    scene->addChild(second);
    second->addChild(third);
    // The first node's draw removes itself and the next sibling (and with it
    // that sibling's child): neither is drawn, nothing is freed mid-visit.
    first->onDraw = [&] {
        scene->removeChild(second, true);
        // The running hook is stored in first itself, so the node must outlive its own removal
        // until the call returns.
        first->removeFromParent(true);
    };
    director->runWithScene(scene);
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:enter", "second:enter", "third:enter", "first:finish",
                                                 "second:finish", "third:finish", "first:draw", "second:exit",
                                                 "third:exit", "second:cleanup", "third:cleanup", "first:exit",
                                                 "first:cleanup"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChangesToTheChildrenDuringATraversalWaitForTheNextOne) {
    Scene* scene = Scene::create();
    Probe* first = Probe::create(&journal, "first");
    Probe* second = Probe::create(&journal, "second");
    Probe* third = Probe::create(&journal, "third");
    scene->addChild(first, 0);
    scene->addChild(second, 1);
    scene->addChild(third, 2);
    director->runWithScene(scene);
    frames(1);
    // In the middle of the walk: a newcomer at the front, the last child
    // moved to the front, and a nested walk (an exit) over another node.
    bool changed = false;
    second->onDraw = [&] {
        // The hook runs on the next frame as well; without the flag it would add a second late and
        // spoil the expected order.
        if (changed) return;
        changed = true;
        scene->addChild(Probe::create(&journal, "late"), -1);
        // Still drawn last in this frame, since the walk keeps the order it began with; the next
        // frame has it at z -2, before late at -1.
        scene->reorderChild(third, -2);
        Probe* inner = Probe::create(&journal, "inner");
        first->addChild(inner);
        first->removeChild(inner, true);
    };
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:draw", "second:draw", "late:enter", "late:finish",
                                                 "inner:enter", "inner:finish", "inner:exit", "inner:cleanup",
                                                 "third:draw"}));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"third:draw", "late:draw", "first:draw", "second:draw"}));
}

TEST_F(NodeTest, ANodeThatGainsOrLosesChildrenDuringATraversalIsDrawnAsItNowIs) {
    Scene* scene = Scene::create();
    Probe* first = Probe::create(&journal, "first");
    Probe* leaf = Probe::create(&journal, "leaf");
    Probe* parent = Probe::create(&journal, "parent");
    Probe* only = Probe::create(&journal, "only");
    scene->addChild(first, 0);
    scene->addChild(leaf, 1);
    scene->addChild(parent, 2);
    parent->addChild(only);
    director->runWithScene(scene);
    frames(1);
    // Before their turn in the walk, the leaf gets its first child and the
    // parent loses its only one.
    bool changed = false;
    first->onDraw = [&] {
        if (changed) return;
        changed = true;
        // The leaf's own child list is looked at when its turn comes, so the newcomer is drawn in
        // this very frame, unlike a child added to a node whose walk is under way.
        leaf->addChild(Probe::create(&journal, "newcomer"));
        parent->removeChild(only, true);
    };
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:draw", "newcomer:enter", "newcomer:finish", "only:exit",
                                                 "only:cleanup", "leaf:draw", "newcomer:draw", "parent:draw"}));
}
