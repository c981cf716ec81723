#include <functional>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "LogCapture.h"
#include "actions/Actions.h"
#include "base/Retained.h"
#include "node/Scene.h"

using namespace engine;

// An action object is state for one node. Giving it, or a composite that
// holds it, to a second node while it still runs on the first is refused;
// once the first is done with it (finished, stopped, gone) it is free again.
// After each case the first node is freed and frames go on, so a pointer
// kept to it would be caught by the address sanitizer.
class SharedUseTest : public SceneTest {};

TEST_F(SharedUseTest, AnActionRunsOnOneNodeAtATime) {
    const char* const kRefused = "ActionManager: the action already runs on another node, ignored";
    struct Case {
        const char* what;
        // Starts something on `first` and returns what is then run on the
        // second node; `shared` is the plain action the cases share.
        std::function<Action*(Node* first, Action* shared)> setUp;
        bool refused;
    };
    const Case cases[] = {
        {"the same action", [](Node* a, Action* m) { a->runAction(m); return m; }, true},
        {"an ease over it",
         [](Node* a, Action* m) {
             a->runAction(m);
             return EaseIn::create(static_cast<TimedAction*>(m), 2);
         },
         true},
        {"a sequence holding it",
         [](Node* a, Action* m) {
             a->runAction(m);
             return Sequence::create(Delay::create(0.1f), m);
         },
         true},
        {"a sequence of an ease over it",
         [](Node* a, Action* m) {
             a->runAction(m);
             return Sequence::create(EaseOut::create(static_cast<TimedAction*>(m), 2), Delay::create(0.1f));
         },
         true},
        {"a part of a running sequence",
         [](Node* a, Action* m) {
             a->runAction(Sequence::create(m, Delay::create(0.1f)));
             return m;
         },
         true},
        {"a part of a running repeat, in a parallel",
         [](Node* a, Action* m) {
             a->runAction(Repeat::create(m, 3));
             return Parallel::create(Delay::create(0.1f), m);
         },
         true},
        {"stopped on the first",
         [](Node* a, Action* m) {
             a->runAction(m);
             a->stopAction(m);
             return m;
         },
         false},
        {"all stopped on the first",
         [](Node* a, Action* m) {
             a->runAction(Sequence::create(m, Delay::create(0.1f)));
             a->stopAllActions();
             return m;
         },
         false},
        {"the first never ran it", [](Node*, Action* m) { return m; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Retained<Action> shared(MoveBy::create(0.5f, Vec2(10, 0)));
        Node* first = Node::create();
        Node* second = Node::create();
        scene->addChild(first);
        scene->addChild(second);
        testutil::LogCapture log;
        Action* given = c.setUp(first, shared.get());
        second->runAction(given);
        EXPECT_EQ(second->runningActionCount(), c.refused ? 0u : 1u);
        EXPECT_EQ(log.contains(kRefused), c.refused);
        frames(3);
        first->removeFromParent();
        frames(40);
        EXPECT_EQ(second->getPosition().x, c.refused ? 0.0f : 10.0f);
        second->removeFromParent();
    }
}

// Done on the first node (finished, or the node freed), the action may run
// on another.
TEST_F(SharedUseTest, AnActionIsFreeOnceItsNodeIsDoneWithIt) {
    Retained<Action> move(MoveBy::create(0.1f, Vec2(5, 0)));
    Node* first = Node::create();
    scene->addChild(first);
    first->runAction(move.get());
    frames(10);
    ASSERT_EQ(first->runningActionCount(), 0u);
    Node* second = Node::create();
    scene->addChild(second);
    second->runAction(move.get());
    EXPECT_EQ(second->runningActionCount(), 1u);
    second->removeFromParent();  // freed with the action on it
    Node* third = Node::create();
    scene->addChild(third);
    third->runAction(move.get());
    frames(10);
    EXPECT_EQ(third->getPosition().x, 5.0f);
}

TEST_F(SharedUseTest, ANodeTakesNoAncestorAsItsChild) {
    struct Case {
        const char* what;
        int parentDepth;  // the node that adds: 0 the root, 1 its child, ...
        int childDepth;   // the node added
        bool added;
    };
    const Case cases[] = {
        {"its parent", 1, 0, false},
        {"its grandparent", 2, 0, false},
        {"itself", 2, 2, false},
        {"a detached descendant", 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A chain root -> n1 -> n2 (-> n3, detached when it is the child).
        std::vector<Retained<Node>> chain;
        for (int i = 0; i < 4; ++i) {
            chain.emplace_back(Node::create());
            if (i > 0 && i < 3) chain[i - 1]->addChild(chain[i].get());
        }
        Node* parent = chain[c.parentDepth].get();
        Node* child = chain[c.childDepth].get();
        const Node* parentBefore = child->getParent();
        testutil::LogCapture log;
        parent->addChild(child);
        EXPECT_EQ(child->getParent() == parent && parentBefore != parent, c.added);
        if (!c.added) {
            EXPECT_EQ(child->getParent(), parentBefore);
            EXPECT_FALSE(log.lines().empty());
        }
        // Walks up the tree end.
        const Vec2 world = chain[2]->convertToWorldSpace(Vec2(1, 1));
        EXPECT_EQ(world, Vec2(1, 1));
        chain[0]->removeAllChildren();
        chain[1]->removeAllChildren();
    }
}
