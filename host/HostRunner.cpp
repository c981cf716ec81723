/*
 * Drives the game library from text commands and reports what happens as text. runHost turns the
 * arguments into options and picks a mode: a script parsed in full before it runs, an interactive
 * session, or the replay of a match report. The first two build a HostRunner, which launches the
 * library once in start() and hands each command to execute(). Frames advance only in runFrames(),
 * so a command that needs the game to react either runs frames itself, as a tap does, or needs a
 * wait after it.
 */
#include "HostRunner.h"

#include "MatchReplay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "Captions.h"
#include "MatchFollower.h"
#include "SceneDump.h"
#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "base/Log.h"
#include "director/Director.h"
#include "game/replay/GameScene.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "public/toolkit/JumpLayer.h"
#include "platform/MessageBox.h"
#include "sprite/TextureCache.h"

namespace host {

const char* const kMissingArtNotice =
    "gamehost: an image is missing: the game's art is not part of this project; "
    "--placeholder stands in for it with placeholder pictures";

HostHooks libraryHooks() {
    HostHooks hooks;
    // As the Android host does: the renderer-initialisation entry with the
    // surface size; the library launches itself from there.
    hooks.start = [](int width, int height) { AppNatives::getInstance()->rendererInit(width, height); };
    hooks.background = [] { GameApp::getInstance()->enterBackground(); };
    hooks.foreground = [] { GameApp::getInstance()->enterForeground(); };
    hooks.route = [](int code) {
        // A code the router has no scene for leaves the running scene in place and reports
        // nothing, so the route command still counts as done.
        if (engine::Scene* next = JumpLayer::scene(code)) engine::Director::getInstance()->replaceScene(next);
    };
    return hooks;
}

HostRunner::HostRunner(HostOptions options, HostHooks hooks, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), hooks_(std::move(hooks)), out_(out), err_(err) {}

// The sink set in start() captures this runner, so it has to be taken out before the runner is
// gone; a later message box would otherwise call into a dead object.
HostRunner::~HostRunner() { engine::MessageBox::setSink(nullptr); }

// Both run() and runInteractive() call this first, and the flag makes a second call do nothing.
// The file paths, the missing-image setting and the message box sink are set before the start
// hook, because the library launches inside that hook and may already load files or raise a
// message box there.
void HostRunner::start() {
    if (started_) return;
    started_ = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options_.writablePath.empty()) {
        files->setWritablePath(options_.writablePath);
    } else {
        files->setWritableFolderUnderHome(kDefaultWritableFolder);
    }
    // Given roots replace the default (the current directory); the library's
    // launch then puts the folder it anchors on in front of them.
    if (!options_.searchRoots.empty()) files->setSearchPaths(options_.searchRoots);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->setPlaceholderForMissingImages(options_.placeholderImages);
    // With placeholders on, a missing image is already stood in for, so the notice that recommends
    // --placeholder is set only when they are off.
    if (!options_.placeholderImages) textures->setMissingImageNotice(kMissingArtNotice);
    engine::MessageBox::setSink([this](const std::string& text, const std::string& title) {
        print("message box: [" + title + "] " + text + "\n");
    });
    // Hooks may be empty. Without this one the runner still runs frames, but nothing here launches
    // the library.
    if (hooks_.start) hooks_.start(options_.surfaceWidth, options_.surfaceHeight);
}

// Runs `count` frames, none for zero or less. Each frame advances the game by the same kFrameStep
// whatever the wall clock says, so a script runs through the same game times at full speed as it
// does in real time.
void HostRunner::runFrames(long count) {
    engine::Director* director = engine::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameStep));
    auto next = Clock::now();
    for (long i = 0; i < count; ++i) {
        director->mainLoop(static_cast<float>(kFrameStep));
        ++frames_;
        if (options_.followScenes) followScene();
        if (options_.realTime) {
            // The deadline grows by one step from the previous deadline, not from the current
            // time. After a slow frame the following sleeps are shorter or return at once, until
            // the run has caught up. Sleeping for a fixed step instead would add each frame's own
            // work to the total.
            next += step;
            std::this_thread::sleep_until(next);
        }
    }
}

