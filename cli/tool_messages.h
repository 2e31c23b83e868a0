// The texts of tavix-pic itself. The core's own messages come from
// core/messages.h and are printed as they are.
#pragma once

namespace tavix::cli::tool_messages {

// Usage problems, each followed by the usage text.
constexpr const char kMissingCommand[] = "缺少命令。";
constexpr const char kUnknownCommand[] = "未知命令: ";
constexpr const char kUnknownOption[] = "未知选项: ";
constexpr const char kOptionNotForCommand[] = "此命令不接受选项: ";
constexpr const char kOptionNeedsValue[] = "选项缺少参数: ";
constexpr const char kOptionRepeated[] = "选项重复: ";
constexpr const char kBadSize[] = "--size 只能是 1M 或 2M: ";
constexpr const char kBadScreen[] = "--screen 只能是 4:3 或 16:9: ";
constexpr const char kBadFit[] = "--fit 只能是 bars、fill 或 stretch: ";
constexpr const char kMissingImage[] = "缺少 BIN 文件 (IMAGE)。";
constexpr const char kMissingDirectory[] = "缺少输出文件夹 (DIR)。";
constexpr const char kMissingOutput[] = "缺少输出文件 (-o OUT)。";
constexpr const char kExtraOperand[] = "多余的参数: ";
constexpr const char kConvertNeedsOnePicture[] = "convert 需要且只能有一个 --boot、--menu 或 --broadcast。";

// Success: the composed image is on disk, ready to be burned.
constexpr const char kComposedImageWritten[] = "合并完成，可以烧录: ";

// Failures of the tool's own files.
constexpr const char kFolderMissing[] = "文件夹不存在: ";
constexpr const char kStandardOutputFailed[] = "无法写出结果!";
constexpr const char kPictureFileCannotRead[] = "文件错误，无法读取: ";
constexpr const char kPictureNotDecodable[] = "画面无法解码，未生成 PNG: ";

}  // namespace tavix::cli::tool_messages
