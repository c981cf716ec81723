#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostRunner.h"

class StandInServer;

namespace engine {
class Node;
}

// The screen benchmarks' client: logged in at the home hub of the full club
// (scripts/make-full-club.sh: its lists as long as their reply frames
// allow), the stand-in server answering in the same process through the
// socket client's local exchange, so no socket is in the timed part.
//
// The desktop host has none of the game's art, and a name found nowhere is
// looked for again in every resource folder at each use; a phone finds its
// art. So each screen's first visits write a stand-in file for every
// resource that was missed, and the timed visits find them.
namespace screenbench {

class FullClub {
public:
    static FullClub& get();
    host::HostRunner& runner() { return *m_runner; }
    StandInServer& server() { return *m_server; }

    // Runs host commands ("tap PATH", "wait N", ...), settling after each;
    // false when one failed.
    bool play(const std::string& script);
    // One tap on the node of a host path (down, a frame, up, a frame), not
    // settled: what a timed press does.
    bool tap(const std::string& path);
    // The same tap on the node at `path` (see nodeAt): for the buttons in a
    // list, whose container has no tag of its own.
    bool tapAt(const std::string& path);
    // Frames until no request is out, no reply waits and ten frames passed
    // quietly (at most 30 s of real time). Gives the longest of those frames
    // in microseconds: the one where the screen took its replies in.
    double settle();
    // Writes a stand-in file for every resource name missed since the last
    // call; the file caches start again when one was written.
    void provideArt();

private:
    FullClub();
    ~FullClub();
    class Exchange;

    std::string m_folder;  // the writable folder, removed at the end
    std::string m_art;  // the stand-in resources, a search path of their own
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<Exchange> m_exchange;
    std::unique_ptr<host::HostRunner> m_runner;
};

// A screen of the bench: `prepare` (not timed) brings the client to where
// the screen is opened from, `enter` opens it the way the player does (the
// router's call, or a button's touch) and runs its first frame.
struct Screen {
    std::string name;
    std::function<bool()> prepare;
    std::function<bool()> enter;
    // At most so many timed opens (0: as many as the timer wants), for a
    // screen whose every visit spends something of the club's on the server.
    int opens = 0;
};

// The screen a router code opens, from wherever the client is.
Screen routed(const std::string& name, int code);

// Brings the client to the router's screen for a code, then taps each path
// (see nodeAt) in turn, settling after each: where a button is pressed from.
std::function<bool()> via(int code, std::vector<std::string> taps = {});

// The screen a tap on the node at `path` opens, once `from` has brought the
// client to the screen it is on.
Screen tapped(const std::string& name, std::function<bool()> from, const std::string& path);

// Registers open/NAME (the time from `enter` to the end of the first frame,
// after two untimed visits; its counter reply_us is the longest frame after
// it, where the replies were taken in), idle/NAME (a frame once settled, no touch) and
// drag/NAME (a frame while the screen's longest list is dragged along its
// length; its counter travel is how far the list moved), each with the
// nodes the screen holds.
void registerScreen(const Screen& screen);

int nodesOf(const engine::Node* node);

// The node at a path from the running scene, "10000/1004/3001/Layer/9997/2001":
// each step a tag, or a class name (describe()) for the first child of that
// kind; null when a step finds nothing.
engine::Node* nodeAt(const std::string& path);

}  // namespace screenbench