namespace {

std::string secondsText(double seconds) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(3);
    text << seconds;
    return text.str();
}

std::string pointText(const engine::Vec2& point) {
    std::ostringstream text;
    text << "(" << point.x << ", " << point.y << ")";
    return text.str();
}

// The command as written, with its comment: what the host is doing now.
std::string echoLine(const Command& command) {
    return "> " + command.source + (command.comment.empty() ? "" : "  # " + command.comment);
}

// A scene is named by its own class, or, for a plain scene, by the classes
// of the layers it holds (the screens are layers on a plain scene).
std::string sceneName(const engine::Scene& scene) {
    const std::string own = scene.describe();
    if (own != "Scene" || scene.getChildren().empty()) return own;
    std::string name;
    for (const engine::Node* child : scene.getChildren()) {
        const std::string layer = child->describe();
        if (name.find(layer) != std::string::npos) continue;
        name += (name.empty() ? "" : " + ") + layer;
    }
    return name;
}

}  // namespace

void HostRunner::print(const std::string& text) { out_ << text << std::flush; }

// Called after each frame when scenes are followed, so a scene is reported on the first frame
// after which it is the running one. A scene that comes and goes within a single frame is not
// reported. With no running scene, what was followed before stays as it is.
void HostRunner::followScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (scene != followed_.get()) {
        followed_.reset(scene);
        // The old follower refers to a match layer of the scene just left, so it is dropped for
        // every new scene, including those that hold no match.
        match_.reset();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(3);
        line << "scene entered: " << sceneName(*scene) << " at " << gameSeconds() << " s (frame " << frames_ << ")\n";
        print(line.str());
        // The cast gives null both when no child has the tag and when the child is of another
        // class; in either case the scene is followed without a play-by-play.
        if (auto* match = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTagLayer))) {
            match_ = std::make_unique<MatchFollower>(*match, [this](const std::string& text) { print(text); });
        }
    }
    // Also reached on the frame that entered the scene, so a match is followed from its first
    // reported frame.
    if (match_ != nullptr) match_->follow();
}

std::string HostRunner::dump() const {
    std::ostringstream header;
    header.setf(std::ios::fixed);
    header.precision(3);
    header << "--- scene at " << gameSeconds() << " s (frame " << frames_ << ") ---\n";
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return header.str() + "(no running scene)\n";
    return header.str() + dumpScene(scene);
}

// Runs the whole script even when a command fails; the result is false if at least one did. A
// failure is told on the error stream by execute() itself, and the text in `done` is not used
// here.
bool HostRunner::run(const std::vector<Command>& commands) {
    start();
    bool ok = true;
    for (const Command& command : commands) {
        // Skipped before the echo, so a dump that prints nothing leaves no command line in the
        // session's story either.
        if (command.kind == Command::Kind::Dump && !options_.printDumps) continue;
        if (options_.followScenes) print(echoLine(command) + "\n");
        std::string done;
        if (!execute(command, false, done)) ok = false;
        // Printed after failed commands too, since the game may have called the host before the
        // failure.
        printHostCalls();
    }
    return ok;
}

