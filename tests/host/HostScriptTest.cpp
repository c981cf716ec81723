/*
 * Tests the host's text scripts at two levels: as parsed commands, then as whole runs that drive a
 * scene. The parsing tests give parseScript literal text and look at the Command fields or the
 * error. The running tests share a fixture whose hooks build a small scene; they pass scripts or
 * arguments to HostRunner or runHost and read back the dump, the error stream and the exit status.
 * Runs work on process-wide objects, so these are reset around each running test, and in some
 * tests between runs too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "SceneDump.h"
#include "Singletons.h"
#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "base/FramePool.h"
#include "director/Director.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "net/CCQueue.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "app/ResourcesDecode.h"
#include "platform/SettingsStore.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"
#include "widgets/TextField.h"
#include "LogCapture.h"
#include "TempDir.h"

using namespace host;
using Kind = Command::Kind;

namespace {

// Every process-wide object the host touches starts and ends clean.
void resetEverything() {
    testutil::resetSingletons();
}

// Fourteen script lines give twelve commands, since the comment and the blank line yield none.
// Leading spaces and a carriage return before the line end must not reach the parsed values.
TEST(HostScriptParse, CommandsAndTheirArguments) {
    std::vector<Command> commands;
    std::string error;
    ASSERT_TRUE(parseScript("# a comment\n"
                            "\n"
                            "down 10 20.5\n"
                            "  move 30 40 2\n"
                            "up 30 40 2\r\n"
                            "tap 10000/3/7\n"
                            "type 你好 world\\n\n"
                            "key backspace\n"
                            "background\n"
                            "foreground\n"
                            "wait 1.5\n"
                            "frames 3\n"
                            "dump\n"
                            "route 1025\n",
                            commands, error))
        << error;
    ASSERT_EQ(commands.size(), 12u);
    EXPECT_EQ(commands[0].kind, Kind::Down);
    EXPECT_EQ(commands[0].point, engine::Vec2(10, 20.5f));
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].touchId, 2);
    EXPECT_EQ(commands[2].kind, Kind::Up);
    EXPECT_EQ(commands[3].tagPath, (std::vector<int>{10000, 3, 7}));
    // The script holds a backslash followed by n, because the C++ literal doubles the backslash;
    // the parser turns the pair into one real newline.
    EXPECT_EQ(commands[4].text, "你好 world\n");
    EXPECT_EQ(commands[5].text, "backspace");
    EXPECT_EQ(commands[6].kind, Kind::Background);
    EXPECT_EQ(commands[7].kind, Kind::Foreground);
    EXPECT_DOUBLE_EQ(commands[8].seconds, 1.5);
    EXPECT_EQ(commands[9].frames, 3);
    EXPECT_EQ(commands[10].kind, Kind::Dump);
    EXPECT_EQ(commands[11].kind, Kind::Route);
    EXPECT_EQ(commands[11].routeCode, 1025);
}

TEST(HostScriptParse, MalformedLinesAreRefusedWithTheirNumber) {
    // Numbers must be plain decimals: a plus sign, hexadecimal and exponents are refused whatever
    // their value, so "wait 1e1" fails though it would only mean 10. Touch id 10 is refused where
    // 2 is accepted above, and the last route code does not fit a 32-bit int.
    const char* bad[] = {
        "jump 1 2",   "down 1",     "down 1 2 3 4", "down x 2",    "move 1 2 10", "tap",
        "tap 1//2",   "tap 1/a",    "type",         "key enter",   "wait",        "wait -1",
        "wait 1e9",   "wait nan",   "frames 1.5",   "dump now",    "background 1",
        "wait 0x10",  "wait 1e1",   "wait +1",      "wait inf",    "frames 0x3",  "frames +3",
        "down 1 2 +3", "down 0x1 2", "tap 1/+2",    "key return x", "wait 1 2",    "tap \"\"",
        "route",      "route x",    "route 1 2",    "route 1.5",   "route 99999999999",
    };
    for (const char* line : bad) {
        std::vector<Command> commands;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("dump\n") + line + "\n", commands, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
}

// "#" starts a comment anywhere on a line, except inside typed text; an
// editor's byte-order mark before the first line is no command.
TEST(HostScriptParse, CommentsAfterCommandsAndAByteOrderMark) {
    std::vector<Command> commands;
    std::string error;
    // The byte-order mark can run straight into "wait" because w is no hexadecimal digit. In the
    // last check of this test the literal is split before "dump", since the d would otherwise be
    // read as part of the escape.
    ASSERT_TRUE(parseScript("\xEF\xBB\xBFwait 1 # a second\n"
                            "dump# now\n"
                            "tap 10000/3 #the button\n"
                            "down -5 6.5 2 # finger two\n"
                            "type #7 号 # as typed\n",
                            commands, error))
        << error;
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1);
    EXPECT_EQ(commands[1].kind, Kind::Dump);
    EXPECT_EQ(commands[2].tagPath, (std::vector<int>{10000, 3}));
    EXPECT_EQ(commands[3].point, engine::Vec2(-5, 6.5f));
    // Typed text takes the rest of the line, both # signs included, so a type command cannot carry
    // a comment.
    EXPECT_EQ(commands[4].text, "#7 号 # as typed");

    // Only at the very start: later it is text like any other.
    EXPECT_FALSE(parseScript("dump\n\xEF\xBB\xBF" "dump\n", commands, error));
}

// A tap names its node by a tag path, or its button by the caption, which
// is the rest of the line, or what stands in quotes (a caption that reads
// like a path). Each command keeps what was written, for the echo, but
// never a token.
TEST(HostScriptParse, TapsByPathOrCaptionAndTheCommandAsWritten) {
    struct Case {
        std::string line;
        std::vector<int> path;
        std::string caption;
        std::string source;
        std::string comment;
    };
    // A bare argument of numbers and slashes is a path, so the captions 1/2 and 12 need quotes,
    // which stay in the source but not in the caption. The source loses the comment and the spaces
    // before it. In the token line the second argument is echoed as (token), while the other three
    // stay as written.
    const Case cases[] = {
        {"tap 10000/3/7", {10000, 3, 7}, "", "tap 10000/3/7", ""},
        {"tap 7   # the seventh", {7}, "", "tap 7", "the seventh"},
        {"tap 开始游戏", {}, "开始游戏", "tap 开始游戏", ""},
        {"tap 再来 一次  # again", {}, "再来 一次", "tap 再来 一次", "again"},
        {"tap \"1/2\"", {}, "1/2", "tap \"1/2\"", ""},
        {"tap \"12\"", {}, "12", "tap \"12\"", ""},
        {"wait 2        # the hub loads", {}, "", "wait 2", "the hub loads"},
        {"type a # b", {}, "", "type a # b", ""},
        {"token u-1 secret 名字 ch-1 # login", {}, "", "token u-1 (token) 名字 ch-1", "login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<Command> commands;
        std::string error;
        ASSERT_TRUE(parseScript(c.line + "\n", commands, error)) << error;
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].tagPath, c.path);
        EXPECT_EQ(commands[0].caption, c.caption);
        EXPECT_EQ(commands[0].source, c.source);
        EXPECT_EQ(commands[0].comment, c.comment);
    }
}

// A layer that records the touches it claims.
class TouchLog : public engine::Layer {
public:
    static TouchLog* create() { return engine::createAutoreleased<TouchLog>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event*) override {
        began.push_back(touch->getLocation());
        return true;
    }
    void onTouchEnded(engine::Touch* touch, engine::Event*) override { ended.push_back(touch->getLocation()); }
    // Entries pair up by index as long as touches do not overlap: began[1] and ended[1] are then
    // the start and end of the same touch. Moves are not recorded.
    std::vector<engine::Vec2> began;
    std::vector<engine::Vec2> ended;
};

class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override { resetEverything(); }
    void TearDown() override { resetEverything(); }

    // A scene the test builds: a touch log (tag 10000) holding a 100 x 50
    // button (tag 3) whose lower-left corner is at (200, 100), a picture and
    // a text field that has the focus.
    HostHooks sceneHooks() {
        // The lambdas capture the fixture, so the hooks must not be called after the test object
        // is gone. Nothing is built here: the scene is made when the host calls start, and until
        // then "started" stays empty, which is how a test can tell that nothing ran.
        HostHooks hooks;
        hooks.start = [this](int width, int height) {
            started = std::to_string(width) + "x" + std::to_string(height);
            engine::Scene* scene = engine::Scene::create();
            log = TouchLog::create();
            scene->addChild(log, 0, 10000);
            engine::Node* button = engine::Node::create();
            // The size matters to a tap, which aims at the node's centre: 200 + 100 / 2 = 250 and
            // 100 + 50 / 2 = 125.
            button->setContentSize(engine::Size(100, 50));
            button->setPosition(200, 100);
            log->addChild(button, 1, 3);
            engine::Texture* texture =
                engine::Texture::create("/art/logo.png", 8, 8, true, engine::Texture::PixelFormat::RGBA8888);
            log->addChild(engine::Sprite::createWithTexture(texture), 2, 4);
            field = engine::TextField::create("请输入", "Helvetica", 20);
            log->addChild(field, 3, 5);
            field->openKeyboard();
            engine::Director::getInstance()->runWithScene(scene);
        };
        // Besides noting the event, this opens a message box that the later dump must show, with
        // the second argument in brackets before the message.
        hooks.background = [this] {
            events.push_back("background");
            engine::MessageBox::show("您的登录已过期,请重新登录", "提醒");
        };
        hooks.foreground = [this] { events.push_back("foreground"); };
        return hooks;
    }

    std::string started;
    std::vector<std::string> events;
    // Borrowed pointers: the scene's node tree keeps both objects alive. They are null until start
    // has run and must not be followed once the scene is gone.
    TouchLog* log = nullptr;
    engine::TextField* field = nullptr;
};

TEST_F(HostRunTest, ScriptDrivesTouchesTextLifecycleAndDumps) {
    std::vector<Command> commands;
    std::string error;
    ASSERT_TRUE(parseScript("frames 1\n"
                            "tap 10000/3\n"
                            "down 5 6\n"
                            "move 7 8\n"
                            "up 9 10\n"
                            "type 俱乐部\n"
                            "key backspace\n"
                            "background\n"
                            "wait 0.5\n"
                            "foreground\n"
                            "dump\n",
                            commands, error))
        << error;
    std::ostringstream out;
    std::ostringstream err;
    HostOptions options;
    options.surfaceWidth = 2400;
    options.surfaceHeight = 1080;
    options.searchRoots = {"/res/a", "/res/b/"};
    options.placeholderImages = true;
    HostRunner runner(options, sceneHooks(), out, err);
    ASSERT_TRUE(runner.run(commands)) << err.str();

    EXPECT_EQ(started, "2400x1080");
    // Order is kept and each root ends in exactly one slash: /res/a gains one, /res/b/ keeps its
    // own.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"/res/a/", "/res/b/"}));
    EXPECT_TRUE(engine::TextureCache::getInstance()->isPlaceholderForMissingImages());
    // The tap lands on the button's centre, in design coordinates.
    ASSERT_EQ(log->began.size(), 2u);
    EXPECT_EQ(log->began[0], engine::Vec2(250, 125));
    EXPECT_EQ(log->ended[0], engine::Vec2(250, 125));
    // Index 0 is the tap. Index 1 is the separate touch, which starts at (5,6), passes (7,8)
    // unrecorded and ends at (9,10).
    EXPECT_EQ(log->began[1], engine::Vec2(5, 6));
    EXPECT_EQ(log->ended[1], engine::Vec2(9, 10));
    // Three characters of three UTF-8 bytes each were typed; backspace removes a whole character,
    // not a byte, and leaves two.
    EXPECT_EQ(field->getString(), "俱乐");
    EXPECT_EQ(events, (std::vector<std::string>{"background", "foreground"}));
    // "frames 1" runs one frame, the tap two, and "wait 0.5" thirty at 60 frames a second. The
    // other commands in this script add none, so the total is 33.
    EXPECT_EQ(runner.framesRun(), 1 + 2 + 30);

    const std::string dump = out.str();
    // The time in the header follows from the frames run, not from a wall clock: 33 / 60 = 0.55 s.
    EXPECT_NE(dump.find("--- scene at 0.550 s (frame 33) ---\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Scene tag=-1 z=0 pos=(0,0)"), std::string::npos) << dump;
    // The newline and four spaces in front fix the button's depth, two levels below the scene, and
    // the newline at the end shows that nothing follows on its line.
    EXPECT_NE(dump.find("\n    Node tag=3 z=1 pos=(200,100) size=(100x50) visible=1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Sprite tag=4 z=2 pos=(0,0) size=(8x8) visible=1 texture=\"logo.png\""), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("TextField tag=5 z=3"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"俱乐\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("message box: [提醒] 您的登录已过期,请重新登录\n"), std::string::npos) << dump;
}

// A route command hands its code to the host's router hook; a host without
// one says so and the script goes on.
TEST_F(HostRunTest, RouteHandsTheCodeToTheRouterHook) {
    std::vector<int> routed;
    HostHooks hooks = sceneHooks();
    hooks.route = [&routed](int code) { routed.push_back(code); };
    std::ostringstream out;
    std::ostringstream err;
    {
        std::istringstream in("route 1025\nroute -123\n");
        EXPECT_EQ(runHost({"-"}, in, out, err, hooks), 0) << err.str();
    }
    EXPECT_EQ(routed, (std::vector<int>{1025, -123}));
    resetEverything();
    hooks.route = nullptr;
    std::istringstream in("route 1025\ndump\n");
    // Status 1 means that the script ran but a command failed. The first script had no dump, so
    // the scene header found in the shared out stream comes from the line after the failed route.
    EXPECT_EQ(runHost({"-"}, in, out, err, hooks), 1);
    EXPECT_NE(err.str().find("line 1: route: this host runs no router"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("--- scene at"), std::string::npos);
}

TEST_F(HostRunTest, FailedCommandsAreReportedAndTheRestStillRuns) {
    // Tag 99 has no node, and "type x" comes after the return key, so both must fail. The dump
    // stands last, so its header shows that the script went on to the end.
    std::istringstream in("tap 10000/99\nkey return\ntype x\nkey hide\ntype y\ndump\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runHost({"-"}, in, out, err, sceneHooks()), 1);
    EXPECT_NE(err.str().find("line 1: tap: no node at 10000/99"), std::string::npos) << err.str();
    // The return key ended the editing, so the typing found no focused input.
    EXPECT_NE(err.str().find("line 3: type: no text input has the focus"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("--- scene at"), std::string::npos);
}

TEST_F(HostRunTest, ArgumentsAndScriptsThatAreRefused) {
    testutil::TempDir dir;
    const std::string aFile = dir.write("a-file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string stdinText;
        int status;
        std::string message;
    };
    // Help ends with status 0, a refusal with 2. Among the sizes, 0x640 has no width, and 0x10x10
    // would pass as 16 by 10 if hexadecimal were read. "tap 1/2" is a valid script line but no
    // token command, and "token a b c" is one word short. The script with "fly away" begins with a
    // good dump, yet nothing may run, so the whole text has to be parsed before the start. On
    // Linux /proc is a folder that takes no new files, even from root.
    const Case cases[] = {
        {{"--help"}, "", 0, ""},
        {{"--size", "wide"}, "", 2, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x640"}, "", 2, "--size wants WIDTHxHEIGHT"},
        {{"--size", "+10x+10"}, "", 2, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x10x10"}, "", 2, "--size wants WIDTHxHEIGHT"},
        {{"--size", " 10x10"}, "", 2, "--size wants WIDTHxHEIGHT"},
        {{"--frobnicate"}, "", 2, "unexpected argument \"--frobnicate\""},
        {{"--log", "loud"}, "", 2, "--log takes debug, info or error"},
        {{"--login-line", "tap 1/2"}, "", 2, "--login-line takes one token command"},
        {{"--login-line", "token a b c"}, "", 2, "--login-line takes one token command"},
        {{"/no/such/script.txt"}, "", 2, "cannot read the script"},
        {{dir.path()}, "", 2, "is a folder"},
        {{"-"}, "dump\nfly away\n", 2, "line 2: unknown command \"fly\""},
        {{"--writable", aFile, "-"}, "dump\n", 2, "--writable \"" + aFile + "\" is not a folder"},
        {{"--writable", aFile + "/sub", "-"}, "dump\n", 2, "--writable \"" + aFile + "/sub\" cannot be created"},
        {{"--writable", "/proc", "-"}, "dump\n", 2, "--writable \"/proc\" is not writable"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.stdinText);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runHost(c.args, in, out, err, sceneHooks()), c.status) << c.args[0];
        // An empty message is found at position 0 of whatever text, so for --help this check
        // cannot fail.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        if (c.message.find("--writable") != std::string::npos || c.message == "is a folder") {
            const std::string text = err.str();
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;  // one clear line
        }
        EXPECT_TRUE(started.empty()) << c.args[0];  // nothing ran
    }
}

// Without --writable the desktop host keeps its files in its own folder
// under $HOME; with it, in the folder given.
TEST_F(HostRunTest, WritableFolderIsTheHostsOwnUnderHomeUnlessGiven) {
    testutil::TempDir home;
    const char* saved = std::getenv("HOME");
    // The pointer from getenv may go stale once setenv changes the variable, so the value is
    // copied first. Afterwards "saved" only tells whether HOME was set at all.
    const std::string savedHome = saved ? saved : "";
    setenv("HOME", home.path().c_str(), 1);
    struct Case {
        std::string writable;
        std::string expected;
    };
    const Case cases[] = {
        {"", home.path() + ".courtclub/"},
        {home.path() + "given", home.path() + "given/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        resetEverything();
        HostOptions options;
        options.writablePath = c.writable;
        std::ostringstream out, err;
        HostRunner runner(options, sceneHooks(), out, err);
        runner.start();
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), c.expected);
    }
    // An empty HOME is not the same as none, hence the two branches. The loop above uses EXPECT,
    // which carries on after a failure; an ASSERT there would return and leave HOME pointing at
    // the temporary folder.
    if (saved) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

// Without placeholders, whoever runs the host without the art learns once
// why pictures are missing and what stands in for them.
TEST_F(HostRunTest, TheFirstMissingImageSaysWhyOnce) {
    for (bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder);
        // Without this, a notice already given in the first pass could keep the second one quiet,
        // and its expected zero would prove nothing.
        resetEverything();
        testutil::TempDir empty;
        HostHooks hooks;
        hooks.start = [](int, int) {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(engine::Sprite::create("art/missing-one.png"));
            scene->addChild(engine::Sprite::create("art/missing-two.png"));
            engine::Director::getInstance()->runWithScene(scene);
        };
        std::vector<std::string> args = {"--root", empty.path(), "-"};
        if (placeholder) args.insert(args.begin(), "--placeholder");
        std::istringstream in("frames 1\n");
        std::ostringstream out;
        std::ostringstream err;
        testutil::LogCapture log;
        runHost(args, in, out, err, hooks);
        int notices = 0;
        // The comparison adds 0 or 1, so the sum counts the log lines that mention the option. Two
        // images are missing, yet one notice is expected.
        for (const std::string& line : log.lines()) notices += line.find("--placeholder") != std::string::npos;
        EXPECT_EQ(notices, placeholder ? 0 : 1);
    }
}

// Neither a script nor hooks are passed, so runHost falls back on its own start and its own two
// dumps. The writable folder is given to keep the run out of the one under HOME.
TEST_F(HostRunTest, DefaultRunStartsTheLibraryAndShowsTheSplashThenTheLogin) {
    testutil::TempDir writable;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHost({"--writable", writable.path()}, in, out, err), 0) << err.str();
    const std::string text = out.str();
    const std::size_t first = text.find("--- scene at 1.000 s (frame 60) ---");
    const std::size_t second = text.find("--- scene at 1.100 s (frame 66) ---");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // The search begins at the first header and the hit must lie before the second, which ties the
    // splash to the first dump.
    EXPECT_NE(text.find("WelcomeScene", first), std::string::npos) << text;
    EXPECT_LT(text.find("WelcomeScene", first), second) << text;
    EXPECT_NE(text.find("LoginScene tag=10000", second), std::string::npos) << text;
}

}  // namespace
