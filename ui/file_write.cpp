/*
 * Turns each write the user asked for into either success or one warning box. Both entry points
 * pass their core writer's result through Report, so the failure texts and the box are the same
 * for a picture, a block and an image.
 */
#include "ui/file_write.h"

#include "core/file_io.h"
#include "core/image_read_back.h"
#include "core/messages.h"

namespace {

// Shows why a write failed; true when it did not.
bool Report(tavix::FrontEnd& frontEnd, tavix::WriteResult result, const char* cannotCreateMessage) {
    // A null text means the result was no failure, which Report takes as success.
    const char* problem = tavix::messages::WriteFailure(result, cannotCreateMessage);
    if (!problem) return true;
    frontEnd.ShowMessage(problem, tavix::messages::kErrorCaption, tavix::MessageIcon::Warning);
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