std::string interactiveHelp(const std::string& loginLine) {
    const std::string token = loginLine.empty() ? "token USER TOKEN NAME CHANNEL" : loginLine;
    return "commands, one a line (as in a script file):\n"
           "  tap TEXT                 press and release the visible button whose caption is TEXT\n"
           "  tap PATH                 press and release the node at a tag path, e.g. 10000/1004/1000\n"
           "  down X Y [ID], move X Y [ID], up X Y [ID]\n"
           "                           a finger (0-9) at a design point\n"
           "  type TEXT                text for the focused input (\\n is the return key)\n"
           "  key return|backspace|hide\n"
           "  wait SECONDS, frames N   let the game run (nothing runs between commands)\n"
           "  dump                     print the running scene's tree\n"
           "  token USER TOKEN NAME CHANNEL\n"
           "                           the host's answer to a partner login\n"
           "  background, foreground   the application's pause and resume\n"
           "  route CODE               open the router's screen for CODE (route 1025: the career hub)\n"
           "  help                     this list\n"
           "  quit                     end the session (so does the end of the input)\n"
           "logging in, from the login scene:\n"
           "  tap 10000/20000/2000/2001/1000    close the announcement (its button has no caption)\n"
           "  tap 开始游戏                      the game asks the host for the partner login\n"
           "  " + token + "\n"
           "                                    the host's answer" +
           (loginLine.empty() ? std::string(" (./run.sh --interactive shows the stand-in server's account here)")
                              : std::string(": the stand-in server's account")) +
           "\n"
           "  wait 1\n"
           "  tap 开始游戏                      the session starts, then the club's first scene\n"
           "finding a node: a button with a caption is tapped by it (tap 下一步). For any\n"
           "other node, dump prints the tree, one node a line with its tag=, each under\n"
           "its parent; its tag path is the tags from the scene's child down to it,\n"
           "joined by \"/\": 10000/1004/1000 is the node tagged 1000 in the node tagged\n"
           "1004 in the layer tagged 10000.\n";
}

// Reads, parses and runs one line at a time until "quit" or the end of the input. Neither a line
// that does not parse nor a command that fails ends the session. Prompts, help and errors go to
// the error stream, which leaves the output stream with results only.
void HostRunner::runInteractive(std::istream& in) {
    start();
    // A frame puts the first scene on stage, so the session starts on it.
    if (frames_ == 0) runFrames(1);
    int lineNo = 0;
    for (;;) {
        err_ << "> " << std::flush;
        std::string line;
        if (!std::getline(in, line)) break;
        // Counts every line read, including help and lines that do not parse, so the numbers in
        // error messages match the position in the input.
        ++lineNo;
        std::string word;
        // Takes the first word with leading blanks skipped, so "  quit now" ends the session as
        // well.
        std::istringstream(line) >> word;
        if (word == "quit") break;
        if (word == "help") {
            err_ << interactiveHelp(options_.loginLine);
            continue;
        }
        std::vector<Command> commands;
        std::string error;
        if (!parseScript(line, commands, error)) {
            // The parser's message begins with a place that means nothing for a single typed line.
            // The text up to the first colon, and the one character after it, is cut off.
            err_ << error.substr(error.find(':') + 2) << " (\"help\" lists the commands)\n";
            continue;
        }
        for (Command& command : commands) {
            // The parser saw this line alone and cannot know its place in the session, so the
            // number is set here before execute() uses it in its messages.
            command.line = lineNo;
            std::string done;
            // Passing true for `typed` makes a dump print even when the options leave dumps out of
            // a script run.
            const bool ok = execute(command, true, done);
            // The prompt is on the error stream: the echo says on the output
            // what ran, and what it did.
            print(command.source + " -> " + (ok ? (done.empty() ? "done" : done) : "failed") + "\n");
            printHostCalls();
        }
    }
    err_ << "\n";
}

// Prints the calls the game made to the host since the last time. hostCallsPrinted_ is how many of
// the record's entries are already out: with 3 printed and 5 recorded, entries 3 and 4 are printed
// and the count becomes 5. Nothing happens when the host services in use are not the local ones,
// as only those keep a record.
void HostRunner::printHostCalls() {
    auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
    if (local == nullptr) return;
    const std::vector<LocalHostServices::Call> calls = local->calls();
    // A record shorter than the printed count must have been emptied in between, so its entries
    // are all new and printing restarts at 0.
    if (calls.size() < hostCallsPrinted_) hostCallsPrinted_ = 0;  // the record was cleared
    for (std::size_t i = hostCallsPrinted_; i < calls.size(); ++i) {
        std::string line = "host call: " + calls[i].method;
        for (const std::string& arg : calls[i].args) line += " " + arg;
        print(line + "\n");
    }
    hostCallsPrinted_ = calls.size();
}

