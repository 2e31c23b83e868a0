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

bool ImageReopensAsItself(const EditorState& state) {
    // The size the image was opened at, whatever the size choice says now.
    const uint32_t imageSize = state.profile.imageSize;
    // A compose may leave the boot picture empty, and then no open finds the
    // block; where the image shows its block, an open must find it whole.
    const std::optional<uint32_t> found =
        state.blockMatchesImage ? FindPictureBlock(state.image.get(), imageSize) : std::nullopt;
    if (found == state.H) {
        const auto reopened = std::make_unique<EditorState>();
        reopened->profile = state.profile;
        SilentFrontEnd silent;
        if (!LocatePictureBlockAt(state.image.get(), imageSize, *found, *reopened, silent) ||
            !SameBlock(*reopened, state)) {
            return false;
        }
    }
    return !state.imageComposed || AllChecksumsHold(state);
}

WriteResult WriteImageFileChecked(const std::string& path, const EditorState& state) {
    // The write reads the file back and compares it with the image before
    // the check runs, so what an open finds in the file it finds in the
    // image in memory: the check need not read the file a second time.
    return WriteFileAtomically(path, state.image.get(), state.profile.imageSize,
                               [&state](const std::string&) { return ImageReopensAsItself(state); });
}

}  // namespace tavix
