#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostRunner.h"
#include "HostScript.h"
#include "Scenario.h"
#include "StandInServer.h"
#include "app/GameApp.h"
#include "app/LocalHostServices.h"
#include "director/Director.h"
#include "input/TouchDispatcher.h"
#include "net/CCQueue.h"
#include "net/SocketClient.h"
#include "node/Scene.h"
#include "public/toolkit/JumpTable.h"
#include "widgets/ScrollView.h"

// Every screen the router opens, with the full club of
// scripts/make-full-club.sh (its lists as long as their reply frames allow):
// the stand-in server answers in the same process, through the socket
// client's local exchange, so no socket is in the timed part. Per screen:
// the time from the router's call to the end of the first frame with the
// screen on stage (its lists already cached, as a second visit finds them),
// an idle frame once it has settled, a frame while its longest list is
// dragged, and the nodes it holds.
namespace {

// The stand-in's own ports, answered on the caller's thread.
class InProcessServer : public SocketClient::LocalExchange {
public:
    explicit InProcessServer(StandInServer& server) : m_server(server) {}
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

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The client logged in at the home hub of the full club, once per process.
class FullClub {
public:
    static FullClub& get() {
        static FullClub club;
        return club;
    }
    host::HostRunner& runner() { return *m_runner; }

    bool play(const std::string& script) {
        std::vector<host::Command> commands;
        std::string error;
        if (!host::parseScript(script, commands, error)) return false;
        bool ok = true;
        for (const host::Command& c : commands) {
            ok = m_runner->run({c}) && ok;
            settle();
        }
        return ok;
    }
    // Frames until no request is out, no reply waits and ten frames passed
    // quietly (over loopback the replies take real time: at most 30 s).
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int quiet = 0; quiet < 10 && std::chrono::steady_clock::now() < deadline;) {
            if (auto* local = dynamic_cast<LocalHostServices*>(HostServices::getInstance())) local->waitForAnswers();
            m_runner->runFrames(1);
            CCQueue* queue = CCQueue::shareCCQueue();
            const bool out = queue->requestsInFlight() != 0;
            quiet = !out && queue->size() == 0 ? quiet + 1 : 0;
            if (out) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    FullClub() {
        Scenario world;
        std::string error;
        if (!Scenario::parse(readFile(BENCH_FULL_CLUB), world, error)) {
            std::fprintf(stderr, "bench_screens: %s\n", error.c_str());
            std::exit(1);
        }
        // The login goes over loopback sockets as it does for a player; once
        // at the hub every request is answered in the process.
        m_server = std::make_unique<StandInServer>(std::move(world));
        if (!m_server->listening()) {
            std::fprintf(stderr, "bench_screens: %s\n", m_server->startError().c_str());
            std::exit(1);
        }
        m_exchange = std::make_unique<InProcessServer>(*m_server);
        char pattern[] = "/tmp/bench-screens-XXXXXX";
        const char* folder = mkdtemp(pattern);
        const std::string writable = folder ? folder : "/tmp";
        std::ofstream(writable + "/settings.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>GATE_HOST</key>"
               "<string>127.0.0.1</string><key>GATE_PORT</key><integer>"
            << m_server->gatePort() << "</integer></dict></plist>\n";
        host::HostOptions host;
        host.writablePath = writable;
        host.searchRoots = {BENCH_SAMPLE_DATA, BENCH_SOURCE_DIR};
        host.placeholderImages = true;
        host.printDumps = false;
        m_runner = std::make_unique<host::HostRunner>(host, host::libraryHooks(), m_out, m_err);
        m_runner->start();
        settle();
        // The announcement (when the login shows one), the partner login,
        // the session.
        play("wait 2\n");
        play("tap 10000/20000/2000/2001/1000\n");
        play("tap 10000/1004/1000\ntoken player-1 partner-token-1 玩家一 channel-1\ntap 10000/1004/1000\nwait 1\n");
        engine::Scene* hub = engine::Director::getInstance()->getRunningScene();
        const std::string screen = hub && !hub->getChildren().empty() ? hub->getChildren().front()->describe() : "(none)";
        if (screen != "HomePageScene") {
            std::fprintf(stderr, "bench_screens: the login ended on %s\n%s\n%s\n", screen.c_str(), m_err.str().c_str(), m_runner->dump().c_str());
            std::exit(1);
        }
        SocketClient::setLocalExchange(m_exchange.get());
    }

    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<InProcessServer> m_exchange;
    std::unique_ptr<host::HostRunner> m_runner;
};

int nodesOf(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesOf(child);
    return n;
}

engine::ScrollView* longestList(engine::Node* node, engine::ScrollView* best = nullptr) {
    if (auto* view = dynamic_cast<engine::ScrollView*>(node)) {
        const float length = std::max(view->getContainer()->getContentSize().width, view->getContainer()->getContentSize().height);
        const float bestLength = best ? std::max(best->getContainer()->getContentSize().width,
                                                 best->getContainer()->getContentSize().height)
                                      : 0;
        if (length > bestLength) best = view;
    }
    for (engine::Node* child : node->getChildren()) best = longestList(child, best);
    return best;
}

// Opens the screen of a router code: a first visit (not timed) fills the
// caches, then each iteration opens it again.
void open(benchmark::State& state, int code) {
    FullClub& club = FullClub::get();
    engine::Director* director = engine::Director::getInstance();
    const bool career = GameApp::getInstance()->careerModeFlag == 1;
    auto enter = [&] {
        engine::Scene* scene = JumpTable::createScene(code, career);
        if (!scene) return false;
        director->replaceScene(scene);
        club.runner().runFrames(1);
        return true;
    };
    if (!enter()) {
        state.SkipWithError("no screen registered for the code");
        return;
    }
    club.settle();
    for (auto _ : state) {
        enter();
        state.PauseTiming();
        club.settle();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodesOf(director->getRunningScene());
}

void idle(benchmark::State& state, int code) {
    FullClub& club = FullClub::get();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = JumpTable::createScene(code, GameApp::getInstance()->careerModeFlag == 1);
    if (!scene) {
        state.SkipWithError("no screen registered for the code");
        return;
    }
    director->replaceScene(scene);
    club.settle();
    for (auto _ : state) club.runner().runFrames(1);
    state.counters["nodes"] = nodesOf(director->getRunningScene());
}

void drag(benchmark::State& state, int code) {
    FullClub& club = FullClub::get();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = JumpTable::createScene(code, GameApp::getInstance()->careerModeFlag == 1);
    if (!scene) {
        state.SkipWithError("no screen registered for the code");
        return;
    }
    director->replaceScene(scene);
    club.settle();
    engine::ScrollView* view = longestList(director->getRunningScene());
    if (!view) {
        state.SkipWithError("no list on the screen");
        return;
    }
    const engine::Vec2 at = view->convertToWorldSpace(engine::Vec2(view->getViewSize().width / 2, view->getViewSize().height / 2));
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    touches->touchesBegan({{0, at}});
    float dx = 0;
    for (auto _ : state) {
        dx = dx < -200 ? 0 : dx - 4;
        touches->touchesMoved({{0, at + engine::Vec2(dx, 0)}});
        club.runner().runFrames(1);
    }
    touches->touchesEnded({{0, at + engine::Vec2(dx, 0)}});
    club.settle();
}

struct Screen {
    const char* name;
    int code;
};
const Screen kScreens[] = {
    {"home_hub", 1026},        {"challenge_map", 1007}, {"lineup", 1002},          {"bag", 1000},
    {"store", 1003},           {"player_development", 1001}, {"trainer_development", 1018},
    {"club_profile", 1010},    {"league", 1015},        {"dungeon", 1017},         {"ladder", 1014},
    {"career_hub", 1025},      {"career_cards", 2203},  {"career_information", 2001},
};

const bool kRegistered = [] {
    for (const Screen& s : kScreens) {
        benchmark::RegisterBenchmark((std::string("open/") + s.name).c_str(), open, s.code)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("idle/") + s.name).c_str(), idle, s.code)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("drag/") + s.name).c_str(), drag, s.code)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
