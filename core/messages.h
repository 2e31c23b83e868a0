// Every text the core shows, in the users' language. Kept byte for byte:
// users and their repair guides search for these exact sentences.
#pragma once

#include <string>

namespace tavix {
struct EditorState;
enum class WriteResult;
}

namespace tavix::messages {

constexpr const char kErrorCaption[] = "Error:";
constexpr const char kSuccessCaption[] = "成功:";

// Open.
constexpr const char kPictureDataNotFound[] = "无法找到图片数据!";
constexpr const char kNotThreePictures[] = "没有 3 副画面!";
constexpr const char kBlockSizesDamaged[] = "画面数据大小错误，BIN 文件已损坏!";

// Compose: the picture files.
constexpr const char kBootFileCannotOpen[] = "开机画面文件错误，无法打开!";
constexpr const char kMenuFileCannotOpen[] = "菜单背景文件错误，无法打开!";
constexpr const char kBroadcastFileCannotOpen[] = "广播背景文件错误，无法打开!";
constexpr const char kBootFileTooLarge[] = "MPG 1 原文件太大!";
constexpr const char kMenuFileTooLarge[] = "MPG 2 原文件太大!";
constexpr const char kBroadcastFileTooLarge[] = "MPG 3 原文件太大!";
constexpr const char kBlockTooLarge[] = "MPG all 原文件太大!";
constexpr const char kBootFileNoSequenceHeader[] = "开机画面文件不是以 00 00 01 B3 开头的 MPEG 视频!";
constexpr const char kMenuFileNoSequenceHeader[] = "菜单背景文件不是以 00 00 01 B3 开头的 MPEG 视频!";
constexpr const char kBroadcastFileNoSequenceHeader[] = "广播背景文件不是以 00 00 01 B3 开头的 MPEG 视频!";
constexpr const char kBootFileNoEndCode[] = "开机画面文件没有以结束码 00 00 01 B7 结尾!";
constexpr const char kMenuFileNoEndCode[] = "菜单背景文件没有以结束码 00 00 01 B7 结尾!";
constexpr const char kBroadcastFileNoEndCode[] = "广播背景文件没有以结束码 00 00 01 B7 结尾!";
constexpr const char kBootFileSeveralEndCodes[] = "开机画面文件含有多个结束码 00 00 01 B7!";
constexpr const char kMenuFileSeveralEndCodes[] = "菜单背景文件含有多个结束码 00 00 01 B7!";
constexpr const char kBroadcastFileSeveralEndCodes[] = "广播背景文件含有多个结束码 00 00 01 B7!";
constexpr const char kBootFileSeveralHeaders[] = "开机画面文件含有多个序列头 00 00 01 B3!";
constexpr const char kMenuFileSeveralHeaders[] = "菜单背景文件含有多个序列头 00 00 01 B3!";
constexpr const char kBroadcastFileSeveralHeaders[] = "广播背景文件含有多个序列头 00 00 01 B3!";

// Compose: the image.
constexpr const char kBytesOverLimitSuffix[] = " 字节超出存放区，请缩小 MPG 文件!";
constexpr const char kComposeNeedsOpenImage[] = "请先打开一个能找到 3 副画面的 BIN 文件!";
constexpr const char kCannotComposeSuffix[] = "，无法合成!";
constexpr const char kStreamPastImageEnd[] = "画面数据超出 BIN 文件末尾，无法合成!";
constexpr const char kStreamOverInfoBlock[] = "画面数据会覆盖信息区，无法合成!";
constexpr const char kTailHoldsEndCode[] = "画面区尾部含有结束码 00 00 01 B7，无法合成!";
constexpr const char kImageLengthPastImageEnd[] = "主程序长度超出 BIN 文件，无法更新校验!";
constexpr const char kTrailerNotFound[] = "找不到主程序校验码，无法更新校验!";
constexpr const char kComposedBlockNotFound[] = "合成后无法再找到画面数据，请换用其他 MPG 文件!";
constexpr const char kComposeDone[] = "合并完成，请保存 BIN 文件进行烧录!";

// Front ends: files.
constexpr const char kBinFileCannotOpen[] = "BIN 文件错误，无法打开!";
constexpr const char kPictureAreaNotFound[] = "无法找到开机画面区，请确认 BIN 文件正确性!";
constexpr const char kFileCannotOpen[] = "文件错误，无法打开!";
constexpr const char kMpgFileCannotOpen[] = "MPG 文件错误，无法打开!";
constexpr const char kFileWriteFailed[] = "文件写入失败，原文件未改动!";
constexpr const char kReadBackDiffers[] = "写入后读回的数据与原数据不符，磁盘或 U 盘可能有问题，原文件未改动!";
constexpr const char kReopenedImageDiffers[] = "写入的 BIN 文件重新打开后画面数据或校验码不符，未保存，原文件未改动!";
constexpr const char kFound[] = "已发现!";

// Front ends: the image's size. A dump is the whole chip, 1 MiB or 2 MiB; a
// file of another size would be cut or padded by a save.
constexpr const char kImageSizeOddPrefix[] = "BIN 文件大小为 ";
constexpr const char kImageSizeOddSuffix[] = " 字节，不是 1M 或 2M，已按所选大小打开但不能保存。请重新读出完整的闪存!";
constexpr const char kSaveNeedsOpenImage[] = "请先打开 BIN 文件，再保存!";
// Follows ImageSizeMismatch.
constexpr const char kSaveNeedsWholeImageSuffix[] = "，保存会截断或补齐数据，未保存。请重新打开完整的 BIN 文件!";

// Front ends: files dropped on the window.
constexpr const char kDropNeedsBinFile[] = "请拖入一个 BIN 文件!";
constexpr const char kDropFolderRefused[] = "不能打开文件夹，请拖入 BIN 文件!";

// Front ends: the picture strip, which shows what the next compose puts in
// each slot, and the picture at full size.
constexpr const char kStripNoImage[] = "打开 BIN 文件后显示";
constexpr const char kStripConvertAfterOpen[] = "打开 BIN 文件后转换";
constexpr const char kStripConvertAtCompose[] = "合成时转换";
constexpr const char kStripCannotShowPrefix[] = "无法显示：";
constexpr const char kStripOriginal[] = "原画面";
constexpr const char kStripReplacedPrefix[] = "已替换：";
constexpr const char kStripChosenPrefix[] = "已选：";
constexpr const char kStripSameAsOriginalSuffix[] = "，与原画面相同";
constexpr const char kStripBytesSuffix[] = " 字节";
constexpr const char kStripConvertedPrefix[] = "已转换 PSNR ";
constexpr const char kStripSoftenedSuffix[] = "，已柔化才能放下";
constexpr const char kStripUsedAsIs[] = "原样使用";
constexpr const char kStripEnlargedPrefix[] = "原图仅 ";
constexpr const char kStripEnlargedSuffix[] = "，放大后会模糊";
constexpr const char kStripBlockSharePrefix[] = "为画面区压小 PSNR ";
constexpr const char kStripBlockShareSuffix[] = "，为画面区压小";
constexpr const char kStripOriginalUnknown[] = "原画面参数无法读取，原样使用";
constexpr const char kStripBlockOpenedPrefix[] = "画面区压缩后 ";
constexpr const char kStripBlockOpenedSuffix[] = "（打开的 BIN 文件）";
constexpr const char kStripBlockComposedPrefix[] = "合成后画面区 ";
constexpr const char kStripBlockPlannedPrefix[] = "待合成画面区 ";
constexpr const char kStripBlockOverPrefix[] = "合成需要 ";
constexpr const char kStripBlockOverSuffix[] = "，超出存放区";
constexpr const char kViewShownAs[] = "，显示为 ";

// Why a write failed, for both front ends; cannotCreate names the file's
// kind ("文件错误，无法打开!", "MPG 文件错误，无法打开!"). Null once written.
const char* WriteFailure(WriteResult result, const char* cannotCreate);

// The last read file's own size against the image size it was read at, as
// every refusal of a file of the wrong size names them: "BIN 文件大小为
// 1000000 字节，与 1M (1048576 字节) 不符". The caller ends the sentence.
std::string ImageSizeMismatch(const EditorState& state);

}  // namespace tavix::messages
