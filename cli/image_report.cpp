/*
 * Turns the open image's state into the names and the report the info command prints. Each name
 * function maps an enum value to the word or file name the tool prints or writes, and gives an
 * empty string for a value no case matches. DescribeOpenImage collects the profile, sizes and
 * checksums, and for each picture slot its range, size, header dimensions and sequence parameters.
 */
#include "cli/image_report.h"

#include "core/messages.h"

namespace tavix::cli {
namespace {

// Start code, sizes, aspect and rate, bit rate, VBV size and flags: 12 bytes
// at the least, then the sequence end code.
constexpr uint32_t kShortestPicture = 12 + 4;

}  // namespace

// Any image size other than the 2 MiB one is reported as 1M.
const char* ProfileName(const FlashProfile& profile) { return profile.imageSize == kImageSize2M ? "2M" : "1M"; }

const char* PictureName(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return "boot";
        case PictureKind::MenuBackground: return "menu";
        case PictureKind::BroadcastBackground: return "broadcast";
    }
    return "";
}

const char* PictureFileName(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return "boot.mpg";
        case PictureKind::MenuBackground: return "menu.mpg";
        case PictureKind::BroadcastBackground: return "broadcast.mpg";
    }
    return "";
}

const char* PngFileName(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return "boot.png";
        case PictureKind::MenuBackground: return "menu.png";
        case PictureKind::BroadcastBackground: return "broadcast.png";
    }
    return "";
}

const char* ChecksumName(ChecksumKind kind) {
    switch (kind) {
        case ChecksumKind::ImageTrailer: return "trailer";
        case ChecksumKind::InfoImage: return "image";
        case ChecksumKind::InfoBlock: return "info";
    }
    return "";
}

// The width and the height are two 12-bit fields after the 4-byte start code. The width is byte 4
// followed by the high nibble of byte 5, and the height is the low nibble of byte 5 followed by
// byte 6. For example, bytes 0x2D 0x02 0x40 give a width of 0x2D0, which is 720, and a height of
// 0x240, which is 576.
std::optional<PictureDimensions> ReadPictureDimensions(const uint8_t* picture, uint32_t size) {
    // Data shorter than a header plus its end code yields no dimensions, so nothing is read past
    // the end of the data.
    if (size < kShortestPicture) return std::nullopt;
    const uint8_t* sizes = picture + 4;
    return PictureDimensions{uint32_t{sizes[0]} << 4 | uint32_t{sizes[1]} >> 4,
                             (uint32_t{sizes[1]} & 0x0F) << 8 | sizes[2]};
}

ImageReport DescribeOpenImage(const EditorState& state) {
    ImageReport report{state.profile, state.imageFileSize, {}, state.H, state.D, state.K, {}, state.tailLength,
                       InspectChecksums(state)};
    // The mismatch text is set only when the file's size does not match the image; otherwise it
    // stays empty.
    if (!ImageIsOneWholeFile(state)) report.sizeMismatch = messages::ImageSizeMismatch(state);
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        const uint32_t size = PictureSize(state, kind);
        const uint8_t* picture = state.pictures[k].get();
        report.pictures[k] = PictureReport{kind, state.ranges[k], size, ReadPictureDimensions(picture, size),
                                           media::ReadSequenceParameters(picture, size)};
    }
    return report;
}

}  // namespace tavix::cli