// Finds the node a tap means, by caption when there is one and by tag path otherwise. `named`
// receives the text for the result line. On failure the reason is written to the error stream and
// null comes back, so the caller adds no message of its own.
const engine::Node* HostRunner::tapTarget(const Command& command, std::string& named) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (command.caption.empty()) {
        const engine::Node* node = scene;
        for (int tag : command.tagPath) {
            named += (named.empty() ? "" : "/") + std::to_string(tag);
            // A missing tag turns the node to null, but the loop goes on so that `named` holds the
            // full path for the error message. This also covers having no running scene.
            node = node != nullptr ? node->getChildByTag(tag) : nullptr;
        }
        if (node == nullptr) err_ << "line " << command.line << ": tap: no node at " << named << "\n";
        return node;
    }
    const std::vector<const engine::Node*> found = buttonsCaptioned(scene, command.caption);
    // A caption has to match exactly one visible button. With several, taking the first would make
    // the tap depend on tree order, so the tag paths are listed for the user to choose from.
    if (found.size() == 1) {
        named = "\"" + command.caption + "\" (" + tagPathOf(found[0]) + ")";
        return found[0];
    }
    err_ << "line " << command.line << ": tap: ";
    if (found.empty()) {
        err_ << "no visible button reads \"" << command.caption << "\"; the captions shown are: ";
        const std::vector<std::string> captions = visibleCaptions(scene);
        for (std::size_t i = 0; i < captions.size(); ++i) err_ << (i == 0 ? "\"" : ", \"") << captions[i] << "\"";
        if (captions.empty()) err_ << "none";
    } else {
        err_ << found.size() << " visible buttons read \"" << command.caption << "\" (";
        for (std::size_t i = 0; i < found.size(); ++i) err_ << (i == 0 ? "" : ", ") << tagPathOf(found[i]);
        err_ << "); tap the one meant by its tag path";
    }
    err_ << "\n";
    return nullptr;
}

// Presses and releases at the middle of the node, with one frame after each, so a tap moves the
// game on by two frames. Success means the node was found and the touches were sent, not that a
// button reacted: whatever takes touches at that point receives them.
bool HostRunner::tap(const Command& command, std::string& done) {
    std::string named;
    const engine::Node* node = tapTarget(command, named);
    if (node == nullptr) return false;
    const engine::Size& size = node->getContentSize();
    // The middle is worked out in the node's own coordinates and then converted, so the positions
    // and scales of its parents count. A node of 100 by 40 gives the local point (50, 20).
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The highest finger the help offers, so a script can hold lower-numbered fingers down across
    // a tap without mixing them up with it.
    constexpr int kTapFinger = 9;
    engine::TouchDispatcher::getInstance()->touchBegan(kTapFinger, centre);
    runFrames(1);
    engine::TouchDispatcher::getInstance()->touchEnded(kTapFinger, centre);
    runFrames(1);
    // Built from the saved name and point, since the frames just run may have removed the node,
    // for example by changing the scene.
    done = "tapped " + named + " at " + pointText(centre);
    return true;
}

