#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <vector>

#include "bench/bench_data.h"
#include "core/lzss.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::bench {
namespace {

using EncodeFunction = size_t (*)(const uint8_t*, size_t, uint8_t*);
using DecodeFunction = size_t (*)(const uint8_t*, size_t, uint8_t*, size_t);

void BM_Encode(benchmark::State& state, const Bytes& (*input)(), EncodeFunction encode) {
    const Bytes& block = input();
    std::vector<uint8_t> out(LzssMaxCodedSize(block.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode(block.data(), block.size(), out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The core encoder and the plain one in turn: every iteration runs both,
// the order swapped each time, and times each by this thread's CPU time. A
// neighbour's load that comes and goes, such as a build beside, then falls
// on both halves alike; two benchmarks run apart each meet another part of
// it. The counters are each half's mean.
void BM_EncodeInTurn(benchmark::State& state, const Bytes& (*input)()) {
    const Bytes& block = input();
    std::vector<uint8_t> out(LzssMaxCodedSize(block.size()));
    const auto timed = [&](EncodeFunction encode) {
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(encode(block.data(), block.size(), out.data()));
        benchmark::ClobberMemory();
        return ThreadCpuSeconds() - start;
    };
    double core = 0, plain = 0;
    bool coreFirst = true;
    for (auto _ : state) {
        if (coreFirst) core += timed(LzssEncode);
        plain += timed(reference::PlainLzssEncode);
        if (!coreFirst) core += timed(LzssEncode);
        coreFirst = !coreFirst;
    }
    state.counters["core_ms"] = benchmark::Counter(core * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3, benchmark::Counter::kAvgIterations);
}

// Bytes processed are the decoded bytes, so the rate is the output rate.
void BM_Decode(benchmark::State& state, const Bytes& (*stream)(), const Bytes& (*block)(), DecodeFunction decode) {
    const Bytes& in = stream();
    std::vector<uint8_t> out(kBlockCapacity);
    size_t decoded = 0;
    for (auto _ : state) {
        decoded = decode(in.data(), in.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (decoded != block().size()) state.SkipWithError("the stream did not decode to its block");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(decoded));
}

BENCHMARK_CAPTURE(BM_Encode, RealisticBlock/Core, RealisticBlock, LzssEncode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, RealisticBlock/Plain, RealisticBlock, reference::PlainLzssEncode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeInTurn, RealisticBlock, RealisticBlock)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, OneMiBBlock/Core, OneMiBBlock, LzssEncode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encode, OneMiBBlock/Plain, OneMiBBlock, reference::PlainLzssEncode)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Decode, RealisticBlock/Core, RealisticStream, RealisticBlock, LzssDecode)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, RealisticBlock/Plain, RealisticStream, RealisticBlock, reference::PlainLzssDecode)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, OneMiBBlock/Core, OneMiBStream, OneMiBBlock, LzssDecode)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, OneMiBBlock/Plain, OneMiBStream, OneMiBBlock, reference::PlainLzssDecode)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavix::bench
