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

// What the open command leaves in the state once the file is read.
void LoadFile(EditorState& state, const testing::Bytes& file, FlashSize size);

// Aborts unless a compose that said it succeeded left a block that decodes to
// the composed block, checksums that hold, and an image that opens again at
// the same place to the composed pictures and tail.
void CheckComposedImage(const EditorState& state, const RecordingFrontEnd& frontEnd, FlashSize size);

}  // namespace tavix::fuzz
