#include "core/image_read_back.h"

#include <cstring>
#include <optional>

#include "core/block_scan.h"
#include "core/checksums.h"
#include "core/lzss.h"
#include "core/picture_block.h"

namespace tavix {
namespace {

// What an open of the image's bytes finds at `header`, against the block in
// state: the same sizes, a stream that decodes to the same bytes, and three
// pictures in them. The open's own steps, without the copies it keeps.
bool OpenFindsTheBlockAt(const EditorState& state, uint32_t header) {
    const uint8_t* image = state.image.get();
    const std::optional<BlockSizes> sizes = ReadBlockSizes(image, state.profile.imageSize, header);
    if (!sizes || sizes->decoded != state.D || sizes->coded != state.K) return false;
    const ZeroedBuffer decoded = AllocateZeroedBuffer(kBlockCapacity);
    MapForFilling(decoded.get(), sizes->decoded);
    return LzssDecode(image + header + kBlockHeaderSize, sizes->coded, decoded.get(), kBlockCapacity) >=
               sizes->decoded &&
           std::memcmp(decoded.get(), state.block.get(), sizes->decoded) == 0 &&
           FindPictureRanges(decoded.get(), sizes->decoded).has_value();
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
    if (found == state.H && !OpenFindsTheBlockAt(state, *found)) return false;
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
