/*
 * Entry point of tavix-pic. It turns the arguments into UTF-8 strings without the program name,
 * picks the output language, parses the command line and dispatches to the command's function. A
 * parse failure prints the problem and the usage text to standard error and exits with BadUsage.
 * After a command runs, a failed standard output turns its result into Failed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/tool_messages.h"
#include "core/crc32_mpeg2.h"
#include "core/editor_state.h"
#include "core/file_io.h"
#include "platform/program_language.h"

namespace tavix::cli {
namespace {

ExitStatus Run(const CommandLine& line) {
    // The CRC table is built before any command can compute a checksum.
    BuildCrcTable();
    StderrFrontEnd frontEnd;
    // Every command works on the one EditorState that TheEditorState returns.
    EditorState& state = TheEditorState();
    switch (line.command) {
        case CommandName::Help:
            // Asked-for help goes to standard output; the usage printed after a wrong command line
            // goes to standard error.
            PrintToStandardOutput(UsageText());
            return ExitStatus::Done;
        case CommandName::Info:
            return RunInfo(line, state, frontEnd);
        case CommandName::Extract:
            return RunExtract(line, state, frontEnd);
        case CommandName::Compose:
            return RunCompose(line, state, frontEnd);
        case CommandName::Convert:
            return RunConvert(line, state, frontEnd);
        case CommandName::Verify:
            return RunVerify(line, state, frontEnd);
    }
    // Reached only for a command value that no case handles.
    return ExitStatus::Failed;
}

int Main(const std::vector<std::string>& arguments) {
    LetFileSizeLimitFailWrites();
    // First, so that even a wrong command line is answered in the user's
    // language; a wrong --lang is answered in the system's.
    const std::optional<std::string> option = platform::LanguageOption(arguments);
    // An option LanguageOfOption does not recognise gives nullopt, so the system language is used.
    const std::optional<Language> chosen = option ? LanguageOfOption(*option) : std::nullopt;
    platform::SpeakLanguage(chosen.value_or(platform::SystemLanguage()));
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.commandLine) {
        PrintErrorLine(parsed.problem);
        PrintToStandardError(UsageText());
        return static_cast<int>(ExitStatus::BadUsage);
    }
    ShowDetails(parsed.commandLine->verbose);
    ExitStatus status = Run(*parsed.commandLine);
    // Checked after every command, help included. Output lost to a full disk or a closed pipe then
    // exits with Failed even when the command itself succeeded.
    if (!StandardOutputSucceeded()) {
        PrintErrorLine(tool_messages::kStandardOutputFailed.Text());
        status = ExitStatus::Failed;
    }
    return static_cast<int>(status);
}

}  // namespace
}  // namespace tavix::cli

#if defined(_WIN32)
// Windows gives the arguments whole only as UTF-16; the tool takes them as UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // std::filesystem::path converts the UTF-16 argument, and u8string gives its UTF-8 bytes.
        const std::u8string text = std::filesystem::path(argv[i]).u8string();
        arguments.emplace_back(text.begin(), text.end());
    }
    return tavix::cli::Main(arguments);
}
#else
// argv + 1 skips the program name, just as the Windows loop starts at 1.
int main(int argc, char** argv) { return tavix::cli::Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
