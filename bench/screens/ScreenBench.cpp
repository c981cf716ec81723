/*
 * Measures how long screens take to open, to draw a frame at rest and to draw one while a list is
 * dragged. One logged-in club, built on the first use of FullClub::get, is shared by the
 * benchmarks, so what one does to the club or its caches carries over to the next. A Screen
 * supplies an untimed prepare step and a timed enter step; routed, via and tapped build these from
 * jump table codes and tag paths. Every measurement first goes through warm, and settle runs
 * frames until the network is quiet, so that late replies stay out of the next timing.
 */
#include "screens/ScreenBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostScript.h"
#include "PngWriter.h"
#include "Scenario.h"
#include "StandInServer.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "net/CCQueue.h"
#include "net/SocketClient.h"
#include "node/Scene.h"
#include "platform/FileUtils.h"
#include "public/toolkit/JumpTable.h"
#include "sprite/TextureCache.h"
#include "widgets/ScrollView.h"

namespace screenbench {

// The stand-in's own ports, answered on the caller's thread.
class FullClub::Exchange : public SocketClient::LocalExchange {
public:
    // Keeps a reference only, so the server has to outlive the exchange.
    explicit Exchange(StandInServer& server) : m_server(server) {}
    std::vector<unsigned char> answer(SocketClient::Destination to, const unsigned char* frame, size_t length) override {
        const std::vector<unsigned char> request(frame, frame + length);
        switch (to) {
        case SocketClient::Destination::Gate: return m_server.answerGate(request);
        case SocketClient::Destination::Game: return m_server.answerGame(request);
        default: return m_server.answerCross(request);
        }
    }

private:
    StandInServer& m_server;
};

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool endsWith(const std::string& text, const std::string& end) {
    // The length check comes first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a missed resource is stood in by: a picture of the placeholder's
// size, or a property list with nothing in it (an atlas without frames, an
// effect with its defaults); other kinds are left missing.
std::string standInFor(const std::string& name) {
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
        const int side = engine::TextureCache::kPlaceholderSide;
        // Four bytes a pixel, all 0x80, make a half-transparent grey. The cast to size_t makes the
        // whole product a size_t.
        return pngwriter::rgba(side, side, std::vector<std::uint8_t>(size_t(side) * side * 4, 0x80));
    }
    if (endsWith(name, ".plist")) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n";
    }
    // These bytes are no picture. They are merely not empty, which is what makes provideArt write
    // a file for the name.
    if (endsWith(name, ".pvr.ccz")) return "stand-in";
    return std::string();
}

// Walks the tree depth first and skips a hidden node with everything below it. A list's length is
// the larger side of its content, so 300 by 900 counts as 900. On a tie the list found first
// stays, and without a visible list the result is the best passed in, null by default.
engine::ScrollView* longestList(engine::Node* node, engine::ScrollView* best = nullptr) {
    auto length = [](engine::ScrollView* view) {
        const engine::Size content = view->getContainer()->getContentSize();
        return std::max(content.width, content.height);
    };
    if (!node->isVisible()) return best;
    if (auto* view = dynamic_cast<engine::ScrollView*>(node)) {
        if (!best || length(view) > length(best)) best = view;
    }
    for (engine::Node* child : node->getChildren()) best = longestList(child, best);
    return best;
}

// Two untimed visits: the first fills the caches and shows which resources
// are missing, the second loads the stand-ins written for them.
bool warm(benchmark::State& state, const Screen& screen) {
    FullClub& club = FullClub::get();
    for (int visit = 0; visit < 2; ++visit) {
        if (!screen.prepare() || !screen.enter()) {
            state.SkipWithError("the screen could not be opened");
            return false;
        }
        club.settle();
        club.provideArt();
    }
    return true;
}

