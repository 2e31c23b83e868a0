// An arbitrary flash image through what the editor does with it: the open
// (the image read into the editor state, then LocatePictureBlock) and, when
// that succeeds, Compose with picture files. Nothing may crash; a failure
// always shows an error; a refused compose leaves the image byte for byte as
// it was; a successful one leaves a block that decodes to the composed block,
// checksums that hold, and an image that opens again to the same pictures.
//
// Input: a control byte, three bytes of offset, then bytes that overwrite the
// base image from that offset. The control byte picks:
//   bits 0-1  the base image: erased flash (so the input itself is the .bin,
//             padded with 0xFF to 1 MiB), a realistic 1 MiB image, one whose
//             block ends just before the main image's trailer, or a 2 MiB image;
//   bit 2     the other size choice than the base image's;
//   bit 3     a file cut short at the end of the overwritten bytes;
//   bit 4     a file longer than the chosen size;
//   bits 5-7  the picture files compose reads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "fuzz/editor_harness.h"
#include "fuzz/fuzz_check.h"

namespace {

using tavix::EditorState;
using tavix::fuzz::RecordingFrontEnd;
using tavix::fuzz::Require;
using tavix::testing::Bytes;

std::array<std::string, tavix::kPictureCount> PictureFiles(int set) {
    using tavix::testing::FixturePath;
    const std::string boot = FixturePath("boot.mpg");
    const std::string menu = FixturePath("menu.mpg");
    const std::string broadcast = FixturePath("broadcast.mpg");
    const std::string replacement = FixturePath("replacement.mpg");
    switch (set) {
        case 1: return {replacement, menu, broadcast};
        case 2: return {boot, replacement, broadcast};
        case 3: return {boot, menu, replacement};
        case 4: return {boot, FixturePath("program_stream.mpg"), broadcast};  // not an elementary stream
        case 5: return {boot, menu, FixturePath("missing.mpg")};
        case 6: return {broadcast, boot, menu};                                // each in another slot
        case 7: return {replacement, replacement, replacement};
        default: return {boot, menu, broadcast};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < tavix::fuzz::kDamageHeaderSize) return 0;
    const uint8_t control = data[0];
    auto [file, flashSize, patchEnd] = tavix::fuzz::DamageImage(data, size);
    if (control & 0x08) file.resize(patchEnd);
    if (control & 0x10) file.resize(file.size() + 1, tavix::kFillByte);

    EditorState state;
    tavix::fuzz::LoadFile(state, file, flashSize);
    RecordingFrontEnd frontEnd;
    if (!tavix::LocatePictureBlock(state, frontEnd)) {
        Require(frontEnd.lastCaption == tavix::messages::kErrorCaption, "a failed open shows an error");
        return 0;
    }
    Require(frontEnd.shown == 0, "a successful open shows nothing");
    Require(uint64_t{state.H} + tavix::kBlockHeaderSize + state.K <= state.imageBytesRead,
            "the block found lies within the bytes read");

    state.picturePaths = PictureFiles(control >> 5);
    state.pictureChosen = {true, true, true};
    tavix::fuzz::ComposeAndCheck(state, frontEnd, flashSize);
    return 0;
}
