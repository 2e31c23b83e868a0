// Every text the core shows, in the users' language. Kept byte for byte:
// users and their repair guides search for these exact sentences.
#pragma once

#include <string>

#include "core/translation.h"

namespace tavix {
struct EditorState;
enum class WriteResult;
}

namespace tavix::messages {

constexpr auto kErrorCaption = Message("Error:");
constexpr auto kSuccessCaption = Message("成功:");

// Open.
constexpr auto kPictureDataNotFound = Message("无法找到图片数据!");
constexpr auto kNotThreePictures = Message("没有 3 副画面!");
constexpr auto kBlockSizesDamaged = Message("画面数据大小错误，BIN 文件已损坏!");

// Compose: the picture files.
constexpr auto kBootFileCannotOpen = Message("开机画面文件错误，无法打开!");
constexpr auto kMenuFileCannotOpen = Message("菜单背景文件错误，无法打开!");
constexpr auto kBroadcastFileCannotOpen = Message("广播背景文件错误，无法打开!");
constexpr auto kBootFileTooLarge = Message("MPG 1 原文件太大!");
constexpr auto kMenuFileTooLarge = Message("MPG 2 原文件太大!");
constexpr auto kBroadcastFileTooLarge = Message("MPG 3 原文件太大!");
constexpr auto kBlockTooLarge = Message("MPG all 原文件太大!");
constexpr auto kBootFileNoSequenceHeader = Message("开机画面文件不是以 00 00 01 B3 开头的 MPEG 视频!");
constexpr auto kMenuFileNoSequenceHeader = Message("菜单背景文件不是以 00 00 01 B3 开头的 MPEG 视频!");
constexpr auto kBroadcastFileNoSequenceHeader = Message("广播背景文件不是以 00 00 01 B3 开头的 MPEG 视频!");
constexpr auto kBootFileNoEndCode = Message("开机画面文件没有以结束码 00 00 01 B7 结尾!");
constexpr auto kMenuFileNoEndCode = Message("菜单背景文件没有以结束码 00 00 01 B7 结尾!");
constexpr auto kBroadcastFileNoEndCode = Message("广播背景文件没有以结束码 00 00 01 B7 结尾!");
constexpr auto kBootFileSeveralEndCodes = Message("开机画面文件含有多个结束码 00 00 01 B7!");
constexpr auto kMenuFileSeveralEndCodes = Message("菜单背景文件含有多个结束码 00 00 01 B7!");
constexpr auto kBroadcastFileSeveralEndCodes = Message("广播背景文件含有多个结束码 00 00 01 B7!");
constexpr auto kBootFileSeveralHeaders = Message("开机画面文件含有多个序列头 00 00 01 B3!");
constexpr auto kMenuFileSeveralHeaders = Message("菜单背景文件含有多个序列头 00 00 01 B3!");
constexpr auto kBroadcastFileSeveralHeaders = Message("广播背景文件含有多个序列头 00 00 01 B3!");

// Compose: the image.
// %1: how many bytes the compressed block is over its limit.
constexpr auto kBytesOverLimit = Message("%1 字节超出存放区，请缩小 MPG 文件!");
constexpr auto kComposeNeedsOpenImage = Message("请先打开一个能找到 3 副画面的 BIN 文件!");
// %1: ImageSizeMismatch.
constexpr auto kCannotComposeImageSize = Message("%1，无法合成!");
constexpr auto kStreamPastImageEnd = Message("画面数据超出 BIN 文件末尾，无法合成!");
constexpr auto kStreamOverInfoBlock = Message("画面数据会覆盖信息区，无法合成!");
constexpr auto kTailHoldsEndCode = Message("画面区尾部含有结束码 00 00 01 B7，无法合成!");
constexpr auto kImageLengthPastImageEnd = Message("主程序长度超出 BIN 文件，无法更新校验!");
constexpr auto kTrailerNotFound = Message("找不到主程序校验码，无法更新校验!");
constexpr auto kComposedBlockNotFound = Message("合成后无法再找到画面数据，请换用其他 MPG 文件!");
constexpr auto kComposeDone = Message("合并完成，请保存 BIN 文件进行烧录!");

// Front ends: files.
constexpr auto kBinFileCannotOpen = Message("BIN 文件错误，无法打开!");
constexpr auto kPictureAreaNotFound = Message("无法找到开机画面区，请确认 BIN 文件正确性!");
constexpr auto kFileCannotOpen = Message("文件错误，无法打开!");
constexpr auto kMpgFileCannotOpen = Message("MPG 文件错误，无法打开!");
constexpr auto kFileWriteFailed = Message("文件写入失败，原文件未改动!");
constexpr auto kReadBackDiffers = Message("写入后读回的数据与原数据不符，磁盘或 U 盘可能有问题，原文件未改动!");
constexpr auto kReopenedImageDiffers = Message("写入的 BIN 文件重新打开后画面数据或校验码不符，未保存，原文件未改动!");
constexpr auto kFound = Message("已发现!");

// Front ends: the image's size. A dump is the whole chip, 1 MiB or 2 MiB; a
// file of another size would be cut or padded by a save.
// %1: the file's size in bytes.
constexpr auto kImageSizeOdd = Message("BIN 文件大小为 %1 字节，不是 1M 或 2M，已按所选大小打开但不能保存。请重新读出完整的闪存!");
constexpr auto kSaveNeedsOpenImage = Message("请先打开 BIN 文件，再保存!");
// %1: ImageSizeMismatch.
constexpr auto kSaveNeedsWholeImage = Message("%1，保存会截断或补齐数据，未保存。请重新打开完整的 BIN 文件!");

// Front ends: the command line. The value follows.
constexpr auto kBadLanguage = Message("--lang 只能是 zh_CN、zh_TW 或 en: ");

// Front ends: files dropped on the window.
constexpr auto kDropNeedsBinFile = Message("请拖入一个 BIN 文件!");
constexpr auto kDropFolderRefused = Message("不能打开文件夹，请拖入 BIN 文件!");

// Front ends: the picture strip, which shows what the next compose puts in
// each slot, and the picture at full size.
constexpr auto kStripNoImage = Message("打开 BIN 文件后显示");
constexpr auto kStripConvertAfterOpen = Message("打开 BIN 文件后转换");
constexpr auto kStripConvertAtCompose = Message("合成时转换");
// %1: why the picture cannot be decoded.
constexpr auto kStripCannotShow = Message("无法显示：%1");
constexpr auto kStripOriginal = Message("原画面");
// %1: the chosen file's name.
constexpr auto kStripReplaced = Message("已替换：%1");
constexpr auto kStripChosen = Message("已选：%1");
// %1: how the still was made; the file holds the opened picture itself.
constexpr auto kStripSameAsOriginal = Message("%1，与原画面相同");
// %1 of %2 bytes, both with thousands separators.
constexpr auto kStripBytes = Message("%1 / %2 字节");
// %1: the converted picture's PSNR against its source, "38.2 dB".
constexpr auto kStripConverted = Message("已转换 PSNR %1");
// As kStripConverted, for a picture compressed harder so that the block fits.
constexpr auto kStripBlockShare = Message("为画面区压小 PSNR %1");
// %1: how the still was made, then what else was done to it.
constexpr auto kStripSoftened = Message("%1，已柔化");
constexpr auto kStripAlsoBlockShare = Message("%1，为画面区压小");
constexpr auto kStripUsedAsIs = Message("原样使用");
// %1: the source picture's size, "320×240".
constexpr auto kStripEnlarged = Message("原图仅 %1，放大后会模糊");
constexpr auto kStripOriginalUnknown = Message("原画面参数无法读取，原样使用");
// %1: the block's compressed size against its limit, as kStripBytes.
constexpr auto kStripBlockOpened = Message("画面区压缩后 %1（打开的 BIN 文件）");
constexpr auto kStripBlockComposed = Message("合成后画面区 %1");
constexpr auto kStripBlockPlanned = Message("待合成画面区 %1");
constexpr auto kStripBlockOver = Message("合成需要 %1，超出存放区");
// The full-size view's caption. %1: the picture's name, %2: its coded size,
// %3: the size it is shown at, as the television shows its shape.
constexpr auto kViewCaption = Message("%1 %2，显示为 %3");

// Why a write failed, for both front ends; cannotCreate names the file's
// kind ("文件错误，无法打开!", "MPG 文件错误，无法打开!"). Null once written.
const char* WriteFailure(WriteResult result, const char* cannotCreate);

// The last read file's own size against the image size it was read at, as
// every refusal of a file of the wrong size names them: "BIN 文件大小为
// 1000000 字节，与 1M (1048576 字节) 不符". The caller ends the sentence.
std::string ImageSizeMismatch(const EditorState& state);

}  // namespace tavix::messages
