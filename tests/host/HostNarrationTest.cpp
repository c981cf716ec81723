#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "NamedLayer.h"
#include "LogCapture.h"
#include "Singletons.h"
#include "TempDir.h"
#include "base/Log.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "login/LoginScene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"

using namespace host;

namespace {

using hosttest::NamedLayer;

// How often each caption's button was pressed.
std::map<std::string, int>& presses() {
    static std::map<std::string, int> counts;
    return counts;
}

// A 100 x 40 button reading `caption`: pressing it counts, and `then` runs.
engine::MenuItem* button(const std::string& caption, const std::function<void()>& then = nullptr) {
    engine::MenuItem* item = engine::MenuItem::create([caption, then](engine::RefCounted*) {
        ++presses()[caption];
        if (then) then();
    });
    item->setContentSize(engine::Size(100, 40));
    item->addChild(engine::TextLabel::create(caption, "Arial", 20));
    return item;
}

engine::Menu* menuAt(float y, std::initializer_list<engine::MenuItem*> items) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    float x = 100;
    for (engine::MenuItem* item : items) {
        item->setPosition(x, y);
        menu->addChild(item);
        x += 200;
    }
    return menu;
}

// The first scene: "下一步" leads to a second scene; two buttons read
// "确定"; "藏起" sits in a menu that does not show, and "无字" has a caption
// that does not show.
HostHooks twoScenes() {
    HostHooks hooks;
    hooks.start = [](int, int) {
        engine::Scene* first = engine::Scene::create();
        NamedLayer* layer = NamedLayer::create("FirstLayer");
        first->addChild(layer, 0, 10000);
        layer->addChild(menuAt(100, {button("下一步", [] {
                                         engine::Scene* second = engine::Scene::create();
                                         second->addChild(NamedLayer::create("SecondLayer"));
                                         engine::Director::getInstance()->replaceScene(second);
                                     }),
                                     button("确定"), button("确定")}),
                        1, 7);
        engine::Menu* hidden = menuAt(300, {button("藏起")});
        hidden->setVisible(false);
        layer->addChild(hidden, 1, 8);
        engine::MenuItem* blank = button("无字");
        blank->getChildren().front()->setVisible(false);
        layer->addChild(menuAt(500, {blank}), 1, 9);
        engine::Director::getInstance()->runWithScene(first);
    };
    return hooks;
}

class HostNarrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resetSingletons();
        presses().clear();
    }
    void TearDown() override {
        LoginScene::dropPendingToken();
        testutil::resetSingletons();
    }

    int run(const std::vector<std::string>& args, const std::string& input, HostHooks hooks = twoScenes()) {
        std::istringstream in(input);
        out.str("");
        err.str("");
        return runHost(args, in, out, err, hooks);
    }
    std::ostringstream out;
    std::ostringstream err;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A caption taps its one visible button; an absent, hidden or doubled one
