// What saving an image costs with its read-back: the checked save (written,
// flushed, read back from the disk, opened again and compared) against the
// same atomic write without the checks, as it was before them. Wall-clock
// time is what the user waits for; the disk's flush is most of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_data.h"
#include "core/image_read_back.h"
#include "core/picture_block.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace tavix::bench {
namespace {
namespace fs = std::filesystem;

// The fixture image opened and composed with one picture replaced, and a
// folder of this process's own for the saves.
struct ComposedImage {
    ComposedImage() {
        folder = fs::temp_directory_path() / ("tavix-bench-save-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        const std::string opened = (folder / "opened.bin").string();
        testing::WriteFile(opened, FixtureImage());
        ApplyProfile(editor);
        DiscardingFrontEnd frontEnd;
        composed = ReadImage(editor, opened) == ReadResult::Read && LocatePictureBlock(editor, frontEnd);
        const Bytes replacement = testing::LoadFixture("replacement.mpg");
        PicturesInMemory inMemory;
        inMemory[0] = PictureBytes{replacement.data(), replacement.size()};
        for (PictureKind kind : {PictureKind::MenuBackground, PictureKind::BroadcastBackground}) {
            inMemory[Index(kind)] = PictureBytes{editor.pictures[Index(kind)].get(), PictureSize(editor, kind)};
        }
        editor.pictureChosen = {true, true, true};
        composed = composed && Compose(editor, frontEnd, inMemory);
        output = (folder / "saved.bin").string();
    }
    ~ComposedImage() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    EditorState editor;
    bool composed = false;
    std::string output;
};

// The save without read-back: a temporary file written, flushed and renamed.
bool UncheckedSave(const std::string& path, const uint8_t* data, size_t size) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
#if !defined(_WIN32)
    written = written && fsync(fileno(file)) == 0;
#endif
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written) fs::rename(temporary, path, error);
    return written && !error;
}

void BM_SaveImage(benchmark::State& state, bool checked) {
    const ComposedImage image;
    if (!image.composed) {
        state.SkipWithError("the compose failed");
        return;
    }
    const EditorState& editor = image.editor;
    for (auto _ : state) {
        const bool saved = checked ? WriteImageFileChecked(image.output, editor) == WriteResult::Written
                                   : UncheckedSave(image.output, editor.image.get(), editor.profile.imageSize);
        if (!saved) state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * editor.profile.imageSize);
}

BENCHMARK_CAPTURE(BM_SaveImage, Core, true)->Name("BM_SaveImage/OneMiB/Core")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveImage, Unchecked, false)
    ->Name("BM_SaveImage/OneMiB/Unchecked")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tavix::bench
