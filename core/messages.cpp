#include "core/messages.h"

#include "core/editor_state.h"

namespace tavix::messages {

std::string ImageSizeMismatch(const EditorState& state) {
    const uint32_t imageSize = state.profile.imageSize;
    const std::string profile = std::string(imageSize == kImageSize2M ? "2M" : "1M") + " (" +
                                std::to_string(imageSize) + " 字节)";
    if (!state.imageFileSize) return "BIN 文件大于 " + profile;
    return "BIN 文件大小为 " + std::to_string(*state.imageFileSize) + " 字节，与 " + profile + " 不符";
}

}  // namespace tavix::messages
