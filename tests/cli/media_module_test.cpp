// tavix-pic loads FFmpeg's part of media/ only when a picture must be decoded
// or converted: without the module everything else works exactly as with it,
// and what needs it fails with a message instead of a crash or a half result.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "media/media_messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

namespace fs = std::filesystem;

// One command line per row, run in the work folder; needsMedia says whether the copy without the
// module must refuse the command rather than match the full tool's run.
struct ModuleCase {
    const char* name;
    std::vector<std::string> arguments;  // in the work folder: image.bin, replacement.mpg, picture.png, out/
    bool needsMedia;
};

// GoogleTest prints a parameter through PrintTo, so a failing row shows only its name, not the
// bytes of its argument vector.
void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.name; }

// Every row runs twice, once with the built tool and once with the copy in lonelyTool_, made by
// CopyTool with MediaModule::Left.
class ToolWithoutItsMediaModule : public ToolTest, public ::testing::WithParamInterface<ModuleCase> {
protected:
    // Writes the three inputs that the rows name and creates an empty out/ for their -o and
    // extract targets.
    void SetUp() override {
#ifndef TAVIX_MEDIA_MODULE_PATH
        GTEST_SKIP() << "this build links the media code into the tool";
#endif
        WriteWorkFile("image.bin", OneMiBFixture().image);
        WriteWorkFile("replacement.mpg", testing::ReadFile(testing::FixturePath("replacement.mpg")));
        WriteWorkFile("picture.png", testing::ReadFile(testing::FixturePath("media/alpha_disc.png")));
        fs::create_directory(scratch_.Work() / "out");
        // bin/ sits beside work/ under the scratch root, so the ScratchFolder destructor removes
        // the copy along with everything else.
        const fs::path bin = scratch_.Work().parent_path() / "bin";
        fs::create_directory(bin);
        lonelyTool_ = CopyTool(bin, MediaModule::Left).string();
    }

    // What the run left in out/, which is then emptied for the next run.
    FolderSnapshot TakeOutputs() const {
        const fs::path out = scratch_.Work() / "out";
        FolderSnapshot outputs = Snapshot(out);
        // Only out/'s contents are removed, so the second run finds out/ present and empty, just
        // as the first did.
        for (const fs::directory_entry& entry : fs::directory_iterator(out)) fs::remove_all(entry.path());
        return outputs;
    }

    std::string lonelyTool_;
};

TEST_P(ToolWithoutItsMediaModule, DoesWhatNeedsNoPictureCodecExactlyAsWithItAndRefusesTheRest) {
    const ModuleCase& c = GetParam();
    // The full tool runs first, and out/ is emptied before the copy runs, so the two snapshots
    // come from the same starting folder.
    const ToolResult whole = Run(c.arguments);
    const FolderSnapshot wholeOutputs = TakeOutputs();
    std::vector<std::string> verbose = c.arguments;
    verbose.push_back("--verbose");
    // --verbose is added only where the copy must fail, so that it names the module; rows that
    // must succeed keep identical arguments, so out and err can be compared byte for byte.
    const ToolResult lonely = RunCopy(lonelyTool_, c.needsMedia ? verbose : c.arguments);
    const FolderSnapshot lonelyOutputs = TakeOutputs();

    // A failure of the full tool means the row itself is wrong, so nothing after this check
    // applies.
    ASSERT_EQ(whole.exitStatus, 0) << whole.err;
    if (!c.needsMedia) {
        EXPECT_EQ(lonely.exitStatus, 0) << lonely.err;
        EXPECT_EQ(lonely.out, whole.out);
        EXPECT_EQ(lonely.err, whole.err);
        EXPECT_TRUE(lonelyOutputs == wholeOutputs) << "other files or bytes than with the module";
        return;
    }
    EXPECT_EQ(lonely.exitStatus, 1);
    // rfind with position 0 is a prefix test: err must begin with the missing-module message, a
    // line break and two spaces of indentation.
    EXPECT_EQ(lonely.err.rfind(media::messages::MediaModuleMissing() + "\n  ", 0), 0u) << lonely.err;
    EXPECT_NE(lonely.err.find("tavix-media"), std::string::npos) << "--verbose names the missing module";
    EXPECT_EQ(lonely.out, "");
    // A refused command must leave out/ empty and, checked next, the tool's temporary folder empty
    // too.
    EXPECT_TRUE(lonelyOutputs.empty()) << "files written without the module";
    ExpectNoTemporaryFilesLeft();
}

// The first five rows take no PNG; each of the last three reads or writes one.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolWithoutItsMediaModule,
    ::testing::Values(
        ModuleCase{"verify", {"verify", "image.bin"}, false},
        ModuleCase{"info_json", {"info", "--json", "image.bin"}, false},
        ModuleCase{"extract", {"extract", "image.bin", "out"}, false},
        ModuleCase{"compose_with_a_still_in_the_slots_format",
                   {"compose", "image.bin", "--boot", "replacement.mpg", "-o", "out/new.bin"}, false},
        ModuleCase{"convert_a_still_in_the_slots_format",
                   {"convert", "image.bin", "--menu", "replacement.mpg", "-o", "out/menu.mpg"}, false},
        ModuleCase{"extract_png", {"extract", "--png", "image.bin", "out"}, true},
        ModuleCase{"compose_with_a_png", {"compose", "image.bin", "--boot", "picture.png", "-o", "out/new.bin"}, true},
        ModuleCase{"convert_a_png", {"convert", "image.bin", "--broadcast", "picture.png", "-o", "out/b.mpg"}, true}),
    RowName<ModuleCase>);

}  // namespace
}  // namespace tavix::clitest