// Carries out one command. False means it could not be done and the reason is on the error stream.
// `done` says what happened, for the interactive echo; where it stays empty, the echo says "done".
// `typed` is true for an interactive command.
bool HostRunner::execute(const Command& command, bool typed, std::string& done) {
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    engine::KeyboardInput* keyboard = engine::KeyboardInput::getInstance();
    const std::string finger = "finger " + std::to_string(command.touchId);
    switch (command.kind) {
        case Command::Kind::Down:
            // Down, move and up only pass the touch on and run no frame. A drag that the game
            // should see over time needs waits between its steps.
            touches->touchBegan(command.touchId, command.point);
            done = finger + " down at " + pointText(command.point);
            return true;
        case Command::Kind::Move:
            touches->touchMoved(command.touchId, command.point);
            done = finger + " moved to " + pointText(command.point);
            return true;
        case Command::Kind::Up:
            touches->touchEnded(command.touchId, command.point);
            done = finger + " up at " + pointText(command.point);
            return true;
        case Command::Kind::Tap: return tap(command, done);
        case Command::Kind::Type:
            if (!keyboard->dispatchInsertText(command.text)) {
                err_ << "line " << command.line << ": type: no text input has the focus\n";
                return false;
            }
            done = "typed into the focused input";
            return true;
        case Command::Kind::Key:
            done = command.text == "hide" ? "keyboard hidden" : "key " + command.text + " sent";
            // Hiding comes first because it needs no focused input, while the other keys fail
            // without one. Of those, "return" is inserted as a newline and whatever else remains
            // deletes backward.
            if (command.text == "hide") {
                keyboard->hideKeyboard();
                return true;
            }
            if (command.text == "return" ? keyboard->dispatchInsertText("\n") : keyboard->dispatchDeleteBackward()) return true;
            err_ << "line " << command.line << ": key: no text input has the focus\n";
            return false;
        case Command::Kind::Background:
            if (hooks_.background) hooks_.background();
            done = "the application is in the background";
            return true;
        case Command::Kind::Foreground:
            if (hooks_.foreground) hooks_.foreground();
            done = "the application is back";
            return true;
        case Command::Kind::Wait:
        case Command::Kind::Frames: {
            // Rounding keeps a whole number of frames whole when the division lands just below it.
            // At 60 frames a second, wait 0.1 gives 6 frames and wait 1 gives 60; cutting off the
            // fraction could lose one.
            const long count = command.kind == Command::Kind::Wait ? std::lround(command.seconds / kFrameStep) : command.frames;
            runFrames(count);
            done = "ran " + std::to_string(count) + " frames, now at " + secondsText(gameSeconds()) + " s";
            return true;
        }
        case Command::Kind::Dump:
            if (typed || options_.printDumps) print(dump());
            return true;
        case Command::Kind::Token: {
            // The texts are handed over, never printed: the token is a secret.
            const std::vector<std::string> w = command.words;
            // The result is delivered from a thread other than the one running the game. The words
            // are copied into it, and all four must be present because they are indexed unchecked.
            // Joining at once means the call has returned before the next command or frame runs.
            std::thread host([w] { AppNatives::getInstance()->setToken(w[0], w[1], w[2], w[3]); });
            host.join();
            done = "the partner login result handed to the game";
            return true;
        }
        case Command::Kind::Route:
            if (!hooks_.route) {
                err_ << "line " << command.line << ": route: this host runs no router\n";
                return false;
            }
            hooks_.route(command.routeCode);
            done = "routed to " + std::to_string(command.routeCode);
            return true;
        case Command::Kind::Pay: {
            // Both values are narrowed to int before the thread starts. As with the token, the
            // join finishes the call before anything else runs.
            const int code = int(command.code), amount = int(command.amount);
            std::thread host([code, amount] { AppNatives::getInstance()->payResult(code, amount); });
            host.join();
            return true;
        }
    }
    return true;
}

