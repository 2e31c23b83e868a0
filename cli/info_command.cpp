/*
 * Answers the info command: opens the image named on the command line, builds its report once, and
 * prints it either as JSON or as text, depending on the --json flag.
 */
#include "cli/commands.h"
#include "cli/image_opening.h"
#include "cli/image_report.h"
#include "cli/json_report.h"
#include "cli/standard_output.h"
#include "cli/text_report.h"

namespace tavix::cli {

ExitStatus RunInfo(const CommandLine& line, EditorState& state, FrontEnd& frontEnd) {
    if (!OpenImage(state, line.image, line.size, frontEnd)) return ExitStatus::Failed;
    const ImageReport report = DescribeOpenImage(state);
    PrintToStandardOutput(line.json ? FormatInfoJson(report) : FormatInfoText(report));
    return ExitStatus::Done;
}

}  // namespace tavix::cli
