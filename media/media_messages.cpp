#include "media/media_messages.h"

namespace tavix::media::messages {
namespace {

constexpr const char kWhatWorks[] =
    "请选择 PNG、JPEG、BMP、GIF、TIFF 或 WebP 图片，或 MPEG-1/2 视频文件（.mpg、.m2v、.vob、.ts）。";

std::string Megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

std::string EmptyFile(const char* pictureName) {
    return std::string(pictureName) + "文件是空的，里面没有画面。" + kWhatWorks;
}

std::string FileTooLarge(const char* pictureName, size_t size, const InputLimits& limits) {
    return std::string(pictureName) + "文件太大（" + std::to_string(size) + " 字节），最多只能用 " +
           Megabytes(limits.maxFileBytes) + " 的文件。请先把图片缩小或另存为 PNG/JPEG。";
}

std::string UnsupportedFile(const char* pictureName) {
    return std::string(pictureName) + "文件不是能识别的图片或 MPEG 视频。" + kWhatWorks;
}

std::string NoPictureInFile(const char* pictureName) {
    return std::string(pictureName) + "文件里找不到画面。" + kWhatWorks;
}

std::string UnsupportedVideo(const char* pictureName, const char* codecName) {
    return std::string(pictureName) + "文件里的视频是 " + codecName +
           " 编码，不能直接使用。请先截取一帧存为 PNG 或 JPEG 图片再替换。";
}

std::string TooManyPixels(const char* pictureName, int64_t width, int64_t height, const InputLimits& limits) {
    return std::string(pictureName) + "文件的图片太大（" + std::to_string(width) + "×" + std::to_string(height) +
           "），最多 " + std::to_string(limits.maxDimension) + "×" + std::to_string(limits.maxDimension) + "、共 " +
           std::to_string(limits.maxPixels / 1'000'000) + " 百万像素。请先把图片缩小，例如缩到 1920×1080。";
}

std::string DamagedFile(const char* pictureName, const std::string& detail) {
    return std::string(pictureName) + "文件已损坏或不完整，读不出画面（" + detail +
           "）。请重新导出或换一个文件。";
}

std::string UnusableOriginal(const char* pictureName, const std::string& why) {
    return "镜像里原来的" + std::string(pictureName) + why + "，无法生成同样格式的新画面。";
}

std::string EncodingFailed(const char* pictureName, const std::string& detail) {
    return std::string(pictureName) + "编码失败（" + detail + "）。请换一张图片再试。";
}

std::string CannotFit(const char* pictureName, size_t byteLimit) {
    return std::string(pictureName) + "即使用最低画质也无法压缩到 " + std::to_string(byteLimit) +
           " 字节以内。请换一张细节较少的图片。";
}

std::string BlockFullBesideKeptFile(uint32_t excess, const char* pictureName, const std::string& path) {
    return "三幅画面合起来超出存放区 " + std::to_string(excess) + " 字节，转换的图片已无法再缩小。" +
           std::string(pictureName) + "的文件 " + path + " 按原样使用：请把它缩小 " + std::to_string(excess) +
           " 字节以上，或改选一张图片由本程序转换。";
}

std::string BlockFullOfConvertedPictures(uint32_t excess) {
    return "三幅画面合起来超出存放区 " + std::to_string(excess) +
           " 字节，即使用最低画质也放不下。请换几张细节较少的图片。";
}

std::string NotAStill() {
    return "画面不是 MPEG-1/2 视频基本流：应以序列头 00 00 01 B3 开头，并且序列头完整。";
}

std::string StillTooLarge(int width, int height) {
    return "画面尺寸 " + std::to_string(width) + "×" + std::to_string(height) + " 太大，无法显示。";
}

std::string DamagedStill(const std::string& detail) { return "画面数据已损坏，无法解码（" + detail + "）。"; }

}  // namespace tavix::media::messages
