#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_data.h"
#include "core/crc32_mpeg2.h"
#include "tests/reference/plain_crc.h"

namespace tavix::bench {
namespace {

using CrcFunction = uint32_t (*)(const uint8_t*, size_t);

void BM_Crc32Mpeg2(benchmark::State& state, CrcFunction crc) {
    const Bytes& image = TwoMiBImage();
    BuildCrcTable();
    for (auto _ : state) benchmark::DoNotOptimize(crc(image.data(), image.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

// Copying the same 2 MiB to another buffer: about as fast as the machine
// moves these bytes at all, the bound the CRC, which reads them once, is
// held to.
void BM_Memcpy(benchmark::State& state) {
    const Bytes& image = TwoMiBImage();
    Bytes copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

BENCHMARK_CAPTURE(BM_Crc32Mpeg2, TwoMiB/Core, Crc32Mpeg2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Crc32Mpeg2, TwoMiB/Plain, reference::PlainCrc32Mpeg2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Name("BM_Memcpy/TwoMiB")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavix::bench
