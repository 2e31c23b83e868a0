/*
 * Checks how the tool treats its command line. --help, at top level and after a command, prints
 * the usage on standard output and exits 0. "--" lets an image name that begins with a dash
 * through. Every malformed command line in a table exits 2, prints nothing on standard output,
 * writes one problem line followed by the full usage on standard error, and leaves the work folder
 * as it was.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

class Usage : public ToolTest {};

TEST_F(Usage, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
    // Help given at top level and help given after a command must each list every command.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"info", "--help"}}) {
        const ToolResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        for (const char* command : {"tavix-pic info", "tavix-pic extract", "tavix-pic compose", "tavix-pic convert",
                                    "tavix-pic verify"}) {
            EXPECT_NE(result.out.find(command), std::string::npos) << command;
        }
    }
}

TEST_F(Usage, DoubleDashLetsAnImageNameBeginWithADash) {
    // Without "--", the tool reads "-image.bin" as an option and refuses it with status 2. After
    // "--", it is taken as a name and verify succeeds with its three checksum lines.
    WriteWorkFile("-image.bin", OneMiBFixture().image);  // the tool runs in the work folder
    EXPECT_EQ(Run({"verify", "-image.bin"}).exitStatus, 2);
    const ToolResult result = Run({"verify", "--", "-image.bin"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 3u);
}

struct UsageCase {
    const char* name;
    // The placeholders are replaced in the test body, so the table can name files that exist only
    // in each test's scratch folder.
    std::vector<std::string> arguments;  // "{image}" is a good image, "{out}" a free name
};

// Test listings show the row by its name.
void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }

// Each row breaks exactly one rule: a missing, repeated, misplaced or unknown command, option or
// value, or a size, fit or screen value in the wrong form.
const UsageCase kUsageCases[] = {
    {"NoArguments", {}},
    {"UnknownCommand", {"show", "{image}"}},
    {"InfoWithoutImage", {"info"}},
    {"ExtractWithoutFolder", {"extract", "{image}"}},
    {"ComposeWithoutOutput", {"compose", "{image}"}},
    {"OutputOptionWithoutValue", {"compose", "{image}", "-o"}},
    {"SizeThreeM", {"info", "--size", "3M", "{image}"}},
    {"SizeInLowerCase", {"verify", "--size", "2m", "{image}"}},
    {"SizeWithoutValue", {"info", "{image}", "--size"}},
    {"SizeTwice", {"info", "--size", "1M", "--size", "1M", "{image}"}},
    {"UnknownOption", {"info", "--quiet", "{image}"}},
    {"JsonForVerify", {"verify", "--json", "{image}"}},
    {"PictureOptionForInfo", {"info", "--boot", "{image}", "{image}"}},
    {"SecondImage", {"info", "{image}", "{image}"}},
    {"BootTwice", {"compose", "{image}", "--boot", "{image}", "--boot", "{image}", "-o", "{out}"}},
    {"ConvertWithoutPicture", {"convert", "{image}", "-o", "{out}"}},
    {"ConvertWithTwoPictures", {"convert", "{image}", "--boot", "{image}", "--menu", "{image}", "-o", "{out}"}},
    {"ConvertWithoutOutput", {"convert", "{image}", "--boot", "{image}"}},
    {"PngForInfo", {"info", "--png", "{image}"}},
    {"FitUnknown", {"compose", "{image}", "--fit", "crop", "-o", "{out}"}},
    {"FitInCapitals", {"convert", "{image}", "--boot", "{image}", "--fit", "FILL", "-o", "{out}"}},
    {"FitWithoutValue", {"convert", "{image}", "--boot", "{image}", "-o", "{out}", "--fit"}},
    {"FitTwice", {"compose", "{image}", "--fit", "fill", "--fit", "fill", "-o", "{out}"}},
    {"FitForExtract", {"extract", "--fit", "fill", "{image}", "{out}"}},
    {"ScreenUnknown", {"compose", "{image}", "--screen", "5:4", "-o", "{out}"}},
    {"ScreenAsARatio", {"convert", "{image}", "--boot", "{image}", "--screen", "1.78", "-o", "{out}"}},
    {"ScreenForInfo", {"info", "--screen", "16:9", "{image}"}},
};

class UsageError : public ToolTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageError, ExitsTwoWithTheProblemAndTheUsageOnStandardError) {
    // The image is written before the snapshot, so any file the tool creates or changes
    // afterwards, out.bin included, makes the final comparison fail.
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const FolderSnapshot before = Snapshot(scratch_.Work());
    std::vector<std::string> arguments;
    for (std::string argument : GetParam().arguments) {
        if (argument == "{image}") argument = image;
        if (argument == "{out}") argument = WorkPath("out.bin");
        arguments.push_back(argument);
    }
    // The expected usage text comes from the tool's own --help, so the test follows the tool's
    // wording and does not keep a copy of it.
    const std::string usage = Run({"--help"}).out;

    const ToolResult result = Run(arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    // Strictly greater means the problem text cannot be empty. As an ASSERT, it also stops the
    // test before the subtraction below could wrap around when the error text is shorter than the
    // usage.
    ASSERT_GT(result.err.size(), usage.size()) << result.err;
    EXPECT_TRUE(result.err.ends_with(usage)) << result.err;
    const std::string problem = result.err.substr(0, result.err.size() - usage.size());
    // Lines ignores a final "\n", so "bad option\n" counts as one line, while a problem spread
    // over two lines fails.
    EXPECT_EQ(Lines(problem).size(), 1u) << "one line saying what is wrong: " << problem;
    EXPECT_TRUE(Snapshot(scratch_.Work()) == before);
}

// RowName gives each instance the row's name, so a failure names the case, for example SizeTwice.
INSTANTIATE_TEST_SUITE_P(Cases, UsageError, ::testing::ValuesIn(kUsageCases),
                         RowName<UsageCase>);

}  // namespace
}  // namespace tavix::clitest
