// The messages media/ gives the user, in the user's language. Each names the
// picture it is about and says what would work instead. What went wrong
// inside FFmpeg or an encode is not in them: that is the outcome's detail,
// in the library's own words, for those who ask for it.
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
std::string DamagedFile(const char* pictureName);
// The image's own picture has a format no encode can reproduce.
std::string OriginalWithoutSize(const char* pictureName);
std::string OriginalChroma(const char* pictureName, const char* chromaFormat);
std::string OriginalNotMpeg1(const char* pictureName);
std::string OriginalSlotTooSmall(const char* pictureName);
std::string EncodingFailed(const char* pictureName);
std::string CannotFit(const char* pictureName, size_t byteLimit);
// The pictures converted together could not shrink enough to leave the
// coded block under its limit: name the file kept as it is to make smaller,
// or, with none, ask for simpler pictures.
std::string BlockFullBesideKeptFile(uint32_t excess, const char* pictureName, const std::string& path);
std::string BlockFullOfConvertedPictures(uint32_t excess);

// DecodeStill's messages: about a still, not a file the user picked.
std::string NotAStill();
std::string StillTooLarge(int width, int height);
std::string DamagedStill();

std::string PngFailed();

// FFmpeg's part could not be loaded; the loader's reasons are the detail.
std::string MediaModuleMissing();

}  // namespace tavix::media::messages
