// MD5 throughput on a 1 MiB and a 64-byte input, ours against OpenSSL's.
// BM_Ratio reports ours_over_openssl: our time per digest divided by theirs
// (1.0 means as fast; 2.0 means half the speed).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "md5/MD5.h"

namespace {

std::vector<unsigned char> input(size_t size) {
    std::vector<unsigned char> bytes(size);
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}

void ours(const std::vector<unsigned char>& data, unsigned char out[16]) {
    MD5 md5(data.data(), data.size());
    const unsigned char* d = md5.digest();
    for (int i = 0; i < 16; ++i) out[i] = d[i];
}

void openssl(const std::vector<unsigned char>& data, unsigned char out[16]) {
    unsigned int size = 16;
    EVP_Digest(data.data(), data.size(), out, &size, EVP_md5(), nullptr);
}

using Digest = void (*)(const std::vector<unsigned char>&, unsigned char[16]);

template <Digest digest>
void BM_Digest(benchmark::State& state) {
    auto data = input(static_cast<size_t>(state.range(0)));
    unsigned char out[16];
    for (auto _ : state) {
        digest(data, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Ours(benchmark::State& state) {
    BM_Digest<ours>(state);
}

void BM_OpenSSL(benchmark::State& state) {
    BM_Digest<openssl>(state);
}

// Both digests in each iteration, timed apart, so the ratio comes from one run.
void BM_Ratio(benchmark::State& state) {
    auto data = input(static_cast<size_t>(state.range(0)));
    unsigned char out[16];
    std::chrono::nanoseconds oursTime{0}, theirsTime{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours(data, out);
        benchmark::DoNotOptimize(out);
        auto t1 = std::chrono::steady_clock::now();
        openssl(data, out);
        benchmark::DoNotOptimize(out);
        auto t2 = std::chrono::steady_clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    state.counters["ours_over_openssl"] =
        theirsTime.count() > 0 ? static_cast<double>(oursTime.count()) / static_cast<double>(theirsTime.count()) : 0.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}

}  // namespace

BENCHMARK(BM_Ours)->Arg(64)->Arg(1 << 20);
BENCHMARK(BM_OpenSSL)->Arg(64)->Arg(1 << 20);
BENCHMARK(BM_Ratio)->Arg(64)->Arg(1 << 20);
