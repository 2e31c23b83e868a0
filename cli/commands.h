// The commands. Each prints its results on standard output and its
// problems, through the front end, on standard error.
#pragma once

#include "cli/command_line.h"
#include "core/editor_state.h"

namespace tavix::cli {

// What a script sees: 0 the command did its work, 1 it failed (the reason is on
// standard error), 2 the command line was wrong (the usage is on standard error).
enum class ExitStatus { Done = 0, Failed = 1, BadUsage = 2 };

ExitStatus RunInfo(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunExtract(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunCompose(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunConvert(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);
ExitStatus RunVerify(const CommandLine& line, EditorState& state, FrontEnd& frontEnd);

}  // namespace tavix::cli