// Only enter is timed; the preparation and the settling run with the clock paused. The reply_us
// counter is the longest single frame seen in any iteration's settling, not an average.
void open(benchmark::State& state, const Screen& screen) {
    FullClub& club = FullClub::get();
    if (!warm(state, screen)) return;
    double reply = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.prepare();
        state.ResumeTiming();
        screen.enter();
        state.PauseTiming();
        reply = std::max(reply, club.settle());
        state.ResumeTiming();
    }
    state.counters["reply_us"] = reply;
    state.counters["nodes"] = nodesOf(engine::Director::getInstance()->getRunningScene());
}

// The second warm visit leaves the screen open and settled, so the loop times nothing but its
// frames.
void idle(benchmark::State& state, const Screen& screen) {
    FullClub& club = FullClub::get();
    if (!warm(state, screen)) return;
    for (auto _ : state) club.runner().runFrames(1);
    state.counters["nodes"] = nodesOf(engine::Director::getInstance()->getRunningScene());
}

// Frames while the longest list on show is dragged back and forth along its
// length.
void drag(benchmark::State& state, const Screen& screen) {
    FullClub& club = FullClub::get();
    if (!warm(state, screen)) return;
    engine::ScrollView* view = longestList(engine::Director::getInstance()->getRunningScene());
    if (!view) {
        state.SkipWithError("no list on the screen");
        return;
    }
    const engine::Size content = view->getContainer()->getContentSize();
    const engine::ScrollView::Direction direction = view->getDirection();
    // A list that scrolls both ways is dragged along the axis with more hidden content. Content of
    // 1000 by 700 in a 400 by 300 view hides 600 across and 400 down, so the drag goes across; a
    // tie goes across too.
    const bool across = direction == engine::ScrollView::Direction::Horizontal ||
                        (direction != engine::ScrollView::Direction::Vertical &&
                         content.width - view->getViewSize().width >= content.height - view->getViewSize().height);
    const engine::Vec2 at =
        view->convertToWorldSpace(engine::Vec2(view->getViewSize().width / 2, view->getViewSize().height / 2));
    auto moved = [&](float offset) { return at + (across ? engine::Vec2(offset, 0) : engine::Vec2(0, -offset)); };
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    touches->touchesBegan({{0, at}});
    float step = -4;
    float offset = 0;
    const engine::Vec2 start = view->getContentOffset();
    float travel = 0;
    for (auto _ : state) {
        // The turn is checked before the step, so the finger overshoots by one step at both ends.
        // From 0 it goes by -4 down to -204, turns, climbs to 4 and turns again.
        if (offset < -200 || offset > 0) step = -step;
        offset += step;
        touches->touchesMoved({{0, moved(offset)}});
        club.runner().runFrames(1);
        const engine::Vec2 now = view->getContentOffset();
        travel = std::max(travel, std::max(std::abs(now.x - start.x), std::abs(now.y - start.y)));
    }
    // The finger is lifted where it last was, so no touch stays held when the next benchmark
    // starts.
    touches->touchesEnded({{0, moved(offset)}});
    club.settle();
    // How far the list went: 0 says the drag never reached it.
    state.counters["travel"] = travel;
}

}  // namespace

FullClub& FullClub::get() {
    static FullClub club;
    return club;
}

FullClub::~FullClub() {
    std::error_code ignored;
    // When no temporary folder could be made, m_folder is /tmp itself, and the prefix check keeps
    // that from being deleted. The error code overload keeps a failed removal from throwing out of
    // the destructor.
    if (m_folder.rfind("/tmp/bench-screens-", 0) == 0) std::filesystem::remove_all(m_folder, ignored);
}

bool FullClub::play(const std::string& script) {
    std::vector<host::Command> commands;
    std::string error;
    if (!host::parseScript(script, commands, error)) return false;
    bool ok = true;
    for (const host::Command& c : commands) {
        // The run stands before "&& ok" so that the remaining commands still run after one has
        // failed; the failure is kept in the result.
        ok = m_runner->run({c}) && ok;
        settle();
    }
    return ok;
}

