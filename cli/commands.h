// The four commands. Each prints its results on standard output and its
// problems, through the front end, on standard error.
#pragma once

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "core/editor_state.h"

namespace tavix::cli {

ExitStatus RunInfo(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunExtract(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunCompose(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunVerify(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);

}  // namespace tavix::cli
