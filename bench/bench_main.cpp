// Runs the benchmarks as Google Benchmark's own main does, then sets each core
// benchmark beside its baseline from the same run: how many times faster the
// core is, and whether that meets the speed the project asks of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the core must reach against its baseline, by benchmark family or by
// one pair of a family (the first entry that names the pair wins); the
// decoder's target is a rate of its own rather than a ratio.
struct Target {
    const char* family;    // "BM_Encode" for the family, "BM_Encode/RealisticBlock" for one pair
    double ratio;          // the core at least this many times faster; 0 for none
    double bytesPerSecond; // the core at least this fast; 0 for none
    const char* goal;      // the ratio in words, where a bare figure says it badly; or nothing
};

constexpr Target kTargets[] = {
    // Its 3x is judged on the pair in turn below; run apart, the two halves
    // of this pair meet a neighbour's load unevenly.
    {"BM_Encode/RealisticBlock", 0, 0, nullptr},
    {"BM_Encode", 2.0, 0, nullptr},
    {"BM_Decode", 0, 1e9, nullptr},
    {"BM_Crc32Mpeg2", 5.0, 0, nullptr},
    {"BM_FindPictureBlock", 1.0, 0, nullptr},
    // The media library is slower than its baseline by design: a fit is a
    // search of several encodes, a still shown is also converted to RGB. The
    // targets bound how much slower.
    {"BM_FitStill", 1.0 / 8, 0, "fit costs at most 8 single encodes"},
    {"BM_DecodeStill", 0.5, 0, nullptr},
    // The editor's window against a minimal dialog program's: at most 1.3x its time.
    {"BM_WindowStart", 1.0 / 1.3, 0, "window within 1.3x a minimal dialog's time"},
    // Two processes, each timed by the CPU time the kernel counted for it.
    {"BM_ComposeProcess", 1.0, 0, "compose process at most the plain encoder process"},
};

std::optional<Target> TargetFor(const std::string& pair) {
    for (const Target& target : kTargets) {
        if (pair == target.family || pair.starts_with(std::string(target.family) + "/")) return target;
    }
    return std::nullopt;
}

// Core benchmarks held to what the machine does with the same bytes at best
// rather than to a plain version of themselves: the bound's CPU time over the
// core's is the share of the bound's speed the core reaches.
struct Bound {
    const char* core;   // the core benchmark's full name
    const char* bound;  // the benchmark that sets the bound, over the same bytes
    double share;       // the core at least this share of the bound's speed
    const char* goal;   // the target in words
};

constexpr Bound kBounds[] = {
    {"BM_Crc32Mpeg2/TwoMiB/Core", "BM_Memcpy/TwoMiB", 0.5, "CRC at least half as fast as memcpy"},
    {"BM_WholeCompose/OneReplaced/Core", "BM_Encode/ComposedBlock/Plain", 1.0,
     "whole compose faster than the plain encoder alone"},
};

// Benchmarks that give a figure of their own as a counter, with the most it
// may be: a program's peak resident memory, the editor's thumbnails after
// its window.
struct Ceiling {
    const char* benchmark;  // the full name
    const char* counter;
    double most;
    const char* goal;  // the target in words
};

constexpr Ceiling kCeilings[] = {
    {"BM_ToolComposePeakMemory", "peak_rss_mib", 8.0, "peak RSS at most 8 MiB"},
    {"BM_WindowStart/WithDump/Core", "thumbnails_ms", 150.0, "thumbnails within 150 ms of the window"},
};
// Pairs timed in turn within one benchmark, each half a counter: the core
// at least `ratio` times as fast as its baseline.
struct InTurn {
    const char* benchmark;  // the full name
    const char* core;       // the core's counter
    const char* baseline;   // the baseline's counter
    double ratio;
};

constexpr InTurn kInTurn[] = {
    {"BM_EncodeInTurn/RealisticBlock", "core_ms", "plain_ms", 3.0},
};
constexpr const char kManualTime[] = "manual_time";

// A pair is "<family>/<data>/Core" and "<family>/<data>/<baseline>".
constexpr const char kCoreSuffix[] = "/Core";
constexpr const char* kBaselines[] = {"Plain", "Memmem", "Ffmpeg"};

struct Measurement {
    double cpuSeconds = 0;
    double bytesPerSecond = 0;
    bool median = false;  // with repetitions, the median stands for them all
};

