/*
 * Opens a flash image for the tool's commands. It picks the flash size, applies the profile, reads
 * the file into the editor state and then, in OpenImage, locates the picture block. ReadImageFile
 * stops after the read, which is all a command needs when it does not look at the pictures. Each
 * failure is shown through the front end with the error caption and a warning icon, and the
 * function returns false.
 */
#include "cli/image_opening.h"

#include <filesystem>
#include <system_error>

#include "core/file_io.h"
#include "core/messages.h"
#include "core/picture_block.h"

namespace tavix::cli {
namespace {

void ShowError(FrontEnd& frontEnd, const char* text) {
    frontEnd.ShowMessage(text, messages::kErrorCaption, MessageIcon::Warning);
}

}  // namespace

FlashSize ChooseFlashSize(const std::optional<FlashSize>& requested, const std::string& imagePath) {
    if (requested) return *requested;
    std::error_code error;
    // This overload of file_size does not throw: a missing or unreadable file sets error, and the
    // image then counts as 1 MiB.
    const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(imagePath), error);
    return !error && size == kImageSize2M ? FlashSize::TwoMiB : FlashSize::OneMiB;
}

bool ReadImageFile(EditorState& state, const std::string& imagePath, const std::optional<FlashSize>& requested,
                   FrontEnd& frontEnd) {
    state.sizeChoice = ChooseFlashSize(requested, imagePath);
    ApplyProfile(state);
    state.binPath = imagePath;
    // Only CannotOpen stops the command here; any other read result carries on.
    if (ReadImage(state, imagePath) == ReadResult::CannotOpen) {
        ShowError(frontEnd, messages::kBinFileCannotOpen);
        return false;
    }
    return true;
}

bool OpenImage(EditorState& state, const std::string& imagePath, const std::optional<FlashSize>& requested,
               FrontEnd& frontEnd) {
    if (!ReadImageFile(state, imagePath, requested, frontEnd)) return false;
    if (!LocatePictureBlock(state, frontEnd)) {
        ShowError(frontEnd, messages::kPictureAreaNotFound);
        return false;
    }
    return true;
}

}  // namespace tavix::cli
