#include "ui/file_write.h"

#include "core/file_io.h"
#include "core/image_read_back.h"
#include "core/messages.h"

namespace {

// Shows why a write failed; true when it did not.
bool Report(tavix::FrontEnd& frontEnd, tavix::WriteResult result, const char* cannotCreateMessage) {
    const char* message = nullptr;
    switch (result) {
        case tavix::WriteResult::Written:
            return true;
        case tavix::WriteResult::CannotCreate:
            message = cannotCreateMessage;
            break;
        case tavix::WriteResult::WriteFailed:
            message = tavix::messages::kFileWriteFailed;
            break;
        case tavix::WriteResult::ReadBackDiffers:
            message = tavix::messages::kReadBackDiffers;
            break;
        case tavix::WriteResult::CheckFailed:
            message = tavix::messages::kReopenedImageDiffers;
            break;
    }
    frontEnd.ShowMessage(message, tavix::messages::kErrorCaption, tavix::MessageIcon::Warning);
    return false;
}

}  // namespace

bool WriteChosenFile(tavix::FrontEnd& frontEnd, const std::string& path, const uint8_t* bytes, size_t size,
                     const char* cannotCreateMessage) {
    return Report(frontEnd, tavix::WriteFileAtomically(path, bytes, size), cannotCreateMessage);
}

bool WriteImageFile(tavix::FrontEnd& frontEnd, const std::string& path, const tavix::EditorState& state) {
    return Report(frontEnd, tavix::WriteImageFileChecked(path, state), tavix::messages::kFileCannotOpen);
}
