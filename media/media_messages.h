// The messages media/ gives the user, in Simplified Chinese. Each names the
// picture it is about and says what would work instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "media/input_limits.h"

namespace tavix::media::messages {

std::string EmptyFile(const char* pictureName);
std::string FileTooLarge(const char* pictureName, size_t size, const InputLimits& limits);
std::string UnsupportedFile(const char* pictureName);
std::string NoPictureInFile(const char* pictureName);
std::string UnsupportedVideo(const char* pictureName, const char* codecName);
std::string TooManyPixels(const char* pictureName, int64_t width, int64_t height, const InputLimits& limits);
std::string DamagedFile(const char* pictureName, const std::string& detail);
std::string UnusableOriginal(const char* pictureName, const std::string& why);
std::string EncodingFailed(const char* pictureName, const std::string& detail);
std::string CannotFit(const char* pictureName, size_t byteLimit);
// The pictures converted together could not shrink enough to leave the
// coded block under its limit: name the file kept as it is to make smaller,
// or, with none, ask for simpler pictures.
std::string BlockFullBesideKeptFile(uint32_t excess, const char* pictureName, const std::string& path);
std::string BlockFullOfConvertedPictures(uint32_t excess);

// DecodeStill's messages: about a still, not a file the user picked.
std::string NotAStill();
std::string StillTooLarge(int width, int height);
std::string DamagedStill(const std::string& detail);

// FFmpeg's part could not be loaded; the reasons follow.
constexpr const char kMediaModuleMissing[] = "无法加载图片转换模块，请重新安装 Tavix 图片编辑器: ";

}  // namespace tavix::media::messages
