#include "ui/file_choice.h"

#include "core/translation.h"
#include "platform/file_dialog.h"
#include "res/resource.h"

namespace {

struct FileType {
    const char* defaultExtension;
    std::string filter;
};

constexpr const char kVideoPatterns[] = "*.mpg;*.mpeg;*.m2v;*.m1v;*.mpv;*.vob;*.ts";
constexpr const char kPicturePatterns[] = "*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.webp";

FileType TypeOf(bool open, FileKind kind) {
    if (kind == FileKind::Image) return {"*.bin", "*.bin|*.bin|*.*|*.*|"};
    // Pictures are saved as the box's MPEG stills...
    if (!open) return {"*.mpg", "*.mpg|*.mpg|*.*|*.*|"};
    // ... and replaced by anything media/ reads, which makes it into one.
    return {"*.mpg", std::string(tavix::Message("所有支持的画面")) + "|" + kVideoPatterns + ";" + kPicturePatterns + "|" +
                         tavix::Message("MPEG 视频") + "|" + kVideoPatterns + "|" + tavix::Message("图片") + "|" +
                         kPicturePatterns + "|*.*|*.*|"};
}

// A save asks before it replaces a file: saving over the opened dump would
// lose the only copy of that box's firmware. An open takes a name that does
// not exist: the command that reads the file says what is wrong with it.
std::optional<std::string> ChooseFile(CWnd& owner, bool open, FileKind kind) {
    const FileType type = TypeOf(open, kind);
    const DWORD flags = open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CFileDialog dialog(open, type.defaultExtension, "", flags, type.filter.c_str(), &owner);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetPathName();
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(CWnd& owner, FileKind kind) { return ChooseFile(owner, true, kind); }

std::optional<std::string> ChooseFileToSave(CWnd& owner, FileKind kind) { return ChooseFile(owner, false, kind); }
