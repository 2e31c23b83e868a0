// The texts of tavix-pic itself. The core's own messages come from
// core/messages.h and are printed as they are.
#pragma once

#include "core/translation.h"

namespace tavix::cli::tool_messages {

using tavix::Message;

// Usage problems, each followed by the usage text.
constexpr auto kMissingCommand = Message("缺少命令。");
constexpr auto kUnknownCommand = Message("未知命令: ");
constexpr auto kUnknownOption = Message("未知选项: ");
constexpr auto kOptionNotForCommand = Message("此命令不接受选项: ");
constexpr auto kOptionNeedsValue = Message("选项缺少参数: ");
constexpr auto kOptionRepeated = Message("选项重复: ");
constexpr auto kBadSize = Message("--size 只能是 1M 或 2M: ");
constexpr auto kBadScreen = Message("--screen 只能是 4:3 或 16:9: ");
constexpr auto kBadFit = Message("--fit 只能是 bars、fill 或 stretch: ");
constexpr auto kMissingImage = Message("缺少 BIN 文件 (IMAGE)。");
constexpr auto kMissingDirectory = Message("缺少输出文件夹 (DIR)。");
constexpr auto kMissingOutput = Message("缺少输出文件 (-o OUT)。");
constexpr auto kExtraOperand = Message("多余的参数: ");
constexpr auto kConvertNeedsOnePicture = Message("convert 需要且只能有一个 --boot、--menu 或 --broadcast。");

// Success: the composed image is on disk, ready to be burned.
constexpr auto kComposedImageWritten = Message("合并完成，可以烧录: ");

// Failures of the tool's own files.
constexpr auto kFolderMissing = Message("文件夹不存在: ");
constexpr auto kStandardOutputFailed = Message("无法写出结果!");
constexpr auto kPictureFileCannotRead = Message("文件错误，无法读取: ");
constexpr auto kPictureNotDecodable = Message("画面无法解码，未生成 PNG: ");

}  // namespace tavix::cli::tool_messages
