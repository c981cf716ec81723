/*
 * Runs actions on nodes in a live scene, steps frames and checks the state the nodes are left in.
 * Table tests pair a factory for an action with the expected result, and a loop gives each case a
 * new node. The frame counts rest on one rule: a frame is 1/60 s unless a length is passed, and
 * the first frame of an interval action shows its start state, so 0.5 s takes 31 frames. Later
 * tests cover pauses, lifetime and callbacks that stop, remove or restart what is running.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "actions/Actions.h"
#include "node/Scene.h"

using namespace engine;

namespace {

// A node that shows a percentage, like the progress bar widget.
class Gauge : public Node, public PercentageTarget {
public:
    static Gauge* create() { return createAutoreleased<Gauge>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 0;
};

// The state an action leaves behind, compared as one value.
struct NodeState {
    Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    uint8_t opacity = 255;
    Rgb color;
    bool visible = true;
    float percentage = 0;
    bool showingBack = false;
};

// The braces fill NodeState by position, so this list must keep the order of its fields; scaleX
// and scaleY swapped would still compile.
NodeState stateOf(const Gauge* n) {
    return {n->getPosition(), n->getScaleX(),   n->getScaleY(), n->getRotation(), n->getOpacity(),
            n->getColor(),    n->isVisible(),   n->percentage,  n->isShowingBack()};
}

// Float fields get a tolerance because they are built up over many frames; opacity, colour and the
// flags must match exactly. A wrong field does not hide the others, as EXPECT checks go on after a
// failure.
void expectState(const NodeState& got, const NodeState& want, const std::string& name) {
    EXPECT_TRUE(got.position.fuzzyEquals(want.position, 1e-3f))
        << name << ": position " << got.position.x << "," << got.position.y;
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-4) << name;
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-4) << name;
    EXPECT_NEAR(got.rotation, want.rotation, 1e-3) << name;
    EXPECT_EQ(got.opacity, want.opacity) << name;
    EXPECT_EQ(got.color, want.color) << name;
    EXPECT_EQ(got.visible, want.visible) << name;
    EXPECT_NEAR(got.percentage, want.percentage, 1e-3) << name;
    EXPECT_EQ(got.showingBack, want.showingBack) << name;
}

}  // namespace

class ActionTest : public SceneTest {
protected:
    // A running node at (10, 20) with opacity 100, scale 2, rotation 30 and
    // 40% on its gauge.
    Gauge* makeNode() {
        Gauge* node = Gauge::create();
        // These values differ from those of a new node, so an action that ignores the current
        // state misses its result: ScaleBy 1.5 must give 3, not 1.5.
        node->setPosition(10, 20);
        node->setOpacity(100);
        node->setScale(2);
        node->setRotation(30);
        node->percentage = 40;
        // The scene owns the node from here on. Outside the running scene its actions would wait,
        // and with no owner it would not outlast the frame pool.
        scene->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, EachActionKindReachesItsEndState) {
    // Start state: pos (10,20), scale 2, rotation 30, opacity 100, white, visible, 40%.
    const NodeState start{{10, 20}, 2, 2, 30, 100, Rgb::WHITE, true, 40, false};
    // Copies start and changes only what the case names, so a stray change to another field fails
    // too. Delay, Show, Blink and the full OrbitTurn pass start itself: they must leave nothing
    // changed.
    auto with = [&](std::function<void(NodeState&)> change) {
        NodeState s = start;
        change(s);
        return s;
    };
    // The first point is the end of the curve: BezierBy adds it to (10,20) and ends at (110,20),
    // BezierTo takes it as a position and ends at (100,0). The other two only bend the path.
    const BezierConfig curve{{100, 0}, {0, 50}, {100, 50}};
    // make is a function so that the action is built just before it runs. ScaleBy (1.5, 0.5) turns
    // scale 2 into 3 and 1, and RotateBy keeps whole turns, 30 + 720 = 750. RotateTo takes the
    // shorter way: from 30 to 300 is +270 or -90, so it ends at -60.
    const struct Case {
        const char* name;
        std::function<Action*()> make;
        NodeState end;
    } cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(50, 60)); }, with([](NodeState& s) { s.position = {50, 60}; })},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(5, -5)); }, with([](NodeState& s) { s.position = {15, 15}; })},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 0.5f); }, with([](NodeState& s) { s.scaleX = s.scaleY = 0.5f; })},
        {"ScaleTo xy", [] { return ScaleTo::create(0.5f, 1, 3); }, with([](NodeState& s) { s.scaleX = 1; s.scaleY = 3; })},
        {"ScaleBy xy", [] { return ScaleBy::create(0.5f, 1.5f, 0.5f); }, with([](NodeState& s) { s.scaleX = 3; s.scaleY = 1; })},
        {"RotateTo short way", [] { return RotateTo::create(0.5f, 300); }, with([](NodeState& s) { s.rotation = -60; })},
        {"RotateBy", [] { return RotateBy::create(0.5f, 720); }, with([](NodeState& s) { s.rotation = 750; })},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, with([](NodeState& s) { s.opacity = 255; })},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, with([](NodeState& s) { s.opacity = 0; })},
        {"FadeTo", [] { return FadeTo::create(0.5f, 180); }, with([](NodeState& s) { s.opacity = 180; })},
        {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); }, with([](NodeState& s) { s.color = {10, 20, 30}; })},
        {"Delay", [] { return Delay::create(0.5f); }, start},
        {"BezierBy", [curve] { return BezierBy::create(0.5f, curve); }, with([](NodeState& s) { s.position = {110, 20}; })},
        {"BezierTo", [curve] { return BezierTo::create(0.5f, curve); }, with([](NodeState& s) { s.position = {100, 0}; })},
        {"JumpBy lands", [] { return JumpBy::create(0.5f, Vec2(30, 0), 40, 3); }, with([](NodeState& s) { s.position = {40, 20}; })},
        {"JumpTo lands", [] { return JumpTo::create(0.5f, Vec2(0, 0), 40, 2); }, with([](NodeState& s) { s.position = {0, 0}; })},
        {"Show", [] { return Show::create(); }, start},
        {"Hide", [] { return Hide::create(); }, with([](NodeState& s) { s.visible = false; })},
        {"ToggleVisible", [] { return ToggleVisible::create(); }, with([](NodeState& s) { s.visible = false; })},
        {"PlaceAt", [] { return PlaceAt::create(Vec2(-5, 7)); }, with([](NodeState& s) { s.position = {-5, 7}; })},
        {"Blink restores visibility", [] { return Blink::create(0.5f, 3); }, start},
        {"OrbitTurn half turn", [] { return OrbitTurn::create(0.5f, 1, 0, 0, 180, 0, 0); },
         with([](NodeState& s) { s.showingBack = true; })},
        {"OrbitTurn full turn", [] { return OrbitTurn::create(0.5f, 1, 0, 0, 360, 0, 0); }, start},
        {"OrbitTurn instant mirror", [] { return OrbitTurn::create(0, 1, 0, 0, 180, 0, 0); },
         with([](NodeState& s) { s.showingBack = true; })},
        {"ProgressTo", [] { return ProgressTo::create(0.5f, 90); }, with([](NodeState& s) { s.percentage = 90; })},
        {"ProgressFromTo", [] { return ProgressFromTo::create(0.5f, 100, 0); }, with([](NodeState& s) { s.percentage = 0; })},
        {"EaseIn", [] { return EaseIn::create(MoveBy::create(0.5f, Vec2(10, 0)), 2); },
         with([](NodeState& s) { s.position = {20, 20}; })},
        {"EaseOut", [] { return EaseOut::create(ScaleTo::create(0.5f, 1), 3); }, with([](NodeState& s) { s.scaleX = s.scaleY = 1; })},
        {"EaseInOut", [] { return EaseInOut::create(RotateBy::create(0.5f, 90), 2); }, with([](NodeState& s) { s.rotation = 120; })},
    };
    for (const Case& c : cases) {
        Gauge* node = makeNode();
        Action* action = c.make();
        ASSERT_NE(action, nullptr) << c.name;
        node->runAction(action);
        frames(32);  // 0.5 s plus the start frame, and a little more
        EXPECT_EQ(node->runningActionCount(), 0u) << c.name;
        expectState(stateOf(node), c.end, c.name);
        node->removeFromParent(true);
    }
}

// The move covers one point a frame. Frame 1 only starts it, so x stays 10; 30 more give 40; after
// 59 steps it still runs, and the 60th brings 70 and ends it.
TEST_F(ActionTest, IntervalActionsShowTheirStartStateInTheFirstFrameAndEndOnTime) {
    Gauge* node = makeNode();
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    frames(29);
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 70, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

// Frame counts are the summed duration plus the start frame, often with some to spare: four rounds
// of 0.1 s need 24 + 1 frames and get 26. The half-way case has to be exact: 16 frames are 0.25 s
// of the first 0.5 s move, so x is 10 + 15 = 25 and y has not changed.
TEST_F(ActionTest, CompositesOfActions) {
    const struct Case {
        const char* name;
        std::function<Action*()> make;
        int frames;
        Vec2 position;
        float rotation;
        uint8_t opacity;
    } cases[] = {
        {"Sequence runs parts in turn",
         [] { return Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), MoveBy::create(0.25f, Vec2(0, 10))); }, 32,
         {20, 30}, 30, 100},
        {"Sequence half way is inside the first part",
         [] { return Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.5f, Vec2(0, 30))); }, 16,
         {25, 20}, 30, 100},
        {"Parallel runs parts together",
         [] { return Parallel::create(MoveTo::create(0.5f, Vec2(0, 0)), RotateTo::create(0.25f, 90), FadeIn::create(0.1f)); },
         32, {0, 0}, 90, 255},
        {"Repeat restarts from the node's state",
         [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 0)), 4); }, 26, {30, 20}, 30, 100},
        {"Repeat of a Sequence",
         [] { return Repeat::create(Sequence::create(RotateBy::create(0.1f, 10), FadeTo::create(0.1f, 50)), 3); }, 38,
         {10, 20}, 60, 50},
        {"Sequence of Parallel, Repeat and instants",
         [] {
             // The parts take 0.2 s, 2 * 0.1 s, no time and 0.1 s. PlaceAt overrides the earlier
             // move, the two turns give 30 + 30 = 60, and FadeIn brings the opacity from 0 to 255.
             return Sequence::create(Parallel::create(MoveBy::create(0.2f, Vec2(10, 10)), FadeOut::create(0.2f)),
                                     Repeat::create(RotateBy::create(0.1f, 15), 2), PlaceAt::create(Vec2(1, 2)),
                                     FadeIn::create(0.1f));
         },
         40, {1, 2}, 60, 255},
        {"reverse of a Sequence undoes it",
         [] {
             // The reverse takes back the 45 degrees and the 10 points, so the node ends where
             // makeNode put it.
             auto* there = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), RotateBy::create(0.2f, 45));
             return Sequence::create(there, there->reverse());
         },
         50, {10, 20}, 30, 100},
    };
    for (const Case& c : cases) {
        Gauge* node = makeNode();
        node->runAction(c.make());
        frames(c.frames);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(c.position, 1e-3f))
            << c.name << ": " << node->getPositionX() << "," << node->getPositionY();
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3) << c.name;
        EXPECT_EQ(node->getOpacity(), c.opacity) << c.name;
        node->removeFromParent(true);
    }
}

// A relative action can be turned round without knowing where the node started; MoveTo and ScaleTo
// cannot, so their reverse is null. One such part makes the reverse of a whole Sequence null, so a
// caller has to check the result before running it.
TEST_F(ActionTest, ReverseWhereDefined) {
    EXPECT_NE(MoveBy::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_NE(FadeIn::create(1)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2(1, 1)), MoveTo::create(1, Vec2()))->reverse(), nullptr);
    auto* jump = dynamic_cast<JumpBy*>(JumpBy::create(1, Vec2(4, 0), 10, 2)->reverse());
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->getDuration(), 1);
}

// Time left over at the end of a round goes into the next. If rounds dropped it, or spent a start
// frame each, the node would fall short of 10 points after 300 steps.
TEST_F(ActionTest, ForeverCarriesOvershootAndNeverEnds) {
    Gauge* node = makeNode();
    node->setPosition(0, 0);
    node->runAction(Forever::create(MoveBy::create(0.5f, Vec2(1, 0))));
    frames(1 + 300);  // 5 s: ten rounds
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, TagsLookupAndStopping) {
    Gauge* node = makeNode();
    Action* slow = MoveBy::create(1, Vec2(100, 0));
    slow->setTag(7);
    node->runAction(slow);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->runningActionCount(), 2u);
    EXPECT_EQ(node->getActionByTag(7), slow);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    // After 31 frames the slow move is half done, so the stop by tag cuts it off midway. The
    // position must then stay put while the untagged rotation goes on.
    frames(31);
    node->stopActionByTag(7);
    EXPECT_EQ(node->runningActionCount(), 1u);
    const float x = node->getPositionX();
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ActionsOfANodeThatIsNotRunningWaitForIt) {
    Retained<Gauge> node(Gauge::create());  // off the tree: someone must own it
    node->runAction(MoveTo::create(0.1f, Vec2(9, 9)));
    // The move would be over after 7 frames, so 20 show that time off the tree does not count.
    // Once the node is added, the action begins with its own start frame.
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    scene->addChild(node.get());
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(9, 9));
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
    Gauge* node = makeNode();
    node->runAction(MoveBy::create(0.2f, Vec2(10, 0)));
    node->pauseAll();
    node->runAction(RotateBy::create(0.2f, 10));  // added while paused: waits too
    // 30 frames are well past the 0.2 s of both actions, so one that ignored the pause would show.
    // After resumeAll both run in full: 10 + 10 points and 30 + 10 degrees.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    node->resumeAll();
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(20, 20));
    EXPECT_FLOAT_EQ(node->getRotation(), 40);

    // Stopping every action does not lift a pause.
    node->pauseAll();
    // The pause belongs to the node, not to its actions. PlaceAt takes no time, so without the
    // pause it would move the node within the two frames.
    node->stopAllActions();
    node->runAction(PlaceAt::create(Vec2(0, 0)));
    frames(2);
    EXPECT_EQ(node->getPosition(), Vec2(20, 20));
}

TEST_F(ActionTest, CallbacksFireWithWhatTheyCapture) {
    Gauge* node = makeNode();
    std::vector<std::string> calls;
    int payload = 5;
    // The lambdas refer to calls and payload, so these locals must outlive the sequence; the
    // frames below run it to its end before the test returns.
    node->runAction(Sequence::create(
        Call::create([&] { calls.push_back("func"); }),
        Delay::create(0.1f),
        Call::create([&calls, node] { calls.push_back(node->isRunning() ? "node" : "other"); }),
        Call::create([&calls, data = &payload] { calls.push_back(*data == 5 ? "data" : "bad"); })));
    // Instant parts at the head run in the first frame. The 0.1 s Delay then takes 6 frames, and
    // the two calls behind it fire in order within the next ten.
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"func"}));
    frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"func", "node", "data"}));
}

namespace {
// Target for callbacks given as member functions. done counts, so a double call shows, and last
// keeps the object the call arrived on, so a wrong one shows.
class Listener : public Node {
public:
    void onDone() { ++done; }
    void onNode() { last = this; }
    int done = 0;
    Node* last = nullptr;
};
}  // namespace

TEST_F(ActionTest, CallbacksOnMemberFunctions) {
    Listener* listener = createAutoreleased<Listener>();
    scene->addChild(listener);
    listener->runAction(Sequence::create(Call::create(listener, &Listener::onDone),
                                         Call::create(listener, &Listener::onNode)));
    frames(2);
    EXPECT_EQ(listener->done, 1);
    EXPECT_EQ(listener->last, listener);
}

// Each callback or instant here changes the node or its actions while one of those actions is
// being stepped. The step must survive that, and parts that come after a removal or stop must not
// run.
TEST_F(ActionTest, ANodeRemovedByItsOwnActionsCallbackIsSafe) {
    const struct Case {
        const char* name;
        std::function<Action*(Node*, std::vector<std::string>&)> make;
        std::vector<std::string> calls;
    } cases[] = {
        {"RemoveFromParent in a Sequence stops the rest",
         [](Node*, std::vector<std::string>& calls) {
             return Sequence::create(RemoveFromParent::create(), Call::create([&calls] { calls.push_back("after"); }));
         },
         {}},
        {"callback removes its node with cleanup",
         [](Node* n, std::vector<std::string>& calls) {
             return Sequence::create(Call::create([n, &calls] {
                                         calls.push_back("remove");
                                         n->removeFromParent(true);
                                     }),
                                     Call::create([&calls] { calls.push_back("after"); }));
         },
         {"remove"}},
        {"callback stops its own actions",
         [](Node* n, std::vector<std::string>& calls) {
             return Sequence::create(Call::create([n, &calls] {
                                         calls.push_back("stop");
                                         n->stopAllActions();
                                     }),
                                     Call::create([&calls] { calls.push_back("after"); }));
         },
         {"stop"}},
        {"callback removes the parent of its node",
         [](Node* n, std::vector<std::string>& calls) {
             return Parallel::create(Call::create([n, &calls] {
                                         calls.push_back("remove parent");
                                         n->getParent()->removeFromParent(true);
                                     }),
                                     MoveBy::create(0.1f, Vec2(1, 1)));
         },
         {"remove parent"}},
        {"callback adds an action to its node",
         [](Node* n, std::vector<std::string>& calls) {
             // The inner action is added while the node's actions are being stepped; it must be
             // taken up and run within the ten frames, not lost.
             return Call::create([n, &calls] {
                 calls.push_back("add");
                 n->runAction(Call::create([&calls] { calls.push_back("added ran"); }));
             });
         },
         {"add", "added ran"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        Node* holder = Node::create();
        scene->addChild(holder);
        Node* node = Node::create();
        holder->addChild(node);
        // Only the tree holds these nodes: removal drops their last owner.
        node->runAction(c.make(node, calls));
        // Ten frames are more than the 0.1 s move needs, so a part that wrongly survived would
        // have had time to run. Afterwards only calls is read, as node may be gone.
        frames(10);
        EXPECT_EQ(calls, c.calls) << c.name;
        // Clears what the case left in the scene while calls still exists, because remaining
        // actions would hold a reference to it.
        scene->removeAllChildren(true);
        frames(1);
    }
}

// A callback at the end of a kept sequence stops it and runs it again: the
// sequence starts afresh next frame, every round, as many ways as screens
// write it.
TEST_F(ActionTest, ASequenceRestartedByItsOwnCallbackRunsAgainFromTheStart) {
    const struct Case {
        const char* name;
        std::function<void(Node*, Action*)> restart;
    } cases[] = {
        {"stop all, run again", [](Node* n, Action* a) { n->stopAllActions(); n->runAction(a); }},
        {"stop it, run again", [](Node* n, Action* a) { n->stopAction(a); n->runAction(a); }},
        {"stop by tag, run again", [](Node* n, Action* a) { n->stopActionByTag(7); n->runAction(a); }},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene->addChild(node);
        int rounds = 0;
        // loop keeps the sequence alive: stopping it drops the node's hold, and the same object is
        // then run again. The callback takes loop by reference, as the sequence does not exist yet
        // when its lambda is made.
        Retained<Action> loop;
        loop.reset(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), Call::create([&] {
                                        ++rounds;
                                        c.restart(node, loop.get());
                                    })));
        loop->setTag(7);
        node->runAction(loop.get());
        frames(16);  // the first frame starts the round; each round takes 15 frames
        EXPECT_EQ(rounds, 1) << c.name;
        EXPECT_FLOAT_EQ(node->getPositionX(), 10) << c.name;
        EXPECT_EQ(node->runningActionCount(), 1u) << c.name;
        frames(16);
        EXPECT_EQ(rounds, 2) << c.name;
        EXPECT_FLOAT_EQ(node->getPositionX(), 20) << c.name;
        // Each restart spends a start frame of its own, so only 7 of these 8 frames move the node:
        // 10 * 7 / 15 = 4.67 gives 24.67, hence the tolerance of 1.
        frames(8);
        EXPECT_NEAR(node->getPositionX(), 25, 1) << c.name;  // half way through the third round
        node->removeFromParent(true);
        // Lets go of the sequence and steps a frame to empty the frame pool, while the locals its
        // callback refers to still exist.
        loop.reset();
        frames(1);
    }
}

TEST_F(ActionTest, ReplacingTheSceneFromACallbackIsSafe) {
    Node* node = makeNode();
    Scene* next = Scene::create();
    int after = 0;
    // replaceScene does not switch at once: the old scene still runs after the frame of the
    // callback. The Delay is 3 frames, so after would have counted up within the five below if the
    // old actions had gone on.
    node->runAction(Sequence::create(Call::create([&] { director->replaceScene(next); }),
                                     Delay::create(0.05f), Call::create([&] { ++after; })));
    frames(1);
    EXPECT_EQ(director->getRunningScene(), scene);
    frames(5);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(after, 0);  // the old scene was cleaned up: its actions stopped
}

// A frame longer than one round of a Repeat finishes the rounds it spans,
// each one whole (its callbacks included), and starts the next where the
// time left over puts it; a frame beyond the last round ends the Repeat.
TEST_F(ActionTest, RepeatAcrossAFrameLongerThanOneRound) {
    // A round is 0.1 s and 5 points. 0.25 s gives two whole rounds and half of the third: x = 10 +
    // 10 + 2.5 and two calls. 0.3 s ends the third round with the fourth still to come, so the
    // Repeat is running. 1.0 s stops at four rounds: x = 30, four calls, nothing running.
    struct Case {
        const char* name;
        float longFrame;  // after the start frame
        float x;
        int calls;
        size_t running;
    };
    const Case cases[] = {
        {"two and a half rounds", 0.25f, 22.5f, 2, 1},
        {"exactly three rounds", 0.3f, 25, 3, 1},
        {"past the last round", 1.0f, 30, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gauge* node = makeNode();
        int calls = 0;
        node->runAction(
            Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(5, 0)), Call::create([&calls] { ++calls; })), 4));
        // This frame uses up the start of the Repeat; without it the long frame would be the start
        // frame and move nothing.
        frames(1);
        frames(1, c.longFrame);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-3);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(node->runningActionCount(), c.running);
        node->removeFromParent(true);
    }
}

TEST_F(ActionTest, ANodePausedBeforeItHasActionsHoldsTheOnesItGets) {
    Gauge* node = makeNode();
    // The node has no action yet, so the pause must be remembered without one and applied to the
    // move added next.
    node->pauseAll();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    node->resumeAll();
    frames(31);
    EXPECT_EQ(node->getPosition(), Vec2(40, 20));
}

// Many nodes leaving between frames leave removed slots behind in bulk; the
// actions that stay, and actions of nodes that come later (perhaps at a freed
// address), run exactly.
TEST_F(ActionTest, ManyNodesLeavingAtOnceLeaveTheOthersExact) {
    std::vector<Gauge*> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(makeNode());
        nodes.back()->runAction(Forever::create(MoveBy::create(1.0f / 6, Vec2(6, 0))));
    }
    frames(10);
    std::vector<Gauge*> stayed;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Keeps every third node: 100 stay and 200 leave, scattered among them, so removed slots
        // lie between live ones.
        if (i % 3 == 0) {
            stayed.push_back(nodes[i]);
        } else {
            nodes[i]->removeFromParent(true);
        }
    }
    frames(1);  // the frame pool frees the ones that left
    std::vector<Gauge*> late;
    for (int i = 0; i < 100; ++i) {
        late.push_back(makeNode());
        late.back()->runAction(MoveBy::create(1.0f / 6, Vec2(6, 0)));
        EXPECT_EQ(late.back()->runningActionCount(), 1u);
    }
    // A move of 1/6 s takes 1 + 10 frames, so eleven end the late ones exactly, at 10 + 6 = 16.
    // The nodes that stayed have had 10 + 1 + 11 = 22 frames, the first spent on starting: 21
    // steps of 0.6 points put them at 22.6.
    frames(11);
    // 36 points a second for the 21 frames after the first one.
    for (Gauge* node : stayed) EXPECT_NEAR(node->getPosition().x, 10 + 36 * 21 / 60.0f, 1e-3f);
    for (Gauge* node : late) EXPECT_EQ(node->getPosition(), Vec2(16, 20));
    for (Gauge* node : late) EXPECT_EQ(node->runningActionCount(), 0u);
}

// Pauses of many nodes lifted in any order, and by nodes that die paused,
// leave every other node's pause as it was.
TEST_F(ActionTest, PausesOfManyNodesStayApartWhateverTheOrderTheyEnd) {
    std::vector<Gauge*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(makeNode());
        nodes.back()->pauseAll();
        nodes.back()->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    }
    ActionManager& manager = *director->getActionManager();
    nodes[0]->resumeAll();  // the first paused, then one in the middle
    nodes[3]->resumeAll();
    nodes[5]->removeFromParent(true);  // the last, as it dies
    frames(1);
    // 1, 2 and 4 were never resumed and must still be paused, although pauses before, between and
    // after them have ended. nodes[5] is left out: it was removed and may no longer exist.
    for (int i : {1, 2, 4}) EXPECT_TRUE(manager.isTargetPaused(nodes[i])) << i;
    for (int i : {0, 3}) EXPECT_FALSE(manager.isTargetPaused(nodes[i])) << i;
    frames(30);
    for (int i : {0, 3}) EXPECT_EQ(nodes[i]->getPosition(), Vec2(40, 20)) << i;
    for (int i : {1, 2, 4}) EXPECT_EQ(nodes[i]->getPosition(), Vec2(10, 20)) << i;

    // Dropping everything lifts the pauses that are left; the nodes resumed
    // then run their later actions.
    manager.removeAllActions();
    // The moves these nodes were holding went with removeAllActions, so they get new ones. Only
    // one move of 30 points may show: 10 + 30 = 40.
    for (int i : {1, 2, 4}) {
        EXPECT_FALSE(manager.isTargetPaused(nodes[i])) << i;
        nodes[i]->resumeAll();
        nodes[i]->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    }
    frames(31);
    for (int i : {1, 2, 4}) EXPECT_EQ(nodes[i]->getPosition(), Vec2(40, 20)) << i;
}

// A node whose actions all went, by stopping them, by running out or by
// leaving the tree with its clean-up, gets new ones that run.
TEST_F(ActionTest, ANodeRunsNewActionsAfterItsOldOnesWent) {
    // Retained, because the node leaves the scene further down and is added again; the scene's
    // hold ends with the removal.
    Retained<Gauge> node(makeNode());
    node->runAction(Forever::create(MoveBy::create(1.0f, Vec2(60, 0))));
    frames(1);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0u);
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(31);  // runs out, and its record goes with it
    EXPECT_EQ(node->runningActionCount(), 0u);
    const Vec2 ranOut = node->getPosition();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    frames(31);
    EXPECT_EQ(node->getPosition(), ranOut + Vec2(30, 0));

    // No frame passes before the removal, so this adds nothing to the position. The clean-up must
    // drop it for good, or it would add to the 30 points of the next move.
    node->runAction(Forever::create(MoveBy::create(1.0f, Vec2(60, 0))));
    node->removeFromParent(true);
    EXPECT_EQ(node->runningActionCount(), 0u);
    const Vec2 left = node->getPosition();
    scene->addChild(node.get());
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(31);
    EXPECT_EQ(node->getPosition(), left + Vec2(30, 0));
}
