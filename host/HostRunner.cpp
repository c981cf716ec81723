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

#include "SceneDump.h"
#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "game/replay/GameScene.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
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
    return hooks;
}

HostRunner::HostRunner(HostOptions options, HostHooks hooks, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), hooks_(std::move(hooks)), out_(out), err_(err) {}

HostRunner::~HostRunner() { engine::MessageBox::setSink(nullptr); }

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
    if (!options_.placeholderImages) textures->setMissingImageNotice(kMissingArtNotice);
    std::ostream& out = out_;
    engine::MessageBox::setSink([&out](const std::string& text, const std::string& title) {
        out << "message box: [" << title << "] " << text << "\n";
    });
    if (hooks_.start) hooks_.start(options_.surfaceWidth, options_.surfaceHeight);
}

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
            next += step;
            std::this_thread::sleep_until(next);
        }
    }
}

namespace {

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

void HostRunner::followScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (scene != followed_.get()) {
        followed_.reset(scene);
        resultShown_ = false;
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(3);
        line << "scene entered: " << sceneName(*scene) << " at " << gameSeconds() << " s (frame " << frames_ << ")\n";
        out_ << line.str();
    }
    if (resultShown_) return;
    auto* match = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kTagLayer));
    if (match == nullptr || !match->pReport || match->getChildByTag(GameScene::kTagResult) == nullptr) return;
    resultShown_ = true;
    out_ << scoreLine("final    ", *match->pReport, match->getFirstScore(), match->getSecondScore());
    out_ << boxScoreTable(*match->pReport);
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

bool HostRunner::run(const std::vector<Command>& commands) {
    start();
    bool ok = true;
    for (const Command& command : commands) {
        if (!execute(command)) ok = false;
        printHostCalls();
    }
    return ok;
}

const char* const kInteractiveHelp =
    "commands, one a line (as in a script file):\n"
    "  tap PATH                 press and release the node at a tag path, e.g. 10000/1004/1000\n"
    "  down X Y [ID], move X Y [ID], up X Y [ID]\n"
    "                           a finger (0-9) at a design point\n"
    "  type TEXT                text for the focused input (\\n is the return key)\n"
    "  key return|backspace|hide\n"
    "  wait SECONDS, frames N   let the game run (nothing runs between commands)\n"
    "  dump                     print the running scene's tree\n"
    "  token USER TOKEN NAME CHANNEL\n"
    "                           the host's answer to a partner login\n"
    "  pay CODE AMOUNT          the host's payment result (10: paid)\n"
    "  background, foreground   the application's pause and resume\n"
    "  help                     this list\n"
    "  quit                     end the session (so does the end of the input)\n";

void HostRunner::runInteractive(std::istream& in) {
    start();
    // A frame puts the first scene on stage, so the session starts on it.
    if (frames_ == 0) runFrames(1);
    int lineNo = 0;
    for (;;) {
        err_ << "> " << std::flush;
        std::string line;
        if (!std::getline(in, line)) break;
        ++lineNo;
        std::string word;
        std::istringstream(line) >> word;
        if (word == "quit") break;
        if (word == "help") {
            err_ << kInteractiveHelp;
            continue;
        }
        std::vector<Command> commands;
        std::string error;
        if (!parseScript(line, commands, error)) {
            err_ << error.substr(error.find(':') + 2) << " (\"help\" lists the commands)\n";
            continue;
        }
        for (Command& command : commands) command.line = lineNo;
        run(commands);
        out_.flush();
    }
    err_ << "\n";
}

void HostRunner::printHostCalls() {
    auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
    if (local == nullptr) return;
    const std::vector<LocalHostServices::Call> calls = local->calls();
    if (calls.size() < hostCallsPrinted_) hostCallsPrinted_ = 0;  // the record was cleared
    for (std::size_t i = hostCallsPrinted_; i < calls.size(); ++i) {
        out_ << "host call: " << calls[i].method;
        for (const std::string& arg : calls[i].args) out_ << " " << arg;
        out_ << "\n";
    }
    hostCallsPrinted_ = calls.size();
}

