#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostScript.h"
#include "base/Retained.h"

namespace engine {
class Node;
class Scene;
}

namespace host {

class MatchFollower;

// The desktop host's own folder under $HOME for settings and credentials,
// used unless --writable names another.
constexpr const char* kDefaultWritableFolder = ".courtclub";

// How the desktop host runs the library.
struct HostOptions {
    // Folders searched for resources, in order (none: the current directory).
    std::vector<std::string> searchRoots;
    // Where settings and credentials are written ("": kDefaultWritableFolder under $HOME).
    std::string writablePath;
    // A missing image resolves to a small placeholder texture (off unless asked).
    bool placeholderImages = false;
    // The surface size handed to the renderer-initialisation entry, in pixels.
    int surfaceWidth = 1136;
    int surfaceHeight = 640;
    // Frames at 60 a second of wall time; otherwise as fast as possible,
    // each frame still advancing the game by the fixed step.
    bool realTime = false;
    // Tells what happens as it happens, a line at a time: each command as
    // it runs (with its comment), each scene as it becomes the running one,
    // a match's play-by-play and quarter scores, and its final score and box
    // score once its result shows.
    bool followScenes = false;
    // A script's dump commands print the scene's tree (a dump typed in an
    // interactive session always does).
    bool printDumps = true;
    // The partner login line "help" shows (`token USER TOKEN NAME CHANNEL`
    // with the account the session logs in with); "" shows the form only.
    std::string loginLine;
};

// What the runner calls to start and pause the library. The defaults are the
// library's own entry points (the renderer-initialisation entry and the
// application's background and foreground steps); tests put in their own to
// run a scene they build.
struct HostHooks {
    std::function<void(int width, int height)> start;
    std::function<void()> background;
    std::function<void()> foreground;
    // The route command: replaces the running scene by the router's scene
    // for the code.
    std::function<void(int code)> route;
};
HostHooks libraryHooks();

// Runs the library headless: applies the options, starts it, then runs a
// script's commands frame by frame with the director's fixed step (1/60 s).
// Dumps and message boxes go to `out`, problems to `err`.
class HostRunner {
public:
    static constexpr double kFrameStep = 1.0 / 60;

    HostRunner(HostOptions options, HostHooks hooks, std::ostream& out, std::ostream& err);
    HostRunner(const HostRunner&) = delete;
    HostRunner& operator=(const HostRunner&) = delete;
    ~HostRunner();

    void start();
    // Runs every command; false when one of them failed (the rest still run).
    bool run(const std::vector<Command>& commands);
    // Reads commands from `in` a line at a time and runs each as soon as it
    // is read, prompting on the error stream; a malformed line is reported
    // and skipped. "help" lists the commands; "quit" or the end of the input
    // ends the session.
    void runInteractive(std::istream& in);
    void runFrames(long count);
    // The running scene's tree, with a header line giving the game time.
    std::string dump() const;

    long framesRun() const { return frames_; }
    double gameSeconds() const { return frames_ * kFrameStep; }

    // Writes text to the output and flushes it: whoever reads the output
    // through a pipe sees each line as it is made.
    void print(const std::string& text);

private:
    // Runs one command; `done` says what it did, for the echo.
    bool execute(const Command& command, bool typed, std::string& done);
    bool tap(const Command& command, std::string& done);
    // The node a tap command names, or null with the reason on the error stream.
    const engine::Node* tapTarget(const Command& command, std::string& named);
    // Prints the host calls the in-process host recorded since the last time.
    void printHostCalls();
    // After each frame when following scenes: the scene entered, the result reached.
    void followScene();

    HostOptions options_;
    HostHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    long frames_ = 0;
    bool started_ = false;
    std::size_t hostCallsPrinted_ = 0;
    // The scene last announced, held so that a later scene can never be
    // taken for it by reusing its address.
    engine::Retained<engine::Scene> followed_;
    std::unique_ptr<MatchFollower> match_;
};

// What "help" prints in an interactive session: the commands, how to log
// in (with `loginLine`, or the token command's form) and how to name a node.
std::string interactiveHelp(const std::string& loginLine);

// Logged once, at the first image not found, when placeholders are off.
extern const char* const kMissingArtNotice;

// The whole program: arguments, script, run. Returns the exit status
// (0 done, 1 a command failed, 2 bad arguments or script, or a --writable
// folder that cannot be created or written: then the library never starts).
// An interactive session (--interactive) ends with 0: each failed command
// was reported as it was typed.
int runHost(const std::vector<std::string>& args, std::istream& standardInput, std::ostream& out,
            std::ostream& err, HostHooks hooks = libraryHooks());

}  // namespace host
