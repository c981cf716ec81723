// The stand-in game server as a program of its own: it loads a scenario,
// listens on loopback and prints its ports ("gate <port>", "game <port>"
// and "cross <port>") on standard output, then serves until it is
// interrupted or terminated. With --snapshot FILE it resumes the clubs of an
// earlier run from FILE, when there is one, and keeps FILE up to date.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "Scenario.h"
#include "StandInServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: courtserver --scenario FILE [--gate-port N] [--game-port N] [--cross-port N]\n"
                         "                   [--snapshot FILE]\n");
    return 2;
}

bool portArgument(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > 65535) return false;
    out = int(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Signals first: every thread inherits them blocked, and one thread waits
    // for them from the start, so that an interrupt during the start (a
    // large scenario, a slow disk) ends the program at once, and one while
    // serving ends it through main's return (the listeners join their threads).
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::promise<int> stopped;
    std::atomic<bool> serving{false};
    std::thread([&stops, &stopped, &serving] {
        int signal = 0;
        sigwait(&stops, &signal);
        if (!serving.load()) std::_Exit(128 + signal);
        stopped.set_value(signal);
    }).detach();

    std::string scenarioPath;
    StandInServer::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--scenario") {
            scenarioPath = argv[++i];
        } else if (arg == "--gate-port") {
            if (!portArgument(argv[++i], options.gatePort)) return usage();
        } else if (arg == "--game-port") {
            if (!portArgument(argv[++i], options.gamePort)) return usage();
        } else if (arg == "--snapshot") {
            options.snapshotPath = argv[++i];
            if (options.snapshotPath.empty()) return usage();
        } else if (arg == "--cross-port") {
            if (!portArgument(argv[++i], options.crossPort)) return usage();
        } else {
            return usage();
        }
    }
    if (scenarioPath.empty()) return usage();
    Scenario scenario;
    std::string error;
    if (!Scenario::load(scenarioPath, scenario, error)) {
        std::fprintf(stderr, "courtserver: %s\n", error.c_str());
        return 2;
    }

    StandInServer server(std::move(scenario), options);
    if (!server.startError().empty()) {
        std::fprintf(stderr, "courtserver: %s\n", server.startError().c_str());
        return 2;
    }
    if (!server.listening()) {
        std::fprintf(stderr, "courtserver: cannot listen on loopback\n");
        return 1;
    }
    std::printf("gate %d\ngame %d\ncross %d\n", server.gatePort(), server.gamePort(), server.crossPort());
    std::fflush(stdout);
    std::future<int> stop = stopped.get_future();
    serving.store(true);
    stop.wait();
    return 0;
}
