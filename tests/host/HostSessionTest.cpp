#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "NamedLayer.h"
#include "Singletons.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"

using namespace host;

namespace {

using hosttest::NamedLayer;

// A scene that the scene lines name by its own class.
class OwnScene : public engine::Scene {
public:
    static OwnScene* create() { return engine::createAutoreleased<OwnScene>(); }
    const char* describe() const override { return "OwnScene"; }
};

engine::Scene* sceneOf(std::vector<const char*> layers) {
    engine::Scene* scene = engine::Scene::create();
    for (const char* name : layers) scene->addChild(NamedLayer::create(name));
    return scene;
}

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override { testutil::resetSingletons(); }
    void TearDown() override { testutil::resetSingletons(); }

    // Starts on a scene holding a 100 x 50 node (tag 3).
    static HostHooks buttonScene() {
        HostHooks hooks;
        hooks.start = [](int, int) {
            engine::Scene* scene = sceneOf({"StartLayer"});
            engine::Node* button = engine::Node::create();
            button->setContentSize(engine::Size(100, 50));
            scene->addChild(button, 1, 3);
            engine::Director::getInstance()->runWithScene(scene);
        };
        return hooks;
    }
};

// Each scene that becomes the running one is named once, when it arrives:
// by its own class, or by the layers a plain scene holds. A scene that
// replaces one just like it (the same layer)
// is a new arrival all the same, and so is a scene shown again after a pop.
TEST_F(HostSessionTest, EachSceneEnteredIsNamedOnceWhenItArrives) {
    HostOptions options;
    options.followScenes = true;
    std::ostringstream out, err;
    HostHooks hooks;
    hooks.start = [](int, int) { engine::Director::getInstance()->runWithScene(sceneOf({"FirstLayer"})); };
    HostRunner runner(options, hooks, out, err);
    runner.start();
    engine::Director* director = engine::Director::getInstance();
    struct Step {
        std::function<void()> change;
        std::string printed;
    };
    const Step steps[] = {
        {[] {}, "scene entered: FirstLayer at 0.017 s (frame 1)\n"},
        {[] {}, ""},
        {[director] { director->pushScene(sceneOf({"SecondLayer", "ThirdLayer", "SecondLayer"})); },
         "scene entered: SecondLayer + ThirdLayer at 0.050 s (frame 3)\n"},
        {[director] { director->popScene(); }, "scene entered: FirstLayer at 0.067 s (frame 4)\n"},
        {[director] { director->replaceScene(sceneOf({"FirstLayer"})); }, "scene entered: FirstLayer at 0.083 s (frame 5)\n"},
        {[director] { director->replaceScene(OwnScene::create()); }, "scene entered: OwnScene at 0.100 s (frame 6)\n"},
        {[director] { director->replaceScene(engine::Scene::create()); }, "scene entered: Scene at 0.117 s (frame 7)\n"},
    };
    for (const Step& step : steps) {
        out.str("");
        step.change();
        runner.runFrames(1);
        EXPECT_EQ(out.str(), step.printed);
    }

    // Without the option nothing is said.
    testutil::resetSingletons();
    std::ostringstream quiet;
    HostRunner plain(HostOptions{}, hooks, quiet, err);
    plain.start();
    plain.runFrames(2);
    EXPECT_EQ(quiet.str(), "");
}

// An interactive session runs each line as it is read, so a mistake costs
// only its own line; it prompts and helps on the error stream and keeps
// standard output for what the session shows.
TEST_F(HostSessionTest, AnInteractiveSessionRunsEachLineAsItIsTyped) {
    struct Case {
        std::string typed;
        std::vector<std::string> dumps;  // the header of each dump printed
        std::size_t prompts;             // one for each line read, and one that meets the end
        std::vector<std::string> said;   // on the error stream
    };
    const Case cases[] = {
        {"help\nwait 0.5\ndump\nquit\ndump\nwait 1\n", {"--- scene at 0.517 s (frame 31) ---"}, 4, {interactiveHelp("")}},
        {"fly away\ntap 3\ntap 99\n\n# a comment\nframes 2\ndump\n", {"--- scene at 0.083 s (frame 5) ---"}, 8,
         {"unknown command \"fly\" (\"help\" lists the commands)\n", "line 3: tap: no node at 99\n"}},
        {"wait -1\nwait 2 3\ndump\ndump\n", {"(frame 1)", "(frame 1)"}, 5,
         {"wait takes a number of seconds", "(\"help\" lists the commands)"}},
        {"", {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testutil::resetSingletons();
        std::istringstream in(c.typed);
        std::ostringstream out, err;
        EXPECT_EQ(runHost({"--interactive"}, in, out, err, buttonScene()), 0);
        const std::string shown = out.str();
        std::vector<std::string> headers;
        for (std::size_t at = shown.find("--- scene at"); at != std::string::npos; at = shown.find("--- scene at", at + 1))
            headers.push_back(shown.substr(at, shown.find('\n', at) - at));
        ASSERT_EQ(headers.size(), c.dumps.size()) << shown;
        for (std::size_t i = 0; i < headers.size(); ++i) EXPECT_NE(headers[i].find(c.dumps[i]), std::string::npos) << headers[i];
        const std::string said = err.str();
        for (const std::string& text : c.said) EXPECT_NE(said.find(text), std::string::npos) << said;
        std::size_t prompts = 0;
        for (std::size_t at = said.find("> "); at != std::string::npos; at = said.find("> ", at + 1)) ++prompts;
        EXPECT_EQ(prompts, c.prompts) << said;
    }
}

TEST_F(HostSessionTest, AnInteractiveSessionTakesNoScriptOrReplay) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--interactive", "road.txt"},
                                                 std::vector<std::string>{"--interactive", "-"},
                                                 std::vector<std::string>{"--replay", "--interactive"}}) {
        std::istringstream in("dump\n");
        std::ostringstream out, err;
        EXPECT_EQ(runHost(args, in, out, err, buttonScene()), 2) << args[1];
        EXPECT_NE(err.str().find("--interactive reads its commands from standard input"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace

namespace {

// The replay prints its own score lines and box score; following scenes
// would print them twice.
TEST_F(HostSessionTest, AReplayPrintsItsBoxScoreOnceEvenWhenScenesAreFollowed) {
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(runHost({"--replay", "--scenes"}, in, out, err), 0) << err.str();
    const std::string shown = out.str();
    EXPECT_EQ(shown.find("scene entered:"), std::string::npos) << shown;
    const std::size_t final = shown.find("final ");
    ASSERT_NE(final, std::string::npos) << shown;
    EXPECT_EQ(shown.find("final ", final + 1), std::string::npos) << shown;
}

}  // namespace
