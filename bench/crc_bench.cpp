#include <benchmark/benchmark.h>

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

BENCHMARK_CAPTURE(BM_Crc32Mpeg2, TwoMiB/Core, Crc32Mpeg2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Crc32Mpeg2, TwoMiB/Plain, reference::PlainCrc32Mpeg2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavix::bench
