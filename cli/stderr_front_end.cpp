/*
 * Core messages become plain error lines through PrintErrorLine. Caption and icon are dropped, and
 * picture display updates do nothing.
 */
#include "cli/stderr_front_end.h"

#include "cli/error_output.h"

namespace tavix::cli {

void StderrFrontEnd::ShowMessage(const std::string& text, const std::string&, MessageIcon) { PrintErrorLine(text); }

void StderrFrontEnd::SetPictureDisplay(PictureKind, const std::string&) {}

}  // namespace tavix::cli
