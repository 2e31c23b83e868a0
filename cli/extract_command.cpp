/*
 * Writes the open image's three pictures and its picture block as separate files into a folder
 * that must already exist. The image is read and its picture block located first, and only then is
 * the folder checked. The pictures are written in slot order and the block last.
 */
#include <string>

#include "cli/commands.h"
#include "cli/image_opening.h"
#include "cli/output_files.h"
#include "cli/report_names.h"
#include "cli/tool_messages.h"
#include "core/file_io.h"
#include "core/messages.h"

namespace tavix::cli {
namespace {

std::string PathInFolder(const std::string& folder, const char* name) {
    return Utf8FromPath(PathFromUtf8(folder) / name);
}

}  // namespace

ExitStatus RunExtract(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line.image, line.size, frontEnd)) return ExitStatus::Failed;
    if (!IsExistingFolder(line.directory)) {
        frontEnd.ShowMessage(tool_messages::kFolderMissing + line.directory, messages::kErrorCaption,
                             MessageIcon::Warning);
        return ExitStatus::Failed;
    }
    for (PictureKind kind : kAllPictures) {
        const std::string path = PathInFolder(line.directory, PictureFileName(kind));
        // A failing write ends the command at once, so the pictures written before it stay on disk
        // and the block is not written.
        if (!WriteOutputFile(path, state.pictures[Index(kind)].get(), PictureSize(state, kind), frontEnd)) {
            return ExitStatus::Failed;
        }
    }
    const std::string blockPath = PathInFolder(line.directory, kBlockFileName);
    if (!WriteOutputFile(blockPath, state.block.get(), state.D, frontEnd)) return ExitStatus::Failed;
    return ExitStatus::Done;
}

}  // namespace tavix::cli
