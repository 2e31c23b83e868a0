// The media library against FFmpeg's own library calls in the same run: a
// whole fit (decode, scale, the search over configurations and quantisers)
// against one decode, scale and encode of the same picture at a fixed
// quantiser, the command-line route; and DecodeStill (decode and RGB
// conversion) against one plain avcodec decode of the same still. The fit
// pictures run from easy (a test card that fits at the finest quantiser) to
// hard (detail everywhere, and noise, that fill the slot at coarse ones).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_data.h"
#include "media/baseline_steps.h"
#include "media/still_converter.h"
#include "media/still_decoder.h"
#include "tests/support/image_builder.h"

namespace tavix::bench {
namespace {

using testing::Bytes;

constexpr size_t kBootSlotBytes = 44877;
constexpr int kFixedQuantiser = 4;  // the usual -q:v for a still of this size

const Bytes& BootStill() {
    static const Bytes still = testing::LoadFixture("boot.mpg");
    return still;
}

const Bytes& HdTestCardPng() {
    static const Bytes png = testing::LoadFixture("media/hd_bars_1920x1080.png");
    return png;
}

const Bytes& TestCardJpeg() {
    static const Bytes jpeg = testing::LoadFixture("media/test_card_720x576.jpg");
    return jpeg;
}

media::SlotTarget BootSlot() {
    const Bytes& still = BootStill();
    return {*media::ReadSequenceParameters(still.data(), still.size()), kBootSlotBytes, "开机画面"};
}

void BM_FitStill(benchmark::State& state, const Bytes& (*picture)(), bool wholeFit) {
    const Bytes& input = picture();
    const media::SlotTarget target = BootSlot();
    size_t bytes = 0;
    double psnr = 0;
    for (auto _ : state) {
        if (wholeFit) {
            const media::ConvertOutcome outcome = media::ConvertPicture(input.data(), input.size(), target);
            if (!outcome.still) state.SkipWithError(outcome.problem.c_str());
            bytes = outcome.still ? outcome.still->bytes.size() : 0;
            psnr = outcome.still ? outcome.still->psnr : 0;
        } else {
            bytes = media::EncodeOnceAtQuantiser(input.data(), input.size(), target, kFixedQuantiser);
            if (bytes == 0) state.SkipWithError("the fixed-quantiser encode failed");
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["still_bytes"] = static_cast<double>(bytes);
    if (wholeFit) state.counters["psnr_db"] = psnr;
}

void BM_DecodeStill(benchmark::State& state, bool toRgb) {
    const Bytes& still = BootStill();
    for (auto _ : state) {
        if (toRgb) {
            const media::DecodeOutcome outcome = media::DecodeStill(still.data(), still.size());
            if (!outcome.still) state.SkipWithError(outcome.problem.c_str());
            benchmark::DoNotOptimize(outcome.still);
        } else {
            const bool decoded = media::DecodeOnce(still.data(), still.size());
            if (!decoded) state.SkipWithError("the plain decode failed");
            benchmark::DoNotOptimize(decoded);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(still.size()));
}

// The fit runs encodes on a second thread: both halves of a pair count the
// CPU time of the whole process.
BENCHMARK_CAPTURE(BM_FitStill, Png1920x1080/Core, HdTestCardPng, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Png1920x1080/Ffmpeg, HdTestCardPng, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Jpeg720x576/Core, TestCardJpeg, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Jpeg720x576/Ffmpeg, TestCardJpeg, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Mandelbrot720x576/Core, MandelbrotPng, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Mandelbrot720x576/Ffmpeg, MandelbrotPng, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, FineTexture720x576/Core, FineTexturePng, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, FineTexture720x576/Ffmpeg, FineTexturePng, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Noise720x576/Core, NoisePng, true)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitStill, Noise720x576/Ffmpeg, NoisePng, false)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeStill, BootStill/Core, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeStill, BootStill/Ffmpeg, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavix::bench
