/*
 * Times the editor's open and compose steps over the fixture image, each in a core version and in
 * a plain one built from the reference LZSS and CRC and the memmem scan. BM_Open reloads the
 * fixture image before every locate, so each iteration starts from the same state. BM_Compose
 * locates the block once, then recomposes the three fixture pictures on every iteration.
 * Afterwards it requires the image to be byte-identical to the fixture.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_data.h"
#include "core/checksums.h"
#include "core/picture_block.h"
#include "tests/reference/plain_crc.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::bench {
namespace {

// What an open does once the file is read: the image lands in the buffer.
void LoadImage(EditorState& editor, const Bytes& image) {
    editor.sizeChoice = FlashSize::OneMiB;
    ApplyProfile(editor);
    // The buffer must hold image.size() bytes.
    std::memcpy(editor.image.get(), image.data(), image.size());
    editor.imageBytesRead = static_cast<uint32_t>(image.size());
    editor.imageFileLonger = false;
    // This is cleared so that only a successful locate sets it again.
    editor.blockMatchesImage = false;
}

// The open's core steps with the plain decoder and the memmem scan.
bool PlainLocatePictureBlock(EditorState& editor, FrontEnd&) {
    const std::optional<uint32_t> found = MemmemFindPictureBlock(editor.image.get(), editor.imageBytesRead);
    if (!found) return false;
    const uint8_t* header = &editor.image[*found];
    // The header holds the decoded size at offset 4 and the coded size at offset 8, both
    // big-endian. The coded stream follows at kBlockHeaderSize.
    editor.H = *found;
    editor.D = ReadBigEndian32(header + 4);
    editor.K = ReadBigEndian32(header + 8);
    std::memcpy(editor.coded.get(), header + kBlockHeaderSize, editor.K);
    // The decoder's return value is not used; SplitDecodedBlock decides whether the open
    // succeeded.
    reference::PlainLzssDecode(editor.coded.get(), editor.K, editor.block.get(), kBlockCapacity);
    if (!SplitDecodedBlock(editor)) return false;
    editor.blockMatchesImage = true;
    return true;
}

// The compose's steps with the plain encoder and the plain CRC.
bool PlainCompose(EditorState& editor, FrontEnd& frontEnd) {
    if (!ComposeDecodedBlock(editor, frontEnd)) return false;
    const uint32_t imageSize = editor.profile.imageSize;
    uint8_t* image = editor.image.get();
    std::memcpy(editor.imageScratch.get(), image, imageSize);
    editor.K = static_cast<uint32_t>(reference::PlainLzssEncode(editor.block.get(), editor.D, editor.coded.get()));
    // A coded block at or over the limit is rejected before any image byte is written, so the
    // image is left unchanged.
    if (editor.K >= editor.profile.codedBlockLimit) return false;
    WriteBigEndian32(&image[editor.H + 4], editor.D);
    WriteBigEndian32(&image[editor.H + 8], editor.K);
    std::memcpy(&image[editor.H + kBlockHeaderSize], editor.coded.get(), editor.K);
    // The trailer CRC is written first. The image CRC, over the stored length, is computed after
    // it, so it sees the new trailer value wherever that length covers it.
    const std::optional<uint32_t> trailer = FindImageTrailer(image, imageSize);
    if (!trailer) return false;
    WriteBigEndian32(&image[*trailer], reference::PlainCrc32Mpeg2(&image[kMainImageOffset], *trailer - kMainImageOffset));
    const uint32_t length = ReadBigEndian32(&image[kImageLengthOffset]);
    WriteBigEndian32(&image[kImageCrcOffset], reference::PlainCrc32Mpeg2(&image[kMainImageOffset], length));
    WriteBigEndian32(&image[kInfoCrcOffset], reference::PlainCrc32Mpeg2(&image[kInfoBlockOffset], kInfoCrcCoverage));
    return true;
}

// An open or a compose, by the core or by the plain steps above.
using EditorStep = bool (*)(EditorState&, FrontEnd&);

void BM_Open(benchmark::State& state, EditorStep open) {
    const Bytes& image = FixtureImage();
    EditorState editor;
    DiscardingFrontEnd frontEnd;
    for (auto _ : state) {
        LoadImage(editor, image);
        // SkipWithError does not leave the loop, so the timing goes on and the run is reported as
        // an error.
        if (!open(editor, frontEnd)) state.SkipWithError("the fixture image did not open");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

// Compose reads the three fixture files each time, as the editor does.
void BM_Compose(benchmark::State& state, EditorStep compose) {
    EditorState editor;
    DiscardingFrontEnd frontEnd;
    LoadImage(editor, FixtureImage());
    // The locate's result is not checked here. A failure instead shows up as a compose error or an
    // image mismatch.
    LocatePictureBlock(editor, frontEnd);
    editor.picturePaths = {testing::FixturePath("boot.mpg"), testing::FixturePath("menu.mpg"),
                           testing::FixturePath("broadcast.mpg")};
    editor.pictureChosen = {true, true, true};
    for (auto _ : state) {
        if (!compose(editor, frontEnd)) state.SkipWithError("the fixture pictures did not compose");
    }
    // Composing the same pictures must rebuild the fixture byte for byte, so any divergence of the
    // encoder or the CRCs ends as an error.
    if (std::memcmp(editor.image.get(), FixtureImage().data(), FixtureImage().size()) != 0) {
        state.SkipWithError("composing the fixture pictures changed their image");
    }
    // The rate counts decoded block bytes (D), not image bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * editor.D);
}

BENCHMARK_CAPTURE(BM_Open, FixtureImage/Core, LocatePictureBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Open, FixtureImage/Plain, PlainLocatePictureBlock)->Unit(benchmark::kMicrosecond);
// This adapts Compose to the EditorStep pointer type that BENCHMARK_CAPTURE passes.
bool ComposeFromChosenFiles(EditorState& editor, FrontEnd& frontEnd) { return Compose(editor, frontEnd); }

BENCHMARK_CAPTURE(BM_Compose, FixturePictures/Core, ComposeFromChosenFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compose, FixturePictures/Plain, PlainCompose)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavix::bench
