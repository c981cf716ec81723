#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "HostRunner.h"
#include "MatchReplay.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "public/toolkit/SoundUtil.h"

// A whole sample match replayed through the match scene at the fixed step,
// as fast as the machine runs it (the desktop host's --replay). Reported:
// the time per match, the match time it covers and the speed-up over real
// time.
namespace {

struct Replayed {
    long frames = 0;
    double matchSeconds = 0;
};

Replayed replayOnce(const std::string& writable) {
    host::HostOptions options;
    options.searchRoots = {host::kSampleFolder};
    options.writablePath = writable;
    std::ostringstream out;
    std::ostringstream err;
    host::runReplay(host::kSampleReport, options, out, err);
    Replayed r;
    // "(N frames, S s of match time)"
    const std::string text = out.str();
    const std::size_t at = text.find("\n(");
    if (at != std::string::npos) {
        std::istringstream line(text.substr(at + 2));
        std::string word;
        line >> r.frames >> word >> r.matchSeconds;
    }
    engine::Director::destroyInstance();
    SoundUtil::destroyInstance();
    GameApp::destroyInstance();
    return r;
}

void BM_MatchReplay(benchmark::State& state) {
    const std::string writable = "/tmp/bench_match_replay";
    Replayed last;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = replayOnce(writable);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perMatch = wall / double(state.iterations());
    state.counters["frames"] = double(last.frames);
    state.counters["match_s"] = last.matchSeconds;
    state.counters["x_realtime"] = perMatch > 0 ? last.matchSeconds / perMatch : 0;
}
BENCHMARK(BM_MatchReplay)->Unit(benchmark::kMillisecond);

}  // namespace
