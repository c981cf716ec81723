// Decoding speed of the two largest replies: a match report filling the
// whole 12000-byte frame and a card list of the same size, under the log
// level a release build starts with. A memcpy of the same bytes is the
// physical limit to compare with on the same machine at the same moment.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "CardFixtures.h"
#include "FrameBuilder.h"
#include "MatchFixtures.h"
#include "base/Log.h"
#include "net/records/ReplyDecoder.h"

namespace {

constexpr size_t kFrameBytes = 12000;

std::vector<unsigned char> largestReport() {
    WirePossession p;
    p.away = {{2, 7, 0}};
    std::vector<unsigned char> best;
    for (uint32_t perPeriod = 1; perPeriod < 256; ++perPeriod) {
        auto frame = ordinaryReport(41000, 10, perPeriod, p).frame();
        if (frame.size() > kFrameBytes) break;
        best = frame;
    }
    return best;
}

std::vector<unsigned char> largestCardList() {
    std::vector<unsigned char> best;
    for (uint32_t count = 1;; ++count) {
        FrameBuilder b(20000);
        b.u16(count);
        for (uint32_t i = 0; i < count; ++i) writeCard(b, 20000, i % 2 == 0 ? playerCard() : careerCard());
        auto frame = b.frame();
        if (frame.size() > kFrameBytes) break;
        best = frame;
    }
    return best;
}

void decodeFrame(benchmark::State& state, const std::vector<unsigned char>& frame) {
    // Lines that are written anyway (errors) stay off the benchmark's output.
    auto previous = engine::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        auto records = decodeReplyFrame(frame.data(), frame.size());
        benchmark::DoNotOptimize(records.data());
    }
    engine::setLogSink(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
}

void BM_DecodeMatchReport(benchmark::State& state) {
    static const auto frame = largestReport();
    decodeFrame(state, frame);
}
BENCHMARK(BM_DecodeMatchReport);

void BM_DecodeCardList(benchmark::State& state) {
    static const auto frame = largestCardList();
    decodeFrame(state, frame);
}
BENCHMARK(BM_DecodeCardList);

void BM_CopyFrame(benchmark::State& state) {
    static const auto frame = largestReport();
    std::vector<unsigned char> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_CopyFrame);

}  // namespace
