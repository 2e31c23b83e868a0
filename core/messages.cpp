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
    return kFileWriteFailed;
}

std::string ImageSizeMismatch(const EditorState& state) {
    const uint32_t imageSize = state.profile.imageSize;
    const std::string profile = std::string(imageSize == kImageSize2M ? "2M" : "1M") + " (" +
                                std::to_string(imageSize) + " 字节)";
    if (!state.imageFileSize) return "BIN 文件大于 " + profile;
    return "BIN 文件大小为 " + std::to_string(*state.imageFileSize) + " 字节，与 " + profile + " 不符";
}

}  // namespace tavix::messages
static_assert(sizeof(int) >= 4);