namespace {

const char* const kUsage =
    "usage: gamehost [options] [SCRIPT | -]\n"
    "  SCRIPT            a file of commands; - reads them from standard input.\n"
    "                    Without one: wait 1, dump, wait 0.1, dump.\n"
    "  --root DIR        search DIR for resources (repeatable, in order)\n"
    "  --writable DIR    write settings and credentials under DIR\n"
    "  --placeholder     a missing image becomes a small placeholder picture\n"
    "  --size WxH        surface size in pixels (default 1136x640)\n"
    "  --realtime        60 frames a second of wall time (default: as fast as possible)\n"
    "  --scenes          tell the session as it runs: each command, each scene entered, a match's\n"
    "                    play-by-play and quarter scores, its final score and box score; a script's\n"
    "                    dump commands are then left out unless --dump is given\n"
    "  --dump            print the tree at each dump command even with --scenes\n"
    "  --log LEVEL       the lowest log level written: debug, info (the default) or error\n"
    "  --login-line LINE the partner login command help shows, e.g. \"token USER TOKEN NAME CHANNEL\"\n"
    "  --interactive     read commands from standard input and run each as it is typed\n"
    "  --replay [FILE]   play a match-report frame headless and print its play-by-play, the score\n"
    "                    and the box score\n"
    "                    (without FILE: the sample report in tests/data/match)\n"
    "  --help            this text\n";

// An empty text is refused as well, so "x640" and "1136x" both fail in parseSize, as do signs and
// blanks, which stoi alone would let through.
bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Splits at the first x: "1136x640" gives 1136 and 640, while "1136x640x2" fails because "640x2"
// is not all digits. Each side has to lie between 1 and 16384. The outputs may already be changed
// when the result is false, so use them only on success.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || !allDigits(text.substr(0, x)) || !allDigits(text.substr(x + 1))) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// Whether settings and credentials can be written under `path`: it is (or
// becomes) a folder and a file can be created in it. Otherwise `why` says
// what is wrong.
bool usableFolder(const std::string& path, std::string& why) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        why = "is not a folder";
        return false;
    }
    if (!engine::FileUtils::createDirectory(path)) {
        why = std::string("cannot be created: ") + std::strerror(errno);
        return false;
    }
    // mkstemp replaces the six X's in place with a name not yet in use, so no existing file is
    // touched, and the same string then names the file to remove. Actually creating a file tests
    // what permission bits alone do not tell, such as a read-only file system.
    std::string probe = path + "/.gamehost-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::string("is not writable: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The names must match exactly, in lower case. On false, `level` keeps its value.
bool parseLevel(const std::string& name, engine::LogLevel& level) {
    static const std::pair<const char*, engine::LogLevel> kLevels[] = {
        {"debug", engine::LogLevel::Debug}, {"info", engine::LogLevel::Info}, {"error", engine::LogLevel::Error}};
    for (const auto& [word, value] : kLevels) {
        if (name == word) {
            level = value;
            return true;
        }
    }
    return false;
}

