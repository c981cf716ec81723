// MD5 throughput at 64 B, 4 KiB and 1 MiB: ours, OpenSSL's one-shot MD5()
// and an EVP digest that reuses one context (no allocation per digest).
// BM_Ratio times ours and MD5() in the same iterations and reports
// ours_vs_openssl as a throughput ratio: their time over ours, so above 1
// means ours is faster. BM_RatioEvp does the same against the EVP digest.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <chrono>
#include <cstdint>
#include <memory>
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

// OpenSSL's md5.h declares a function MD5, so our class is named by its tag.
void ours(const std::vector<unsigned char>& data, unsigned char out[16]) {
    class MD5 md5(data.data(), data.size());
    const unsigned char* d = md5.digest();
    for (int i = 0; i < 16; ++i) out[i] = d[i];
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void openssl(const std::vector<unsigned char>& data, unsigned char out[16]) {
    ::MD5(data.data(), data.size(), out);
}
#pragma GCC diagnostic pop

// One context for the whole program, as a caller digesting many files would keep.
EVP_MD_CTX* evpContext() {
    static std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return ctx.get();
}

void evp(const std::vector<unsigned char>& data, unsigned char out[16]) {
    static const EVP_MD* md = EVP_md5();
    unsigned int size = 16;
    EVP_DigestInit_ex(evpContext(), md, nullptr);
    EVP_DigestUpdate(evpContext(), data.data(), data.size());
    EVP_DigestFinal_ex(evpContext(), out, &size);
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

void BM_Ours(benchmark::State& state) { BM_Digest<ours>(state); }
void BM_OpenSSL(benchmark::State& state) { BM_Digest<openssl>(state); }
void BM_OpenSSLEvp(benchmark::State& state) { BM_Digest<evp>(state); }

// Both digests in each iteration, timed apart, so the ratio comes from one run
// on a machine whose load changes from second to second. The short input runs
// a batch per timing so that the clock's own cost stays out of the ratio.
template <Digest theirs>
void BM_RatioAgainst(benchmark::State& state) {
    auto data = input(static_cast<size_t>(state.range(0)));
    const int batch = state.range(0) < 4096 ? 64 : 1;
    unsigned char out[16];
    std::chrono::nanoseconds oursTime{0}, theirsTime{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) {
            ours(data, out);
            benchmark::DoNotOptimize(out);
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) {
            theirs(data, out);
            benchmark::DoNotOptimize(out);
        }
        auto t2 = std::chrono::steady_clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    state.counters["ours_vs_openssl"] =
        oursTime.count() > 0 ? static_cast<double>(theirsTime.count()) / static_cast<double>(oursTime.count()) : 0.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2 * batch);
}

void BM_Ratio(benchmark::State& state) { BM_RatioAgainst<openssl>(state); }
void BM_RatioEvp(benchmark::State& state) { BM_RatioAgainst<evp>(state); }

}  // namespace

BENCHMARK(BM_Ours)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_OpenSSL)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_OpenSSLEvp)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Ratio)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_RatioEvp)->Arg(64)->Arg(4096)->Arg(1 << 20);
