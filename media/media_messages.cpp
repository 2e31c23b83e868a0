/*
 * Builds each message media/ shows the user from a translatable template, filling in the picture's
 * name and the figures of the failure with FillIn. The messages about a file the user picked that
 * could not be used at all are passed through WithWhatWorks, which appends the list of formats
 * that would work. The remaining messages give their own advice, or, for stills, take no file at
 * all.
 */
#include "media/media_messages.h"

#include "core/translation.h"

namespace tavix::media::messages {
namespace {

// Appended after the sentences about the user's file, so each of them ends by naming the formats
// to pick instead.
constexpr auto kWhatWorks =
    Message("请选择 PNG、JPEG、BMP、GIF、TIFF 或 WebP 图片，或 MPEG-1/2 视频文件（.mpg、.m2v、.vob、.ts）。");

// Whole mebibytes, rounded down by the shift: 52428800 bytes gives "50 MB", and 52428799 gives "49
// MB".
std::string Megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// A sentence about the picture's file, then what would work instead.
std::string WithWhatWorks(const std::string& sentence) {
    // Two sentences in a row: Chinese puts no space between them.
    return FillIn(Message("%1%2"), {sentence, kWhatWorks.Text()});
}

}  // namespace

std::string EmptyFile(const char* pictureName) {
    return WithWhatWorks(FillIn(Message("%1文件是空的，里面没有画面。"), {pictureName}));
}

// Gives its own advice to shrink or resave the picture, so the format list is not appended.
std::string FileTooLarge(const char* pictureName, size_t size, const InputLimits& limits) {
    return FillIn(Message("%1文件太大（%2 字节），最多只能用 %3 的文件。请先把图片缩小或另存为 PNG/JPEG。"),
                  {pictureName, std::to_string(size), Megabytes(limits.maxFileBytes)});
}

std::string UnsupportedFile(const char* pictureName) {
    return WithWhatWorks(FillIn(Message("%1文件不是能识别的图片或 MPEG 视频。"), {pictureName}));
}

std::string NoPictureInFile(const char* pictureName) {
    return WithWhatWorks(FillIn(Message("%1文件里找不到画面。"), {pictureName}));
}

std::string UnsupportedVideo(const char* pictureName, const char* codecName) {
    return FillIn(Message("%1文件里的视频是 %2 编码，不能直接使用。请先截取一帧存为 PNG 或 JPEG 图片再替换。"),
                  {pictureName, codecName});
}

// The limit is shown as a square of maxDimension and as whole millions of pixels: with
// maxDimension 8000 and maxPixels 40'000'000 it reads 8000×8000 and 40. The integer division drops
// any remainder, so 12'500'000 shows as 12.
std::string TooManyPixels(const char* pictureName, int64_t width, int64_t height, const InputLimits& limits) {
    const std::string largest = std::to_string(limits.maxDimension);
    return FillIn(Message("%1文件的图片太大（%2），最多 %3、共 %4 百万像素。请先把图片缩小，例如缩到 1920×1080。"),
                  {pictureName, std::to_string(width) + "×" + std::to_string(height), largest + "×" + largest,
                   std::to_string(limits.maxPixels / 1'000'000)});
}

std::string DamagedFile(const char* pictureName) {
    return FillIn(Message("%1文件已损坏或不完整，读不出画面。请重新导出或换一个文件。"), {pictureName});
}

// These four messages are about the picture already in the image, not about the user's file, so
// they offer no other format to pick.
std::string OriginalWithoutSize(const char* pictureName) {
    return FillIn(Message("镜像里原来的%1没有有效的画面尺寸，无法生成同样格式的新画面。"), {pictureName});
}

std::string OriginalChroma(const char* pictureName, const char* chromaFormat) {
    return FillIn(Message("镜像里原来的%1是 %2 色度格式，无法生成同样格式的新画面。"), {pictureName, chromaFormat});
}

std::string OriginalNotMpeg1(const char* pictureName) {
    return FillIn(Message("镜像里原来的%1不是有效的 MPEG-1 画面，无法生成同样格式的新画面。"), {pictureName});
}

std::string OriginalSlotTooSmall(const char* pictureName) {
    return FillIn(Message("镜像里原来的%1的位置太小，无法生成同样格式的新画面。"), {pictureName});
}

std::string EncodingFailed(const char* pictureName) {
    return FillIn(Message("%1编码失败。请换一张图片再试。"), {pictureName});
}

std::string CannotFit(const char* pictureName, size_t byteLimit) {
    return FillIn(Message("%1即使用最低画质也无法压缩到 %2 字节以内。请换一张细节较少的图片。"),
                  {pictureName, std::to_string(byteLimit)});
}

// %1 appears twice in the template, so the excess byte count is filled into both places; the kept
// file is named by its picture and its path.
std::string BlockFullBesideKeptFile(uint32_t excess, const char* pictureName, const std::string& path) {
    return FillIn(Message("三幅画面合起来超出存放区 %1 字节，转换的图片已无法再缩小。%2的文件 %3 按原样使用："
                          "请把它缩小 %1 字节以上，或改选一张图片由本程序转换。"),
                  {std::to_string(excess), pictureName, path});
}

// With no file kept as it is, the only advice left is to pick simpler pictures.
std::string BlockFullOfConvertedPictures(uint32_t excess) {
    return FillIn(Message("三幅画面合起来超出存放区 %1 字节，即使用最低画质也放不下。请换几张细节较少的图片。"),
                  {std::to_string(excess)});
}

// The still messages name no picture and fill in nothing except the size, so these are returned as
// the bare translated template.
std::string NotAStill() {
    return Message("画面不是 MPEG-1/2 视频基本流：应以序列头 00 00 01 B3 开头，并且序列头完整。");
}

std::string StillTooLarge(int width, int height) {
    return FillIn(Message("画面尺寸 %1 太大，无法显示。"), {std::to_string(width) + "×" + std::to_string(height)});
}

std::string DamagedStill() { return Message("画面数据已损坏，无法解码。"); }

std::string PngFailed() { return Message("PNG 文件生成失败。"); }

std::string MediaModuleMissing() { return Message("无法加载图片转换模块，请重新安装 Tavix 图片编辑器。"); }

}  // namespace tavix::media::messages