std::string ComparisonLine(const std::string& pair, const char* baselineName, const Measurement& core,
                           const Measurement& baseline) {
    const double ratio = baseline.cpuSeconds / core.cpuSeconds;
    char line[160];
    std::snprintf(line, sizeof line, "  %-36s %6.2fx over %-7s", pair.c_str(), ratio, baselineName);
    std::string text = line;
    if (const std::optional<Target> target = TargetFor(pair)) {
        if (target->goal) {
            std::snprintf(line, sizeof line, "  target %s: %s", target->goal, ratio >= target->ratio ? "met" : "NOT MET");
        } else if (target->ratio > 0) {
            std::snprintf(line, sizeof line, "  target %.2gx: %s", target->ratio,
                          ratio >= target->ratio ? "met" : "NOT MET");
        } else if (target->bytesPerSecond == 0) {
            line[0] = '\0';
        } else {
            std::snprintf(line, sizeof line, "  core %.2f GB/s, target %.0f GB/s: %s", core.bytesPerSecond / 1e9,
                          target->bytesPerSecond / 1e9, core.bytesPerSecond >= target->bytesPerSecond ? "met" : "NOT MET");
        }
        text += line;
    }
    return text + "\n";
}

std::string BoundLine(const Bound& bound, const Measurement& core, const Measurement& limit) {
    const double share = limit.cpuSeconds / core.cpuSeconds;
    char line[240];
    std::snprintf(line, sizeof line, "  %-36s %6.2fx the speed of %s  target %.2fx (%s): %s\n", bound.core, share,
                  bound.bound, bound.share, bound.goal, share >= bound.share ? "met" : "NOT MET");
    return line;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median") continue;
            for (const auto& [counter, value] : run.counters) {
                counters_[run.run_name.function_name + " " + counter] = value.value;
            }
            Measurement& kept = measurements_[run.run_name.function_name];
            if (kept.median && !median) continue;
            const auto rate = run.counters.find("bytes_per_second");
            // A manual time is what the benchmark measured itself: the CPU
            // time of a child process, or the wall time a user waits for a
            // window; its own CPU time is only the waiting.
            const double seconds = run.run_name.time_type == kManualTime ? run.GetAdjustedRealTime()
                                                                         : run.GetAdjustedCPUTime();
            kept = {seconds / benchmark::GetTimeUnitMultiplier(run.time_unit),
                    rate == run.counters.end() ? 0 : rate->second.value, median};
        }
    }

    void Finalize() override {
        std::string text = "\nCore against its baseline in this run (CPU time, or wall time where timed so; baseline / core):\n";
        for (const auto& [name, core] : measurements_) {
            if (!name.ends_with(kCoreSuffix)) continue;
            const std::string pair = name.substr(0, name.size() - std::string_view(kCoreSuffix).size());
            for (const char* kind : kBaselines) {
                const auto baseline = measurements_.find(pair + "/" + kind);
                if (baseline != measurements_.end()) text += ComparisonLine(pair, kind, core, baseline->second);
            }
        }
        for (const Bound& bound : kBounds) {
            const auto core = measurements_.find(bound.core);
            const auto limit = measurements_.find(bound.bound);
            if (core != measurements_.end() && limit != measurements_.end()) {
                text += BoundLine(bound, core->second, limit->second);
            }
        }
        for (const InTurn& pair : kInTurn) {
            const auto core = counters_.find(std::string(pair.benchmark) + " " + pair.core);
            const auto baseline = counters_.find(std::string(pair.benchmark) + " " + pair.baseline);
            if (core == counters_.end() || baseline == counters_.end()) continue;
            const double ratio = baseline->second / core->second;
            char line[200];
            std::snprintf(line, sizeof line, "  %-36s %6.2fx over Plain, in turn  target %.2gx: %s\n", pair.benchmark,
                          ratio, pair.ratio, ratio >= pair.ratio ? "met" : "NOT MET");
            text += line;
        }
        for (const Ceiling& ceiling : kCeilings) {
            const auto figure = counters_.find(std::string(ceiling.benchmark) + " " + ceiling.counter);
            if (figure == counters_.end()) continue;
            char line[200];
            std::snprintf(line, sizeof line, "  %-36s %s %.1f  target %s: %s\n", ceiling.benchmark, ceiling.counter,
                          figure->second, ceiling.goal, figure->second <= ceiling.most ? "met" : "NOT MET");
            text += line;
        }
        GetOutputStream() << text;
    }

private:
    std::map<std::string, Measurement> measurements_;
    std::map<std::string, double> counters_;  // by "benchmark counter"
};

}  // namespace

int main(int argc, char** argv) {
    // With repetitions, the runs of all benchmarks are shuffled together, so
    // that load from a neighbour that comes and goes falls on both halves of
    // a pair alike. A flag given on the command line comes later and wins.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