bool FullClub::tap(const std::string& path) {
    std::vector<host::Command> commands;
    std::string error;
    return host::parseScript("tap " + path + "\n", commands, error) && m_runner->run(commands);
}

// Sends the touch through the dispatcher at the node's centre, with one frame between press and
// release and one after it. False means that no node matched the path; true does not say that the
// node took the touch.
bool FullClub::tapAt(const std::string& path) {
    engine::Node* node = nodeAt(path);
    if (!node) return false;
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    constexpr int kFinger = 9;  // the host's own tap finger
    engine::TouchDispatcher::getInstance()->touchBegan(kFinger, centre);
    m_runner->runFrames(1);
    engine::TouchDispatcher::getInstance()->touchEnded(kFinger, centre);
    m_runner->runFrames(1);
    return true;
}

double FullClub::settle() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    double longest = 0;
    // Ten quiet frames in a row end the loop, and a single busy one sets the count back to 0. The
    // 30 second deadline ends it even if a request never finishes.
    for (int quiet = 0; quiet < 10 && Clock::now() < deadline;) {
        // This wait stands before the clock is read, so the time spent on answers is not counted
        // in the longest frame.
        if (auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance())) local->waitForAnswers();
        const auto started = Clock::now();
        m_runner->runFrames(1);
        longest = std::max(longest, std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        CCQueue* queue = CCQueue::shareCCQueue();
        const bool out = queue->requestsInFlight() != 0;
        quiet = !out && queue->size() == 0 ? quiet + 1 : 0;
        if (out) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

void FullClub::provideArt() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool wrote = false;
    for (const std::string& name : files->takeMissedNames()) {
        const std::string bytes = standInFor(name);
        // A name containing ".." could lead out of the art folder, so nothing is written for it.
        if (bytes.empty() || name.find("..") != std::string::npos) continue;
        const std::string path = m_art + name;
        engine::FileUtils::createDirectory(path.substr(0, path.rfind('/')));
        std::ofstream(path, std::ios::binary) << bytes;
        wrote = true;
    }
    // Lookups cached before the files existed have to be dropped, or the next visit would not find
    // the new files.
    if (wrote) files->purgeCachedEntries();
}

