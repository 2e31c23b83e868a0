/*
 * Table-driven checks that every command fails in the same way. Each row names a maker for the
 * input image, the arguments, and the expected lines on standard error, with the {image}, {work}
 * and {fixtures}/ placeholders filled in at run time. FailingCommand prepares a work folder
 * holding the image, an old out.bin, an empty folder and a text file posing as a picture, then
 * takes a snapshot of it. It runs the tool and requires exit status 1, exactly the listed
 * messages, empty standard output, an unchanged work folder and no temporary files left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/tool_messages.h"
#include "core/messages.h"
#include "media/media_messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

namespace m = messages;

// Image makers take no arguments, so a row can hold them as plain function pointers.
Bytes FixtureOneMiB() { return OneMiBFixture().image; }
Bytes FixtureTwoMiB() { return TwoMiBFixture().image; }

Bytes WithoutBlockMagic() {
    Bytes image = OneMiBFixture().image;
    // Overwrites the first byte at the block offset with zero, so the tool no longer finds the
    // block there.
    image[OneMiBFixture().layout.blockOffset] = 0x00;
    return image;
}

Bytes WithCodedSizePastTheImage() {
    Bytes image = OneMiBFixture().image;
    // Writes the 32-bit big-endian value 0x00FFFFFF (16777215) eight bytes into the block. That is
    // far beyond the 1048576-byte image, and the row using this image expects the
    // block-sizes-damaged message.
    PutBigEndian(image, OneMiBFixture().layout.blockOffset + 8, 0x00FFFFFF);
    return image;
}

Bytes WithTwoPictures() {
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    // The empty middle picture leaves only two of the three slots filled, which the rows expect to
    // be reported as not three pictures.
    return MakeFixture(OneMiBLayout(), {pictures[0], Bytes{}, pictures[2]}).image;
}

Bytes CutShortByOneByte() {
    Bytes image = OneMiBFixture().image;
    // The image becomes 1048575 bytes, one short of 1M, and the matching compose row expects
    // exactly that size in its message.
    image.pop_back();
    return image;
}

// One row of the table. PrintTo prints only its name, so test listings stay short.
struct FailureCase {
    const char* name;
    Bytes (*makeImage)();                // written to {image}
    std::vector<std::string> arguments;  // {image}, {work} and {fixtures} are filled in
    std::vector<std::string> messages;   // standard error, line by line, also filled in
};

// Test listings show the row by its name.
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

// Every row must leave the work folder exactly as it was prepared. Rows that fail only after
// reading their input therefore also show that no partial output was written.
const FailureCase kFailureCases[] = {
    {"InfoWithoutBlock", WithoutBlockMagic, {"info", "{image}"}, {m::kPictureDataNotFound, m::kPictureAreaNotFound}},
    {"ExtractWithoutBlock",
     WithoutBlockMagic,
     {"extract", "{image}", "{work}/folder"},
     {m::kPictureDataNotFound, m::kPictureAreaNotFound}},
    {"ComposeWithoutBlock",
     WithoutBlockMagic,
     {"compose", "{image}", "-o", "{work}/out.bin"},
     {m::kPictureDataNotFound, m::kPictureAreaNotFound}},
    {"InfoJsonWithDamagedBlockSizes",
     WithCodedSizePastTheImage,
     {"info", "--json", "{image}"},
     {m::kBlockSizesDamaged, m::kPictureAreaNotFound}},
    {"ExtractWithTwoPictures",
     WithTwoPictures,
     {"extract", "{image}", "{work}/folder"},
     {m::kNotThreePictures, m::kPictureAreaNotFound}},
    {"InfoOfMissingImage", FixtureOneMiB, {"info", "{work}/missing.bin"}, {m::kBinFileCannotOpen}},
    {"VerifyOfMissingImage", FixtureOneMiB, {"verify", "{work}/missing.bin"}, {m::kBinFileCannotOpen}},
    {"InfoOfAFolder", FixtureOneMiB, {"info", "{work}/folder"}, {m::kBinFileCannotOpen}},
    {"ComposeWithTextFileAsBoot",
     FixtureOneMiB,
     {"compose", "{image}", "--boot", "{work}/notes.png", "-o", "{work}/out.bin"},
     {media::messages::UnsupportedFile("开机画面")}},
    {"ConvertWithTextFileAsMenu",
     FixtureOneMiB,
     {"convert", "{image}", "--menu", "{work}/notes.png", "-o", "{work}/out.m2v"},
     {media::messages::UnsupportedFile("菜单背景")}},
    {"ComposeWithMissingPictureFile",
     FixtureOneMiB,
     {"compose", "{image}", "--broadcast", "{work}/missing.mpg", "-o", "{work}/out.bin"},
     {m::kBroadcastFileCannotOpen}},
    {"ComposeIntoMissingFolder",
     FixtureOneMiB,
     {"compose", "{image}", "-o", "{work}/missing/out.bin"},
     {std::string(m::kFileCannotOpen) + " {work}/missing/out.bin"}},
    {"ComposeOverAFolder",
     FixtureOneMiB,
     {"compose", "{image}", "-o", "{work}/folder"},
     {std::string(m::kFileCannotOpen) + " {work}/folder"}},
    {"ComposeOfAShortImage",
     CutShortByOneByte,
     {"compose", "{image}", "-o", "{work}/out.bin"},
     {"BIN 文件大小为 1048575 字节，与 1M (1048576 字节) 不符，无法合成!"}},
    {"ComposeOfTwoMiBImageAsOneMiB",
     FixtureTwoMiB,
     {"compose", "--size", "1M", "{image}", "-o", "{work}/out.bin"},
     {"BIN 文件大小为 2097152 字节，与 1M (1048576 字节) 不符，无法合成!"}},
    {"ExtractIntoMissingFolder",
     FixtureOneMiB,
     {"extract", "{image}", "{work}/missing"},
     {std::string(cli::tool_messages::kFolderMissing) + "{work}/missing"}},
};

class FailingCommand : public ToolTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Replaces each placeholder everywhere in the text, searching again from the start after each
    // replacement. {fixtures}/ is matched together with its slash, so FixturePath("") supplies the
    // separator. Example: "{work}/folder" becomes the work path followed by /folder.
    std::string FillIn(std::string text) const {
        const std::pair<std::string, std::string> fields[] = {{"{image}", WorkPath("image.bin")},
                                                              {"{work}", scratch_.Work().string()},
                                                              {"{fixtures}/", testing::FixturePath("")}};
        for (const auto& [field, value] : fields) {
            for (size_t at; (at = text.find(field)) != std::string::npos;) text.replace(at, field.size(), value);
        }
        return text;
    }
};

TEST_P(FailingCommand, PrintsTheMessagesExitsOneAndWritesNothing) {
    WriteWorkFile("image.bin", GetParam().makeImage());
    // An existing out.bin lets the compose rows show that a failing run leaves the old output
    // untouched.
    WriteWorkFile("out.bin", Bytes{'o', 'l', 'd'});
    // Rows use this empty folder both as an existing extract target and as a path that is not a
    // regular file.
    std::filesystem::create_directory(WorkPath("folder"));
    // A picture file that is neither a picture nor MPEG video.
    WriteWorkFile("notes.png", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    // Taken after all the setup, so only the tool's own changes show up as a difference.
    const FolderSnapshot before = Snapshot(scratch_.Work());

    std::vector<std::string> arguments;
    // Placeholders are filled in both the arguments and the expected messages, so paths inside
    // messages match the real work folder.
    for (const std::string& argument : GetParam().arguments) arguments.push_back(FillIn(argument));
    const ToolResult result = Run(arguments);

    EXPECT_EQ(result.exitStatus, 1);
    std::vector<std::string> expected;
    for (const std::string& message : GetParam().messages) expected.push_back(FillIn(message));
    // Comparing the vectors of lines checks both the number of lines and the text of each one.
    EXPECT_EQ(Lines(result.err), expected);
    EXPECT_EQ(result.out, "");
    // Written as EXPECT_TRUE so that a failure prints the short note instead of two whole
    // snapshots.
    EXPECT_TRUE(Snapshot(scratch_.Work()) == before) << "the work folder changed";
    ExpectNoTemporaryFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingCommand, ::testing::ValuesIn(kFailureCases),
                         RowName<FailureCase>);

}  // namespace
}  // namespace tavix::clitest
