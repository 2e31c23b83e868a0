#include "cli/commands.h"
#include "cli/image_opening.h"
#include "cli/standard_output.h"
#include "cli/text_report.h"
#include "cli/tool_messages.h"
#include "core/checksums.h"
#include "core/messages.h"

namespace tavix::cli {

// Only the checksums count here: an image whose picture block is damaged can
// still be checked.
ExitStatus RunVerify(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!ReadImageFile(state, line.image, line.size, frontEnd)) return ExitStatus::Failed;
    bool allMatch = true;
    for (const ChecksumStatus& status : InspectChecksums(state)) {
        PrintToStandardOutput(FormatChecksumLine(status) + "\n");
        allMatch = allMatch && status.Matches();
    }
    // A file cut short or running on past the chip's size is no image to
    // burn, whatever its checksums say.
    if (state.imageBytesRead != state.profile.imageSize || state.imageFileLonger) {
        frontEnd.ShowMessage(tool_messages::kImageSizeMismatch, messages::kErrorCaption, MessageIcon::Warning);
        return ExitStatus::Failed;
    }
    return allMatch ? ExitStatus::Done : ExitStatus::Failed;
}

}  // namespace tavix::cli