// is refused with a line saying why, and the script's status says it failed.
TEST_F(HostNarrationTest, TapTextPressesTheOneVisibleButtonWithThatCaption) {
    struct Case {
        std::string script;
        int status;
        std::map<std::string, int> pressed;
        std::string said;
    };
    const Case cases[] = {
        {"tap 下一步\n", 0, {{"下一步", 1}}, ""},
        {"tap \"下一步\"  # quoted\n", 0, {{"下一步", 1}}, ""},
        {"tap 确定\n", 1, {}, "line 2: tap: 2 visible buttons read \"确定\" (10000/7/-1, 10000/7/-1)"},
        {"tap 藏起\n", 1, {}, "line 2: tap: no visible button reads \"藏起\"; the captions shown are: \"下一步\", \"确定\"\n"},
        {"tap 无字\n", 1, {}, "no visible button reads \"无字\""},
        {"tap 下一\n", 1, {}, "no visible button reads \"下一\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testutil::resetSingletons();
        presses().clear();
        EXPECT_EQ(run({"-"}, "frames 1\n" + c.script), c.status);
        EXPECT_EQ(presses(), c.pressed);
        if (c.said.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
        }
    }
}

// Telling the session: each command as it runs with its comment, each scene
// as it arrives, in order; the tree dumps only when asked for. Without
// --scenes the script prints its dumps and nothing else.
TEST_F(HostNarrationTest, FollowingScenesTellsCommandsAndScenesAndLeavesDumpsToDump) {
    const std::string script =
        "wait 0.5\n"
        "dump\n"
        "tap 下一步          # on to the second\n"
        "token u-1 secret-token 名字 ch-1\n"
        "dump\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // the output's lines, dumps shown by their header only
    };
    const std::string firstDump = "--- scene at 0.500 s (frame 30) ---";
    const std::string secondDump = "--- scene at 0.533 s (frame 32) ---";
    const Case cases[] = {
        {{"--scenes", "-"},
         {"> wait 0.5", "scene entered: FirstLayer at 0.017 s (frame 1)", "> tap 下一步  # on to the second",
          "scene entered: SecondLayer at 0.533 s (frame 32)", "> token u-1 (token) 名字 ch-1"}},
        {{"--scenes", "--dump", "-"},
         {"> wait 0.5", "scene entered: FirstLayer at 0.017 s (frame 1)", "> dump", firstDump,
          "> tap 下一步  # on to the second", "scene entered: SecondLayer at 0.533 s (frame 32)",
          "> token u-1 (token) 名字 ch-1", "> dump", secondDump}},
        {{"-"}, {firstDump, secondDump}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        testutil::resetSingletons();
        ASSERT_EQ(run(c.args, script), 0) << err.str();
        std::vector<std::string> shown;
        for (const std::string& line : linesOf(out.str())) {
            const bool treeLine = line.rfind("Scene ", 0) == 0 || line.rfind(" ", 0) == 0;
            if (!treeLine) shown.push_back(line);
        }
        EXPECT_EQ(shown, c.lines) << out.str();
        EXPECT_EQ(out.str().find("secret-token"), std::string::npos) << "the token is never shown";
    }
}

// Records what reached the stream at each flush.
class FlushLog : public std::streambuf {
public:
    std::string text;
    std::vector<std::size_t> flushedAt;

protected:
    int overflow(int c) override {
        if (c != EOF) text += char(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, std::size_t(n));
        return n;
    }
    int sync() override {
        flushedAt.push_back(text.size());
        return 0;
    }
};

// Whoever reads the host through a pipe gets each line as it is made: every
// line end is followed by a flush.
TEST_F(HostNarrationTest, EachLineIsFlushedAsItIsWritten) {
    FlushLog log;
    std::ostream piped(&log);
    std::istringstream in("wait 0.5\ntap 下一步 # on\nwait 0.5\n");
    std::ostringstream said;
    ASSERT_EQ(runHost({"--scenes", "-"}, in, piped, said, twoScenes()), 0) << said.str();
    ASSERT_GE(std::count(log.text.begin(), log.text.end(), '\n'), 4) << log.text;
    for (std::size_t at = log.text.find('\n'); at != std::string::npos; at = log.text.find('\n', at + 1)) {
        EXPECT_NE(std::find(log.flushedAt.begin(), log.flushedAt.end(), at + 1), log.flushedAt.end())
            << "not flushed after: " << log.text.substr(0, at);
    }
}

// The host writes the log at Info unless told otherwise, and leaves the
// level as it found it.
TEST_F(HostNarrationTest, TheLogLevelIsInfoUnlessGiven) {
    struct Case {
        std::vector<std::string> args;
        bool debug;
        bool info;
    };
    const Case cases[] = {
        {{"-"}, false, true},
        {{"--log", "debug", "-"}, true, true},
        {{"--log", "info", "-"}, false, true},
        {{"--log", "error", "-"}, false, false},
    };
    HostHooks hooks;
    hooks.start = [](int, int) {
        engine::logAt(engine::LogLevel::Debug, "a line for whoever works on the code");
        engine::log("an ordinary line");
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    };
    const engine::LogLevel before = engine::setLogLevel(engine::LogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        testutil::resetSingletons();
        testutil::LogCapture log;
        ASSERT_EQ(run(c.args, "frames 1\n", hooks), 0) << err.str();
        EXPECT_EQ(log.contains("a line for whoever works on the code"), c.debug);
        EXPECT_EQ(log.contains("an ordinary line"), c.info);
        EXPECT_EQ(engine::getLogLevel(), engine::LogLevel::Debug);
    }
    engine::setLogLevel(before);
}

// A design table that is missing is reported once however often the game
// looks in it, and a table that arrives later is still found.
TEST_F(HostNarrationTest, AMissingTableIsReportedOnceOverManyLookUps) {
    testutil::TempDir data;
    HostHooks hooks;
    int found = 0;
    hooks.start = [&found, &data](int, int) {
        for (int i = 0; i < 50; ++i) found += !PlayerAttributeUtils::getNameByModelId(101).empty();
        data.write("PlayerModel.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>101</key><dict>"
                   "<key>name</key><string>王子轩</string></dict></dict></plist>\n");
        found += PlayerAttributeUtils::getNameByModelId(101) == "王子轩";
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
    };
    testutil::LogCapture log;
    ASSERT_EQ(run({"--root", data.path(), "-"}, "frames 1\n", hooks), 0) << err.str();
    EXPECT_EQ(found, 1);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FileUtils: cannot open \"PlayerModel.plist\""), 1);
}

// "help" shows the login with the account run.sh hands over (or the token
// command's form) and how to name a node; a typed command is echoed with
// what it did.
TEST_F(HostNarrationTest, InteractiveHelpShowsTheLoginLineAndTypedCommandsAreEchoed) {
    struct Case {
        std::vector<std::string> args;
        std::string typed;
        std::vector<std::string> said;   // on the error stream
        std::vector<std::string> shown;  // on the output
    };
    const Case cases[] = {
        {{"--interactive", "--login-line", "token u-1 tok-1 名字 ch-1"},
         "help\n",
         {"\n  token u-1 tok-1 名字 ch-1\n", "the stand-in server's account", "its tag path is the tags"},
         {}},
        {{"--interactive"}, "help\n", {"\n  token USER TOKEN NAME CHANNEL\n", "./run.sh --interactive shows"}, {}},
        {{"--interactive"},
         "tap 下一步\nwait 1\ntap 没有\ntoken u-1 tok-1 名字 ch-1\n",
         {"line 3: tap: no visible button reads \"没有\""},
         {"tap 下一步 -> tapped \"下一步\" (10000/7/-1) at (100, 100)\n", "wait 1 -> ran 60 frames, now at 1.050 s\n",
          "tap 没有 -> failed\n", "token u-1 (token) 名字 ch-1 -> the partner login result handed to the game\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testutil::resetSingletons();
        EXPECT_EQ(run(c.args, c.typed), 0);
        for (const std::string& text : c.said) EXPECT_NE(err.str().find(text), std::string::npos) << err.str();
        for (const std::string& text : c.shown) EXPECT_NE(out.str().find(text), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("tok-1"), std::string::npos) << out.str();
    }
}

}  // namespace
