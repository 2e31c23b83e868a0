/*
 * Fixed names used in output, options and file names for profiles, pictures and checksums. Each
 * function maps an enum value through a switch and returns an empty string for a value outside its
 * cases.
 */
#include "cli/report_names.h"

namespace tavix::cli {

// Any image size other than kImageSize2M is named 1M.
const char* ProfileName(const FlashProfile& profile) { return profile.imageSize == kImageSize2M ? "2M" : "1M"; }

const char* PictureName(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return "boot";
        case PictureKind::MenuBackground: return "menu";
        case PictureKind::BroadcastBackground: return "broadcast";
    }
    return "";
}

const char* PictureCaption(PictureKind kind) {
    switch (kind) {
        case PictureKind::BootPicture: return "开机画面";
        case PictureKind::MenuBackground: return "菜单背景";
        case PictureKind::BroadcastBackground: return "广播背景";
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

const char* ChecksumName(ChecksumKind kind) {
    switch (kind) {
        case ChecksumKind::ImageTrailer: return "trailer";
        case ChecksumKind::InfoImage: return "image";
        case ChecksumKind::InfoBlock: return "info";
    }
    return "";
}

}  // namespace tavix::cli
