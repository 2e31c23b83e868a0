// The whole compose as a user runs it, held against the plain encoder alone
// on the same block: the image read from its file, the block found and
// decoded, the boot picture replaced from its file, the new block encoded and
// written back, the three checksums, and the image written to a new file,
// read back and opened again.
// Then tavix-pic doing the same as a process, against a process of the plain
// encoder alone, and the tool's peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "core/image_read_back.h"
#include "core/lzss.h"
#include "core/picture_block.h"
#include "tests/reference/plain_lzss.h"

#if defined(__linux__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <optional>

#include "core/block_scan.h"
#endif

namespace tavix::bench {
namespace {
namespace fs = std::filesystem;

// The files of one compose, in a folder of this process's own.
struct ComposeFiles {
    ComposeFiles() {
        folder = fs::temp_directory_path() / ("tavix-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        image = (folder / "image.bin").string();
        output = (folder / "out.bin").string();
        testing::WriteFile(image, FixtureImage());
    }
    ~ComposeFiles() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    std::string image;
    std::string output;
    std::string replacement = testing::FixturePath("replacement.mpg");
};

bool ComposeAsTheToolDoes(EditorState& editor, FrontEnd& frontEnd, const ComposeFiles& files) {
    editor.sizeChoice = FlashSize::OneMiB;
    ApplyProfile(editor);
    if (ReadImage(editor, files.image) != ReadResult::Read) return false;
    if (!LocatePictureBlock(editor, frontEnd)) return false;
    editor.picturePaths[Index(PictureKind::BootPicture)] = files.replacement;
    PicturesInMemory inMemory;
    for (PictureKind kind : {PictureKind::MenuBackground, PictureKind::BroadcastBackground}) {
        inMemory[Index(kind)] = PictureBytes{editor.pictures[Index(kind)].get(), PictureSize(editor, kind)};
    }
    if (!Compose(editor, frontEnd, inMemory)) return false;
    return WriteImageFileChecked(files.output, editor) == WriteResult::Written;
}

// The block that compose encodes: the fixture block with the boot picture replaced.
const Bytes& ComposedBlock() {
    static const Bytes block = [] {
        std::array<Bytes, kPictureCount> pictures = testing::FixturePictures();
        pictures[0] = testing::LoadFixture("replacement.mpg");
        const Bytes tail(RealisticBlock().begin() + kTailStart, RealisticBlock().end());
        return testing::MakeDecodedBlock(pictures, tail);
    }();
    return block;
}

void BM_WholeCompose(benchmark::State& state) {
    const ComposeFiles files;
    EditorState editor;
    DiscardingFrontEnd frontEnd;
    for (auto _ : state) {
        if (!ComposeAsTheToolDoes(editor, frontEnd, files)) state.SkipWithError("the compose failed");
    }
    if (editor.D != ComposedBlock().size()) state.SkipWithError("the compose made another block");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * editor.D);
}

void BM_EncodeComposedBlock(benchmark::State& state, size_t (*encode)(const uint8_t*, size_t, uint8_t*)) {
    const Bytes& block = ComposedBlock();
    std::vector<uint8_t> out(LzssMaxCodedSize(block.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode(block.data(), block.size(), out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}

BENCHMARK(BM_WholeCompose)->Name("BM_WholeCompose/OneReplaced/Core")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeComposedBlock, Core, LzssEncode)
    ->Name("BM_Encode/ComposedBlock/Core")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeComposedBlock, Plain, reference::PlainLzssEncode)
    ->Name("BM_Encode/ComposedBlock/Plain")
    ->Unit(benchmark::kMillisecond);

#if defined(__linux__)
// tavix-pic compose run by the small launcher peak_memory.cpp, which reports
// the kernel's account of the tool's largest resident set; in MiB, it is the
// counter "peak_rss_mib".
void BM_ToolComposePeakMemory(benchmark::State& state) {
    const ComposeFiles files;
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const std::string command = quoted(TAVIX_PEAK_MEMORY_PATH) + " " + quoted(TAVIX_PIC_PATH) + " compose " +
                                quoted(files.image) + " --boot " + quoted(files.replacement) + " -o " +
                                quoted(files.output) + " 2>/dev/null";
    long largestKiB = 0;
    for (auto _ : state) {
        // The tool's own report lines come first; the launcher's figure is the last line.
        std::FILE* launcher = popen(command.c_str(), "r");
        long peakKiB = 0;
        bool read = false;
        char line[512];
        while (launcher && std::fgets(line, sizeof line, launcher)) read = std::sscanf(line, "%ld", &peakKiB) == 1;
        const int status = launcher ? pclose(launcher) : -1;
        if (!read || status != 0) {
            state.SkipWithError("tavix-pic compose failed");
            break;
        }
        largestKiB = std::max(largestKiB, peakKiB);
    }
    state.counters["peak_rss_mib"] = static_cast<double>(largestKiB) / 1024.0;
}

BENCHMARK(BM_ToolComposePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

extern "C" char** environ;

// What the kernel counted for one finished child process.
struct ChildUsage {
    double cpuSeconds = 0;  // user and system
    long minorFaults = 0;
};

// Runs the program with its output thrown away and waits for it: nothing
// when it cannot be started or fails.
std::optional<ChildUsage> RunChild(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return ChildUsage{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt};
}

// The stream of the picture block in an image file.
Bytes StreamInImage(const Bytes& image) {
    const std::optional<uint32_t> header =
        FindPictureBlock(image.data(), static_cast<uint32_t>(std::min<size_t>(image.size(), kBlockScanLimit)));
    if (!header || image.size() - *header < kBlockHeaderSize) return {};
    const uint8_t* start = image.data() + *header + kBlockHeaderSize;
    const uint32_t coded = ReadBigEndian32(image.data() + *header + 8);
    if (coded > image.size() - *header - kBlockHeaderSize) return {};
    return Bytes(start, start + coded);
}

// The stream the plain encoder makes of the composed block: what both
// halves of the process pair must write.
const Bytes& ComposedStream() {
    static const Bytes stream = [] {
        Bytes coded(LzssMaxCodedSize(ComposedBlock().size()));
        coded.resize(reference::PlainLzssEncode(ComposedBlock().data(), ComposedBlock().size(), coded.data()));
        return coded;
    }();
    return stream;
}

// The child's CPU time is the iteration's time: the benchmark's own CPU
// time would count only the waiting parent.
bool RunProcesses(benchmark::State& state, const std::vector<std::string>& command) {
    long minorFaults = 0;
    for (auto _ : state) {
        const std::optional<ChildUsage> usage = RunChild(command);
        if (!usage) {
            state.SkipWithError("the program failed");
            return false;
        }
        state.SetIterationTime(usage->cpuSeconds);
        minorFaults += usage->minorFaults;
    }
    state.counters["minor_faults"] =
        benchmark::Counter(static_cast<double>(minorFaults), benchmark::Counter::kAvgIterations);
    return true;
}

// tavix-pic compose as a user runs it, against a program that reads the
// same new block from a file, encodes it with the plain encoder and writes
// the stream.
void BM_ComposeProcessTool(benchmark::State& state) {
    const ComposeFiles files;
    if (!RunProcesses(state, {TAVIX_PIC_PATH, "compose", files.image, "--boot", files.replacement, "-o",
                              files.output})) {
        return;
    }
    if (StreamInImage(testing::ReadFile(files.output)) != ComposedStream()) {
        state.SkipWithError("the compose coded another block");
    }
}

void BM_ComposeProcessPlainEncoder(benchmark::State& state) {
    const ComposeFiles files;
    const std::string block = (files.folder / "block.bin").string();
    const std::string stream = (files.folder / "stream.lzss").string();
    testing::WriteFile(block, ComposedBlock());
    if (!RunProcesses(state, {TAVIX_PLAIN_ENCODE_PATH, block, stream})) return;
    if (testing::ReadFile(stream) != ComposedStream()) state.SkipWithError("the encoder coded another block");
}

BENCHMARK(BM_ComposeProcessTool)
    ->Name("BM_ComposeProcess/OneReplaced/Core")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeProcessPlainEncoder)
    ->Name("BM_ComposeProcess/OneReplaced/Plain")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tavix::bench
