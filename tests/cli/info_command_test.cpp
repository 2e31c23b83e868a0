/*
 * Checks what the info command reports for fixture images, both as --json and as text. For each
 * layout, it parses the single JSON line with the strict parser from json_value. It compares every
 * key, in order, against the fixture's block, its three pictures, its tail and the three checksums
 * from ExpectedChecksums. The text form is checked line by line against strings built from the
 * same facts. Further cases cover files whose size differs from the profile, standard output that
 * cannot be written, picture sizes read from the sequence header, and checksums with no place in
 * the image, shown as null or dashes and counted as failures by verify.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/tool_messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/json_value.h"
#include "tests/cli/tool_test.h"
#include "tests/reference/plain_crc.h"

namespace tavix::clitest {
namespace {

using Keys = std::vector<std::string>;

// Key lists in the order the tool must print them. JsonValue::Keys keeps text order and the
// comparisons are on whole vectors, so a reordered key fails.
const Keys kTopKeys = {"profile",  "image_size", "file_size", "size_matches", "coded_limit",
                       "block",    "pictures",   "tail_size", "checksums"};
const Keys kBlockKeys = {"offset", "decoded_size", "coded_size"};
const Keys kPictureKeys = {"kind",        "start",           "end",    "size",       "width", "height",
                           "mpeg",        "aspect_code",     "frame_rate_code", "chroma", "progressive"};
const Keys kChecksumKeys = {"name", "offset", "stored", "computed", "ok"};
// Only the image checksum also carries the length it covers, so it has its own list with length
// after offset.
const Keys kImageChecksumKeys = {"name", "offset", "length", "stored", "computed", "ok"};

// Requires exactly one newline and a strict parse. On failure it marks the test failed but still
// returns a default Null value, on which any later lookup throws std::out_of_range.
JsonValue ParseOneLineObject(const std::string& out) {
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line expected:\n" << out;
    std::optional<JsonValue> json = ParseJson(out);
    if (!json) ADD_FAILURE() << "not strict JSON with integer numbers:\n" << out;
    return json.value_or(JsonValue{});
}

class InfoOnEachLayout : public ToolTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(InfoOnEachLayout, PrintsOneJsonObjectWithTheBlockPicturesAndChecksums) {
    const FixtureImage& fixture = GetParam().fixture();
    const ToolResult result = Run({"info", "--json", WriteWorkFile("image.bin", fixture.image)});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const JsonValue info = ParseOneLineObject(result.out);
    // Stops here if the output is not an object, because every lookup below would throw.
    ASSERT_EQ(info.type, JsonValue::Type::Object);

    EXPECT_EQ(info.Keys(), kTopKeys);
    EXPECT_EQ(info["profile"].String(), GetParam().profile);
    EXPECT_EQ(info["image_size"].Integer(), GetParam().imageSize);
    // file_size is the fixture's own length. These fixtures have the profile's size, hence
    // size_matches must be true.
    EXPECT_EQ(info["file_size"].Integer(), static_cast<int64_t>(fixture.image.size()));
    EXPECT_TRUE(info["size_matches"].Boolean());
    // coded_limit comes from the layout case, so each profile's limit is checked separately.
    EXPECT_EQ(info["coded_limit"].Integer(), GetParam().codedLimit);

    const JsonValue& block = info["block"];
    EXPECT_EQ(block.Keys(), kBlockKeys);
    EXPECT_EQ(block["offset"].Integer(), fixture.layout.blockOffset);
    EXPECT_EQ(block["decoded_size"].Integer(), static_cast<int64_t>(fixture.decodedBlock.size()));
    EXPECT_EQ(block["coded_size"].Integer(), fixture.codedSize);

    // Asserted first, because indexing a missing picture would throw out_of_range.
    ASSERT_EQ(info["pictures"].elements.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(kPictureNames[k]);
        const JsonValue& picture = info["pictures"][k];
        const int64_t size = static_cast<int64_t>(fixture.pictures[k].size());
        EXPECT_EQ(picture.Keys(), kPictureKeys);
        EXPECT_EQ(picture["kind"].String(), kPictureNames[k]);
        // A picture's end is its slot start plus its size. For example, a 5000-byte picture in a
        // slot starting at 0x20000 ends at 0x21388.
        EXPECT_EQ(picture["start"].Integer(), kSlotStarts[k]);
        EXPECT_EQ(picture["end"].Integer(), kSlotStarts[k] + size);
        EXPECT_EQ(picture["size"].Integer(), size);
        EXPECT_EQ(picture["width"].Integer(), kFixtureWidth);
        EXPECT_EQ(picture["height"].Integer(), kFixtureHeight);
        // tools/make-fixtures.sh: ffmpeg's MPEG-2 defaults at 25 Hz, square samples.
        EXPECT_EQ(picture["mpeg"].Integer(), 2);
        EXPECT_EQ(picture["aspect_code"].Integer(), 1);
        EXPECT_EQ(picture["frame_rate_code"].Integer(), 3);
        EXPECT_EQ(picture["chroma"].String(), "4:2:0");
        EXPECT_TRUE(picture["progressive"].Boolean());
    }
    EXPECT_EQ(info["tail_size"].Integer(), static_cast<int64_t>(fixture.tail.size()));

    // Expected values are computed from the fixture bytes and its main image end. Entry 0 is the
    // trailer, entry 1 the image checksum and entry 2 the info block's own CRC.
    const auto expected = ExpectedChecksums(fixture.image, fixture.layout.mainImageEnd);
    // Asserted first, for the same reason as the pictures: indexing past the end throws.
    ASSERT_EQ(info["checksums"].elements.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const JsonValue& checksum = info["checksums"][i];
        // Only the image checksum, at index 1, has the extra length key, and only there is its
        // value checked.
        EXPECT_EQ(checksum.Keys(), i == 1 ? kImageChecksumKeys : kChecksumKeys);
        EXPECT_EQ(checksum["name"].String(), expected[i].name);
        EXPECT_EQ(checksum["offset"].Integer(), expected[i].offset);
        if (i == 1) {
            EXPECT_EQ(checksum["length"].Integer(), expected[i].length);
        }
        EXPECT_EQ(checksum["stored"].Integer(), expected[i].stored);
        EXPECT_EQ(checksum["computed"].Integer(), expected[i].computed);
        // Every checksum of an unchanged fixture must match its stored value.
        EXPECT_TRUE(checksum["ok"].Boolean());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InfoOnEachLayout, ::testing::ValuesIn(kLayoutCases),
                         RowName<LayoutCase>);

class InfoCommand : public ToolTest {};

// The text report for the 1M fixture must consist of these lines in this order: profile, size,
// coded limit, block, one line per picture, tail, the checksum table and length L, with nothing
// else.
TEST_F(InfoCommand, PrintsTheSameFactsAsTextLineByLine) {
    const FixtureImage& fixture = OneMiBFixture();
    const ToolResult result = Run({"info", WriteWorkFile("image.bin", fixture.image)});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // Captions follow the order of kPictureNames, so each picture line pairs a name with its
    // caption.
    const char* captions[3] = {"开机画面", "菜单背景", "广播背景"};
    std::vector<std::string> expected = {
        "配置: 1M",
        "BIN 大小: 1048576 字节 (0x100000)",
        "压缩区上限: 184320 字节 (0x2D000)",
        "画面数据块: H=" + Hex(fixture.layout.blockOffset) + ", 解压 D=" +
            std::to_string(fixture.decodedBlock.size()) + " 字节, 压缩 K=" + std::to_string(fixture.codedSize) +
            " 字节",
    };
    // All fixture pictures share the same dimensions and MPEG-2 parameters, so every picture line
    // ends with the same fixed text.
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t size = static_cast<uint32_t>(fixture.pictures[k].size());
        expected.push_back(std::string(kPictureNames[k]) + " (" + captions[k] + "): " + Hex(kSlotStarts[k]) + "-" +
                           Hex(kSlotStarts[k] + size) + ", " + std::to_string(size) +
                           " 字节, 720x576, MPEG-2, 宽高比代码 1, 帧率代码 3, 4:2:0, 逐行");
    }
    expected.push_back("尾部: " + std::to_string(fixture.tail.size()) + " 字节");
    expected.push_back("校验码 (名称 位置 存储值 计算值):");
    const auto checksums = ExpectedChecksums(fixture.image, fixture.layout.mainImageEnd);
    // One table row per checksum, built by VerifyLine from the expected values in trailer, image,
    // info order.
    for (const ExpectedChecksum& checksum : checksums) expected.push_back(VerifyLine(checksum));
    // The length L belongs to the image checksum, the second entry.
    expected.push_back("image 校验长度 L: " + std::to_string(checksums[1].length) + " 字节");
    EXPECT_EQ(Lines(result.out), expected);
}

// The size shown is the file's own; a file of another size than the profile
// it is read as is still described, with both sizes named.
struct FileSizeCase {
    std::string name;
    size_t fileSize;
    std::vector<std::string> options;
    // The second report line, showing the file's own size in decimal and in hex.
    std::string sizeLine;
    std::string warning;  // "" when the sizes agree
};

class InfoFileSize : public ToolTest, public ::testing::WithParamInterface<FileSizeCase> {};

TEST_P(InfoFileSize, ShowsTheFilesOwnSizeAndSaysWhenItIsNotTheProfiles) {
    const FileSizeCase& c = GetParam();
    Bytes image = OneMiBFixture().image;
    // resize either cuts the fixture or pads it with 0xFF. With 1000000 it keeps the first 1000000
    // bytes; with 0x100010 it appends 16 bytes of 0xFF.
    image.resize(c.fileSize, 0xFF);
    const std::string path = WriteWorkFile("image.bin", image);
    std::vector<std::string> arguments = {"info"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(path);

    const ToolResult text = Run(arguments);
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    const std::vector<std::string> lines = Lines(text.out);
    // At least three lines are needed, since both the size line and the line after it are read.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.sizeLine);
    // The third line is either the warning or, when the sizes agree, the coded-limit line. The
    // coded-limit line is mapped to an empty string, so it compares equal to a case's empty
    // warning.
    EXPECT_EQ(lines[2].rfind("压缩区上限", 0) == 0 ? "" : lines[2], c.warning);

    // The same arguments run again with --json placed right after the command name.
    arguments.insert(arguments.begin() + 1, "--json");
    const ToolResult json = Run(arguments);
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    const JsonValue info = ParseOneLineObject(json.out);
    EXPECT_EQ(info["file_size"].Integer(), static_cast<int64_t>(c.fileSize));
    // size_matches must be false exactly when the text report warned.
    EXPECT_EQ(info["size_matches"].Boolean(), c.warning.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, InfoFileSize,
    ::testing::Values(
        FileSizeCase{"WholeOneMiB", 0x100000, {}, "BIN 大小: 1048576 字节 (0x100000)", ""},
        FileSizeCase{"ShortFile", 1000000, {}, "BIN 大小: 1000000 字节 (0xF4240)",
                     "注意: BIN 文件大小为 1000000 字节，与 1M (1048576 字节) 不符，保存或合成前请重新读出完整的闪存!"},
        FileSizeCase{"OneMiBReadAsTwoMiB", 0x100000, {"--size", "2M"}, "BIN 大小: 1048576 字节 (0x100000)",
                     "注意: BIN 文件大小为 1048576 字节，与 2M (2097152 字节) 不符，保存或合成前请重新读出完整的闪存!"},
        FileSizeCase{"LongerFile", 0x100010, {}, "BIN 大小: 1048592 字节 (0x100010)",
                     "注意: BIN 文件大小为 1048592 字节，与 1M (1048576 字节) 不符，保存或合成前请重新读出完整的闪存!"}),
    RowName<FileSizeCase>);

// A script must not take a report that never arrived for a success.
TEST_F(InfoCommand, FailsWhenStandardOutputCannotBeWritten) {
#if defined(_WIN32)
    // GTEST_SKIP returns from the test body, so nothing below runs on Windows.
    GTEST_SKIP() << "Windows has no device like /dev/full that fails every write";
#endif
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    // Both the JSON report and verify's table go to standard output, so each of them must detect
    // the failed write.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"info", "--json", image},
                                                      std::vector<std::string>{"verify", image}}) {
        // /dev/full accepts the open but fails every write. The tool must notice, exit with 1, and
        // print only its own message on standard error.
        const ToolResult result = RunWithStandardOutput(arguments, "/dev/full");
        EXPECT_EQ(result.exitStatus, 1) << arguments[0];
        EXPECT_EQ(result.err, std::string(cli::tool_messages::kStandardOutputFailed) + "\n") << arguments[0];
    }
}

TEST_F(InfoCommand, ReadsTheTwelveBitSizesRightAfterTheSequenceHeaderCode) {
    // Sizes 0xABC x 0xDEF share the middle byte: AB CD EF.
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    const uint8_t sizes[3] = {0xAB, 0xCD, 0xEF};
    // The three bytes written at offsets 4 to 6 of the middle picture are to be read as width
    // 0xABC (2748) and height 0xDEF (3567).
    std::copy(sizes, sizes + 3, pictures[1].begin() + 4);
    const Bytes image = MakeFixture(OneMiBLayout(), pictures).image;

    const ToolResult result = Run({"info", "--json", WriteWorkFile("image.bin", image)});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const JsonValue info = ParseOneLineObject(result.out);
    EXPECT_EQ(info["pictures"][1]["width"].Integer(), 0xABC);
    EXPECT_EQ(info["pictures"][1]["height"].Integer(), 0xDEF);
    // The first picture keeps the fixture width, which shows that each picture is read from its
    // own header.
    EXPECT_EQ(info["pictures"][0]["width"].Integer(), kFixtureWidth);
}

// The main image erased (no trailer can be found) and an image length L that
// runs past the chip: two checksums have no place in the image.
Bytes ImageWithNoPlaceForTwoChecksums() {
    ImageLayout layout = OneMiBLayout();
    layout.blockOffset = 0x28000;  // below the main image, so the block survives the erase
    Bytes image = MakeFixture(layout, testing::FixturePictures()).image;
    // Every byte from kMainImage to the end becomes 0xFF, so no trailer can be found.
    std::fill(image.begin() + kMainImage, image.end(), 0xFF);
    // L becomes 0xFFFFFFFF (4294967295), far past the 1048576-byte file, so the CRC over L bytes
    // has nothing to cover.
    PutBigEndian(image, kImageLengthOffset, 0xFFFFFFFF);
    return image;
}

// The trailer has no place at all. The image CRC and L sit in the info block,
// so they are shown; only the CRC over L bytes cannot be computed.
TEST_F(InfoCommand, ShowsChecksumsWithNoPlaceInTheImageAsNullAndNotOk) {
    const Bytes image = ImageWithNoPlaceForTwoChecksums();
    const ToolResult result = Run({"info", "--json", WriteWorkFile("image.bin", image)});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const JsonValue info = ParseOneLineObject(result.out);
    const JsonValue& checksums = info["checksums"];

    EXPECT_EQ(checksums[0].Keys(), kChecksumKeys);
    EXPECT_EQ(checksums[0]["name"].String(), "trailer");
    for (const std::string& key : checksums[0].Keys()) {
        if (key == "name" || key == "ok") continue;
        // Every trailer field except name and ok must be JSON null.
        EXPECT_TRUE(checksums[0][key].IsNull()) << "trailer " << key;
    }
    EXPECT_FALSE(checksums[0]["ok"].Boolean());

    EXPECT_EQ(checksums[1].Keys(), kImageChecksumKeys);
    EXPECT_EQ(checksums[1]["name"].String(), "image");
    EXPECT_EQ(checksums[1]["offset"].Integer(), kImageCrcOffset);
    EXPECT_EQ(checksums[1]["length"].Integer(), 0xFFFFFFFF);
    EXPECT_EQ(checksums[1]["stored"].Integer(), BigEndianAt(image, kImageCrcOffset));
    // The stored image CRC and L are still read, but the computed value is null.
    EXPECT_TRUE(checksums[1]["computed"].IsNull());
    EXPECT_FALSE(checksums[1]["ok"].Boolean());
    // The info block's own CRC still has its place; L changed under it.
    const uint32_t computed = reference::PlainCrc32Mpeg2(&image[kInfoBlock], kInfoCrcCoverage);
    EXPECT_EQ(checksums[2]["stored"].Integer(), BigEndianAt(image, kInfoCrcOffset));
    EXPECT_EQ(checksums[2]["computed"].Integer(), computed);
    EXPECT_EQ(checksums[2]["ok"].Boolean(), computed == BigEndianAt(image, kInfoCrcOffset));
}

TEST_F(InfoCommand, ShowsChecksumsWithNoPlaceInTheImageAsDashesAndBad) {
    const Bytes bytes = ImageWithNoPlaceForTwoChecksums();
    const std::string image = WriteWorkFile("image.bin", bytes);
    // A dash stands for each missing value, padded to the width of a 0x%08X column, and BAD marks
    // the failed check.
    const std::string trailerLine = "trailer -          -          -          BAD";
    char imageLine[64];
    std::snprintf(imageLine, sizeof imageLine, "image   0x00020059 0x%08X -          BAD",
                  BigEndianAt(bytes, kImageCrcOffset));
    const std::string lengthLine = "image 校验长度 L: 4294967295 字节，超出 BIN 文件末尾!";

    const ToolResult info = Run({"info", image});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    const std::vector<std::string> lines = Lines(info.out);
    // Each expected line only has to appear somewhere in the report.
    for (const std::string& line : {trailerLine, std::string(imageLine), lengthLine}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << info.out;
    }

    const ToolResult verify = Run({"verify", image});
    // verify fails because two checks are BAD. It prints exactly the three table rows, and its
    // first two rows must match the info report's rows exactly.
    EXPECT_EQ(verify.exitStatus, 1);
    ASSERT_EQ(Lines(verify.out).size(), 3u) << verify.out;
    EXPECT_EQ(Lines(verify.out)[0], trailerLine);
    EXPECT_EQ(Lines(verify.out)[1], imageLine);
}

}  // namespace
}  // namespace tavix::clitest