// The log level of one run of the host, and the one before it back after.
class LevelForTheRun {
public:
    // setLogLevel returns the level it replaces, which is kept for the destructor. Copying is
    // ruled out because each copy would put the old level back once more, possibly while the run
    // still goes on.
    explicit LevelForTheRun(engine::LogLevel level) : previous_(engine::setLogLevel(level)) {}
    ~LevelForTheRun() { engine::setLogLevel(previous_); }
    LevelForTheRun(const LevelForTheRun&) = delete;
    LevelForTheRun& operator=(const LevelForTheRun&) = delete;

private:
    engine::LogLevel previous_;
};

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Takes the arguments without the program's name, which would otherwise be read as the script.
// Returns 0 when all went well, 1 when a script command failed and 2 for bad arguments or an
// unreadable script; a replay returns the result of runReplay. The hooks are used for scripts and
// interactive sessions, not for a replay.
int runHost(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
            std::ostream& err, HostHooks hooks) {
    HostOptions options;
    std::string scriptFile;
    bool replay = false;
    bool interactive = false;
    bool dumps = false;
    std::string replayFile;
    engine::LogLevel level = engine::LogLevel::Info;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of its branches and ends as an
        // unexpected argument. Otherwise the next argument is taken as the value even if it begins
        // with "--".
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--root" && hasValue) {
            options.searchRoots.push_back(args[++i]);
        } else if (a == "--writable" && hasValue) {
            options.writablePath = args[++i];
        } else if (a == "--placeholder") {
            options.placeholderImages = true;
        } else if (a == "--realtime") {
            options.realTime = true;
        } else if (a == "--scenes") {
            options.followScenes = true;
        } else if (a == "--dump") {
            dumps = true;
        } else if (a == "--log" && hasValue) {
            if (!parseLevel(args[++i], level)) {
                err << "gamehost: --log takes debug, info or error\n" << kUsage;
                return 2;
            }
        } else if (a == "--login-line" && hasValue) {
            options.loginLine = args[++i];
            std::vector<Command> login;
            std::string error;
            // Parsed by the same parser as typed commands, so the line that help shows can be
            // typed as it stands. The message does not repeat the given line, which holds a token.
            if (!parseScript(options.loginLine, login, error) || login.size() != 1 || login[0].kind != Command::Kind::Token) {
                err << "gamehost: --login-line takes one token command: token USER TOKEN NAME CHANNEL\n";
                return 2;
            }
        } else if (a == "--interactive") {
            interactive = true;
        } else if (a == "--size" && hasValue) {
            if (!parseSize(args[++i], options.surfaceWidth, options.surfaceHeight)) {
                err << "gamehost: --size wants WIDTHxHEIGHT, e.g. 1136x640\n" << kUsage;
                return 2;
            }
        } else if (a == "--replay" && !replay) {
            replay = true;
            // The file is optional, so the next argument is taken unless it begins with "--". In
            // "--replay --realtime" the sample is played; in "--replay a.bin" the name goes to the
            // replay and not to the script.
            if (hasValue && args[i + 1].rfind("--", 0) != 0) replayFile = args[++i];
        } else if ((a == "-" || a.rfind("--", 0) != 0) && scriptFile.empty()) {
            scriptFile = a;
        } else {
            err << "gamehost: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }

    // Worked out after the loop so that the order of --scenes and --dump does not matter. Dumps
    // are left out only when --scenes is given without --dump.
    options.printDumps = dumps || !options.followScenes;
    // Declared before the runners, so it is destroyed after them and the chosen level also holds
    // while they shut down.
    const LevelForTheRun logLevel(level);

    // Checked before the library starts: it would only log a failed write
    // on every change.
    std::string why;
    if (!options.writablePath.empty() && !usableFolder(options.writablePath, why)) {
        err << "gamehost: --writable \"" << options.writablePath << "\" " << why << "\n";
        return 2;
    }

    if (interactive) {
        if (replay || !scriptFile.empty()) {
            err << "gamehost: --interactive reads its commands from standard input\n" << kUsage;
            return 2;
        }
        HostRunner runner(options, std::move(hooks), out, err);
        runner.runInteractive(standardInput);
        out.flush();
        // An interactive session ends with 0 even if commands failed, as each failure was already
        // shown when it happened.
        return 0;
    }

    if (replay) {
        if (!scriptFile.empty()) {
            err << "gamehost: --replay plays a report, not a script\n" << kUsage;
            return 2;
        }
        // The replay prints its own score lines and box score.
        options.followScenes = false;
        if (replayFile.empty()) {
            replayFile = kSampleReport;
            // The sample plays with the tactics beside it.
            options.searchRoots.push_back(kSampleFolder);
        }
        return runReplay(replayFile, options, out, err);
    }

    // The script is read to its end and parsed before a runner exists, standard input included. A
    // mistake in the last line therefore means that no command runs at all.
    std::vector<Command> commands;
    std::string error;
    bool parsed = false;
    if (scriptFile.empty()) {
        parsed = parseScript(std::string(kDefaultScript), commands, error);
    } else if (scriptFile == "-") {
        parsed = parseScript(standardInput, commands, error);
    } else if (isFolder(scriptFile)) {
        err << "gamehost: the script \"" << scriptFile << "\" is a folder\n";
        return 2;
    } else {
        std::ifstream file(scriptFile);
        if (!file) {
            err << "gamehost: cannot read the script \"" << scriptFile << "\"\n";
            return 2;
        }
        parsed = parseScript(file, commands, error);
    }
    if (!parsed) {
        err << "gamehost: " << (scriptFile.empty() ? "script" : scriptFile) << ": " << error << "\n";
        return 2;
    }

    HostRunner runner(options, std::move(hooks), out, err);
    const bool ok = runner.run(commands);
    out.flush();
    return ok ? 0 : 1;
}

}  // namespace host