bool HostRunner::tap(const Command& command) {
    const engine::Node* node = engine::Director::getInstance()->getRunningScene();
    std::string path;
    for (int tag : command.tagPath) {
        path += (path.empty() ? "" : "/") + std::to_string(tag);
        node = node != nullptr ? node->getChildByTag(tag) : nullptr;
    }
    if (node == nullptr) {
        err_ << "line " << command.line << ": tap: no node at " << path << "\n";
        return false;
    }
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    constexpr int kTapFinger = 9;
    engine::TouchDispatcher::getInstance()->touchBegan(kTapFinger, centre);
    runFrames(1);
    engine::TouchDispatcher::getInstance()->touchEnded(kTapFinger, centre);
    runFrames(1);
    return true;
}

bool HostRunner::execute(const Command& command) {
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    engine::KeyboardInput* keyboard = engine::KeyboardInput::getInstance();
    switch (command.kind) {
        case Command::Kind::Down: touches->touchBegan(command.touchId, command.point); return true;
        case Command::Kind::Move: touches->touchMoved(command.touchId, command.point); return true;
        case Command::Kind::Up: touches->touchEnded(command.touchId, command.point); return true;
        case Command::Kind::Tap: return tap(command);
        case Command::Kind::Type:
            if (!keyboard->dispatchInsertText(command.text)) {
                err_ << "line " << command.line << ": type: no text input has the focus\n";
                return false;
            }
            return true;
        case Command::Kind::Key:
            if (command.text == "hide") {
                keyboard->hideKeyboard();
                return true;
            }
            if (command.text == "return" ? keyboard->dispatchInsertText("\n") : keyboard->dispatchDeleteBackward()) return true;
            err_ << "line " << command.line << ": key: no text input has the focus\n";
            return false;
        case Command::Kind::Background:
            if (hooks_.background) hooks_.background();
            return true;
        case Command::Kind::Foreground:
            if (hooks_.foreground) hooks_.foreground();
            return true;
        case Command::Kind::Wait: runFrames(std::lround(command.seconds / kFrameStep)); return true;
        case Command::Kind::Frames: runFrames(command.frames); return true;
        case Command::Kind::Dump: out_ << dump(); return true;
        case Command::Kind::Token: {
            // The texts are handed over, never printed: the token is a secret.
            const std::vector<std::string> w = command.words;
            std::thread host([w] { AppNatives::getInstance()->setToken(w[0], w[1], w[2], w[3]); });
            host.join();
            return true;
        }
        case Command::Kind::Pay: {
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
    "  --scenes          print a line as each scene is entered, and a match's box score at its result\n"
    "  --interactive     read commands from standard input and run each as it is typed\n"
    "  --replay [FILE]   play a match-report frame headless and print the score and box score\n"
    "                    (without FILE: the sample report in tests/data/match)\n"
    "  --help            this text\n";

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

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

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int runHost(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
            std::ostream& err, HostHooks hooks) {
    HostOptions options;
    std::string scriptFile;
    bool replay = false;
    bool interactive = false;
    std::string replayFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--interactive") {
            interactive = true;
        } else if (a == "--size" && hasValue) {
            if (!parseSize(args[++i], options.surfaceWidth, options.surfaceHeight)) {
                err << "gamehost: --size wants WIDTHxHEIGHT, e.g. 1136x640\n" << kUsage;
                return 2;
            }
        } else if (a == "--replay" && !replay) {
            replay = true;
            if (hasValue && args[i + 1].rfind("--", 0) != 0) replayFile = args[++i];
        } else if ((a == "-" || a.rfind("--", 0) != 0) && scriptFile.empty()) {
            scriptFile = a;
        } else {
            err << "gamehost: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }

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
