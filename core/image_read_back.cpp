#include "core/image_read_back.h"

#include <cstring>
#include <memory>

#include "core/block_scan.h"
#include "core/checksums.h"
#include "core/picture_block.h"

namespace tavix {
namespace {

// The open's messages are of no use here: a difference is one message.
class SilentFrontEnd final : public FrontEnd {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void SetPictureDisplay(PictureKind, const std::string&) override {}
};

bool SameBlock(const EditorState& reopened, const EditorState& state) {
    return reopened.H == state.H && reopened.D == state.D && reopened.K == state.K &&
           std::memcmp(reopened.block.get(), state.block.get(), state.D) == 0;
}

bool AllChecksumsHold(const EditorState& state) {
    for (const ChecksumStatus& status : InspectChecksums(state)) {
        if (!status.Matches()) return false;
    }
    return true;
}

}  // namespace

bool ReopensAsImageOf(const std::string& path, const EditorState& state) {
    // The size the image was opened at, whatever the size choice says now.
    const uint32_t imageSize = state.profile.imageSize;
    // Compared a chunk at a time rather than read into a second image: a
    // tool that composes keeps its whole run within a few megabytes, and
    // every fresh page costs the system more than the compare.
    if (!FileHoldsNow(path, state.image.get(), imageSize)) return false;
    // From here the file's bytes are the image's, so what an open finds in
    // the file it finds in the image in memory. A compose may leave the boot
    // picture empty, and then no open finds the block; where the image in
    // memory shows its block, the file must too.
    const bool blockFindable =
        state.blockMatchesImage && FindPictureBlock(state.image.get(), imageSize) == state.H;
    if (blockFindable) {
        const auto reopened = std::make_unique<EditorState>();
        reopened->profile = state.profile;
        SilentFrontEnd silent;
        if (!LocatePictureBlockIn(state.image.get(), imageSize, *reopened, silent) || !SameBlock(*reopened, state)) {
            return false;
        }
    }
    return !state.imageComposed || AllChecksumsHold(state);
}

WriteResult WriteImageFileChecked(const std::string& path, const EditorState& state) {
    return WriteFileAtomically(path, state.image.get(), state.profile.imageSize,
                               [&state](const std::string& written) { return ReopensAsImageOf(written, state); });
}

}  // namespace tavix
