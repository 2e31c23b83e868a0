// The command line of tavix-pic, parsed into what a command needs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/user_language.h"
#include "media/slot_geometry.h"

namespace tavix::cli {

enum class CommandName { Help, Info, Extract, Compose, Convert, Verify };

struct CommandLine {
    CommandName command = CommandName::Help;
    std::optional<FlashSize> size;  // --size; without it the image file's size decides
    bool json = false;              // info --json
    bool png = false;               // extract --png: the pictures as PNG files too
    std::string image;              // IMAGE
    std::string directory;          // extract: DIR
    // compose, convert: --boot, --menu, --broadcast (convert takes exactly one)
    std::array<std::optional<std::string>, kPictureCount> pictures;
    std::string output;             // compose, convert: -o OUT
    // compose, convert: --screen and --fit, for every picture named
    media::ScreenShape screen = media::ScreenShape::FourByThree;
    media::PictureFit fit = media::PictureFit::Bars;
    // Any command: --lang, the language to speak instead of the system's, and
    // --verbose, a failure's detail in the words of the library that failed.
    std::optional<Language> language;
    bool verbose = false;
};

struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;  // empty when the arguments are wrong
    std::string problem;                     // why they are wrong, one short line
};

// Options may stand before, between or after the operands; "--" ends the
// options, so that a file name may begin with "-". Messages are in the
// language spoken already: main() reads --lang first.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Printed on standard output for --help, on standard error after a usage problem.
const char* UsageText();

}  // namespace tavix::cli
