/*
 * Picks the text for a failed write and builds the sentence that sets a file's own size against
 * the image size it was read at.
 */
#include "core/messages.h"

#include "core/editor_state.h"
#include "core/file_io.h"

namespace tavix::messages {

const char* WriteFailure(WriteResult result, const char* cannotCreate) {
    switch (result) {
        case WriteResult::Written: return nullptr;
        case WriteResult::CannotCreate: return cannotCreate;
        case WriteResult::WriteFailed: return kFileWriteFailed;
        case WriteResult::ReadBackDiffers: return kReadBackDiffers;
        case WriteResult::CheckFailed: return kReopenedImageDiffers;
    }
    // Reached only for a value outside the named cases; the generic write failure is shown then.
    return kFileWriteFailed;
}

std::string ImageSizeMismatch(const EditorState& state) {
    const uint32_t imageSize = state.profile.imageSize;
    // Any image size other than kImageSize2M is labelled "1M".
    const std::string profile =
        FillIn(Message("%1 (%2 字节)"), {imageSize == kImageSize2M ? "2M" : "1M", std::to_string(imageSize)});
    if (!state.imageFileSize) return FillIn(Message("BIN 文件大于 %1"), {profile});
    return FillIn(Message("BIN 文件大小为 %1 字节，与 %2 不符"), {std::to_string(*state.imageFileSize), profile});
}

}  // namespace tavix::messages
static_assert(sizeof(int) >= 4);
