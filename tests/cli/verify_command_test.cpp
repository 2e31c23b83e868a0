#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"
#include "tests/reference/plain_crc.h"

namespace tavix::clitest {
namespace {

// L stops short of the trailer, so that each checksum can be damaged alone.
const FixtureImage& SeparateChecksumsFixture() {
    static const FixtureImage fixture = [] {
        ImageLayout layout = OneMiBLayout();
        layout.imageLength = layout.mainImageEnd - 4 - kMainImage;
        return MakeFixture(layout, testing::FixturePictures());
    }();
    return fixture;
}

uint32_t Trailer() { return SeparateChecksumsFixture().layout.mainImageEnd - 4; }

struct DamageCase {
    const char* name;
    void (*damage)(Bytes& image);
    std::array<bool, 3> bad;  // trailer, image, info
};

// Test listings show the row by its name.
void PrintTo(const DamageCase& row, std::ostream* out) { *out << row.name; }

const DamageCase kDamageCases[] = {
    {"Intact", [](Bytes&) {}, {false, false, false}},
    {"TrailerValue", [](Bytes& image) { image[Trailer() + 2] ^= 0x10; }, {true, false, false}},
    {"ImageCrcValue",
     [](Bytes& image) {
         image[kImageCrcOffset] ^= 0x01;
         // The info-block CRC covers the image CRC: make it right again.
         PutBigEndian(image, kInfoCrcOffset, reference::PlainCrc32Mpeg2(&image[kInfoBlock], kInfoCrcCoverage));
     },
     {false, true, false}},
    {"InfoCrcValue", [](Bytes& image) { image[kInfoCrcOffset + 3] ^= 0x80; }, {false, false, true}},
    {"MainImageByte", [](Bytes& image) { image[kMainImage + 0x10] ^= 0x01; }, {true, true, false}},
};

class VerifyDamaged : public ToolTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(VerifyDamaged, MarksExactlyTheDamagedChecksumsBadAndFailsOnAny) {
    Bytes image = SeparateChecksumsFixture().image;
    GetParam().damage(image);
    const auto expected = ExpectedChecksums(image, SeparateChecksumsFixture().layout.mainImageEnd);
    bool anyBad = false;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(!expected[i].Ok(), GetParam().bad[i]) << "the damage does not do what the row says";
        anyBad = anyBad || GetParam().bad[i];
    }

    const ToolResult result = Run({"verify", WriteWorkFile("image.bin", image)});
    EXPECT_EQ(result.exitStatus, anyBad ? 1 : 0);
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{VerifyLine(expected[0]), VerifyLine(expected[1]),
                                                            VerifyLine(expected[2])}));
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, VerifyDamaged, ::testing::ValuesIn(kDamageCases),
                         RowName<DamageCase>);

class VerifyCommand : public ToolTest {};

TEST_F(VerifyCommand, ChecksAnImageWhosePictureBlockCannotBeFound) {
    Bytes image = OneMiBFixture().image;
    image[OneMiBFixture().layout.blockOffset] = 0x00;  // no block magic any more
    testing::WriteChecksums(image, kImageSize1M);
    const std::string path = WriteWorkFile("image.bin", image);

    const ToolResult verify = Run({"verify", path});
    EXPECT_EQ(verify.exitStatus, 0) << verify.out << verify.err;
    ASSERT_EQ(Run({"info", path}).exitStatus, 1);
}

TEST_F(VerifyCommand, FailsForAFileLongerThanTheImageEvenWithGoodChecksums) {
    // Only the first 1 MiB is read and checked, and its checksums are right;
    // the file as a whole still is no image for a 1 MiB chip.
    Bytes image = OneMiBFixture().image;
    image.resize(kImageSize1M + 16, 0xFF);
    const ToolResult result = Run({"verify", WriteWorkFile("image.bin", image)});
    EXPECT_EQ(result.exitStatus, 1);
    const auto expected = ExpectedChecksums(OneMiBFixture().image, OneMiBFixture().layout.mainImageEnd);
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{VerifyLine(expected[0]), VerifyLine(expected[1]),
                                                            VerifyLine(expected[2])}));
    EXPECT_EQ(result.err, "BIN 文件大小为 1048592 字节，与 1M (1048576 字节) 不符!\n");
}

// The issue a user reads first: which size the file has, and which it should have.
TEST_F(VerifyCommand, NamesBothSizesForAShortFileWithoutASizeChoice) {
    Bytes image = OneMiBFixture().image;
    image.resize(1000000);
    const ToolResult result = Run({"verify", WriteWorkFile("image.bin", image)});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "BIN 文件大小为 1000000 字节，与 1M (1048576 字节) 不符!\n");
}

}  // namespace
}  // namespace tavix::clitest
