#include <string>

#include "cli/commands.h"
#include "cli/image_opening.h"
#include "cli/output_files.h"
#include "cli/report_names.h"
#include "cli/temporary_folder.h"
#include "cli/tool_messages.h"
#include "core/messages.h"
#include "core/picture_block.h"

namespace tavix::cli {
namespace {

void ShowError(FrontEnd& frontEnd, const std::string& text) {
    frontEnd.ShowMessage(text, messages::kErrorCaption, MessageIcon::Warning);
}

// The core composes from files only: a picture the user did not name is the
// open image's own, written to a file of this run's temporary folder.
bool ChoosePictureFiles(const CommandLine& line, EditorState& state, TemporaryFolder& folder, FrontEnd& frontEnd) {
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        if (line.pictures[k]) {
            state.picturePaths[k] = *line.pictures[k];
        } else {
            if (!folder.Create()) {
                ShowError(frontEnd, tool_messages::kTemporaryFolderFailed);
                return false;
            }
            const std::string path = Utf8FromPath(folder.Path() / PictureFileName(kind));
            if (!WriteOutputFile(path, state.pictures[k].get(), PictureSize(state, kind), frontEnd)) return false;
            state.picturePaths[k] = path;
        }
        state.pictureChosen[k] = true;
    }
    return true;
}

}  // namespace

ExitStatus RunCompose(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line.image, line.size, frontEnd)) return ExitStatus::Failed;
    if (!CanBeCreated(line.output)) {
        ShowError(frontEnd, std::string(messages::kFileCannotOpen) + " " + line.output);
        return ExitStatus::Failed;
    }
    TemporaryFolder folder;
    if (!ChoosePictureFiles(line, state, folder, frontEnd)) return ExitStatus::Failed;
    if (!Compose(state, frontEnd)) return ExitStatus::Failed;
    // The whole image was read before, so the output may be the input file itself.
    if (!WriteOutputFile(line.output, state.image.get(), state.profile.imageSize, frontEnd)) {
        return ExitStatus::Failed;
    }
    return ExitStatus::Done;
}

}  // namespace tavix::cli
