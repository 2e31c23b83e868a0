#include "ui/file_choice.h"

#include "platform/file_dialog.h"
#include "res/resource.h"

namespace {

struct FileType {
    const char* defaultExtension;
    const char* filter;
};

constexpr FileType kImageFiles = {"*.bin", "*.bin|*.bin|*.*|*.*|"};
constexpr FileType kPictureFiles = {"*.mpg", "*.mpg|*.mpg|*.*|*.*|"};

// An open takes a name that does not exist: a replaced picture is read only
// by compose, which says what is wrong with it.
std::optional<std::string> ChooseFile(CWnd& owner, bool open, FileKind kind) {
    const FileType& type = kind == FileKind::Image ? kImageFiles : kPictureFiles;
    CFileDialog dialog(open, type.defaultExtension, "", type.filter, &owner);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetPathName();
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(CWnd& owner, FileKind kind) { return ChooseFile(owner, true, kind); }

std::optional<std::string> ChooseFileToSave(CWnd& owner, FileKind kind) { return ChooseFile(owner, false, kind); }
