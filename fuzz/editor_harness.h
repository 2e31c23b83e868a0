// What the fuzz targets that drive the editor's commands share: a front end
// that records what it was told, the open as the editor does it, base images
// to damage, and the checks every successful compose must pass.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "tests/support/image_builder.h"

namespace tavix::fuzz {

struct RecordingFrontEnd : FrontEnd {
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
        lastText = text;
        lastCaption = caption;
        ++shown;
    }
    void SetPictureDisplay(PictureKind, const std::string&) override {}

    std::string lastText;
    std::string lastCaption;
    int shown = 0;
};

// Realistic images made from the fixture pictures, built once per process.
const testing::Bytes& FixtureImage1M();
const testing::Bytes& FixtureImage2M();
// A 1 MiB image whose slots hold small pictures and whose tail is short: a
// block that is cheap to compose again, so that a fuzzer gets through many.
const testing::Bytes& SmallPicturesImage();
// A 1 MiB image whose stream ends just before the trailer at the very end of
// the image: any longer stream would run over it.
const testing::Bytes& ImageWithBlockAtEnd();

// A damaged image read from a fuzz input of at least kDamageHeaderSize
// bytes: a control byte, three bytes of offset (big-endian, taken modulo the
// image size), then bytes that overwrite the base image from that offset.
// Bits 0-1 of the control byte pick the base image: erased flash (1 MiB of
// 0xFF), FixtureImage1M, ImageWithBlockAtEnd or FixtureImage2M; bit 2 picks
// the other size choice than the base image's. The other bits are the
// target's own.
constexpr size_t kDamageHeaderSize = 4;
struct DamagedImage {
    testing::Bytes file;
    FlashSize sizeChoice;
    size_t patchEnd;  // where the overwritten bytes end
};
DamagedImage DamageImage(const uint8_t* data, size_t size);

// What the open command leaves in the state once the file is read.
void LoadFile(EditorState& state, const testing::Bytes& file, FlashSize size);

// Runs Compose on an opened image and aborts unless a refusal showed an
// error and left the whole image buffer as it was, or a success changed
// nothing past the image size, left a block that decodes to the composed
// block (each file in its slot, then the tail) with checksums that hold, and
// an image that opens again at the same place to those pictures and tail.
void ComposeAndCheck(EditorState& state, RecordingFrontEnd& frontEnd, FlashSize size);

}  // namespace tavix::fuzz
