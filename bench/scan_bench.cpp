/*
 * Times one scan of a whole image for the picture block, with four runs: the fixture image and an
 * image without a block, each scanned by the core scan and by the memmem one. Throughput is
 * iterations times the image size.
 */
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/bench_data.h"
#include "core/block_scan.h"

namespace tavix::bench {
namespace {

using ScanFunction = std::optional<uint32_t> (*)(const uint8_t*, uint32_t);

void BM_FindPictureBlock(benchmark::State& state, const Bytes& (*image)(), ScanFunction scan) {
    const Bytes& bytes = image();
    const auto size = static_cast<uint32_t>(bytes.size());
    std::optional<uint32_t> found;
    for (auto _ : state) {
        found = scan(bytes.data(), size);
        benchmark::DoNotOptimize(found);
    }
    // The last result must match what both scans give. On the image without a block, all three
    // must be empty, so a scan that finds a false block is caught too.
    if (found != FindPictureBlock(bytes.data(), size) || found != MemmemFindPictureBlock(bytes.data(), size)) {
        state.SkipWithError("the two scans disagree");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

BENCHMARK_CAPTURE(BM_FindPictureBlock, FixtureImage/Core, FixtureImage, FindPictureBlock)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPictureBlock, FixtureImage/Memmem, FixtureImage, MemmemFindPictureBlock)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPictureBlock, NoBlock/Core, ImageWithoutBlock, FindPictureBlock)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPictureBlock, NoBlock/Memmem, ImageWithoutBlock, MemmemFindPictureBlock)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavix::bench