FullClub::FullClub() {
    Scenario world;
    std::string error;
    if (!Scenario::parse(readFile(BENCH_FULL_CLUB), world, error)) {
        std::fprintf(stderr, "bench_screens: %s\n", error.c_str());
        std::exit(1);
    }
    // The login goes over loopback sockets as it does for a player; once at
    // the hub every request is answered in the process.
    m_server = std::make_unique<StandInServer>(std::move(world));
    if (!m_server->listening()) {
        std::fprintf(stderr, "bench_screens: %s\n", m_server->startError().c_str());
        std::exit(1);
    }
    m_exchange = std::make_unique<Exchange>(*m_server);
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bench-screens-XXXXXX";
    const char* folder = mkdtemp(pattern);
    const std::string writable = folder ? folder : "/tmp";
    std::ofstream(writable + "/settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>GATE_HOST</key>"
           "<string>127.0.0.1</string><key>GATE_PORT</key><integer>"
        << m_server->gatePort() << "</integer></dict></plist>\n";
    m_folder = writable;
    // The trailing slash is needed because provideArt appends resource names to this directly.
    m_art = writable + "/art/";
    engine::FileUtils::createDirectory(m_art);
    host::HostOptions host;
    host.writablePath = writable;
    // The stand-ins are written only for names found nowhere, so they shadow
    // nothing when searched first.
    host.searchRoots = {m_art, BENCH_SAMPLE_DATA, BENCH_SOURCE_DIR};
    host.placeholderImages = true;
    host.printDumps = false;
    m_runner = std::make_unique<host::HostRunner>(host, host::libraryHooks(), m_out, m_err);
    // Recording starts before the runner does, so what the login screens miss is noted as well.
    engine::FileUtils::getInstance()->setRecordMisses(true);
    m_runner->start();
    settle();
    // The announcement (when the login shows one), the partner login, the
    // session.
    play("wait 2\n");
    play("tap 10000/20000/2000/2001/1000\n");
    play("tap 10000/1004/1000\ntoken player-1 partner-token-1 玩家一 channel-1\ntap 10000/1004/1000\nwait 1\n");
    engine::Scene* hub = engine::Director::getInstance()->getRunningScene();
    const std::string screen = hub && !hub->getChildren().empty() ? hub->getChildren().front()->describe() : "(none)";
    if (screen != "HomePageScene") {
        std::fprintf(stderr, "bench_screens: the login ended on %s\n%s\n%s\n", screen.c_str(), m_err.str().c_str(),
                     m_runner->dump().c_str());
        std::exit(1);
    }
    // Installed last, since the login above is meant to use the sockets. The client gets a plain
    // pointer, while m_exchange keeps the ownership.
    SocketClient::setLocalExchange(m_exchange.get());
}

// The career flag is read when the screen is entered, not when it is registered. The frame run
// after the scene is replaced belongs to the timed part. A code without a scene makes enter return
// false.
Screen routed(const std::string& name, int code) {
    return {name, [] { return true; }, [code] {
                engine::Scene* scene = JumpTable::createScene(code, GameApp::getInstance()->careerModeFlag == 1);
                if (!scene) return false;
                engine::Director::getInstance()->replaceScene(scene);
                FullClub::get().runner().runFrames(1);
                return true;
            }};
}

namespace {
constexpr int kFramesPerSecond = 60;
}  // namespace

// Nothing opens here: the returned function holds copies of the code and the taps and does the
// work when called. It stops with false at the first path that matches no node.
std::function<bool()> via(int code, std::vector<std::string> taps) {
    return [code, taps] {
        FullClub& club = FullClub::get();
        if (!routed("", code).enter()) return false;
        club.settle();
        for (const std::string& path : taps) {
            if (!club.tapAt(path)) return false;
            // A second of frames: the pages that slide in come to rest
            // before their own buttons are pressed.
            club.runner().runFrames(kFramesPerSecond);
            club.settle();
        }
        return true;
    };
}

Screen tapped(const std::string& name, std::function<bool()> from, const std::string& path) {
    return {name, std::move(from), [path] { return FullClub::get().tapAt(path); }};
}

void registerScreen(const Screen& screen) {
    auto* opened = benchmark::RegisterBenchmark(("open/" + screen.name).c_str(), open, screen);
    opened->Unit(benchmark::kMillisecond);
    // Opens above zero fix the iteration count of the open benchmark alone, for instance 20 for a
    // screen that costs the club something. Otherwise the library chooses.
    if (screen.opens > 0) opened->Iterations(screen.opens);
    benchmark::RegisterBenchmark(("idle/" + screen.name).c_str(), idle, screen)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("drag/" + screen.name).c_str(), drag, screen)->Unit(benchmark::kMicrosecond);
}

// Counts the node itself and hidden nodes too: a parent with two leaves gives 3. The node must not
// be null.
int nodesOf(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesOf(child);
    return n;
}

// Follows the path from the running scene, taking the first child that matches each step without
// trying later siblings if the rest fails. An empty path gives the scene itself, and an unmatched
// step gives null.
engine::Node* nodeAt(const std::string& path) {
    engine::Node* node = engine::Director::getInstance()->getRunningScene();
    std::istringstream steps(path);
    for (std::string step; node && std::getline(steps, step, '/');) {
        char* end = nullptr;
        const long tag = std::strtol(step.c_str(), &end, 10);
        engine::Node* next = nullptr;
        for (engine::Node* child : node->getChildren()) {
            // A step that is a number to its last character is compared with the tag, so 1004 is a
            // tag. Layer, or a mix such as 3D, is compared with the child's description.
            if (end && *end == '\0' && !step.empty() ? child->getTag() == tag : child->describe() == step) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return node;
}

}  // namespace screenbench
