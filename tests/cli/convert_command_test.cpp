// Any picture a user has, brought into a slot: compose and convert take
// images and MPEG video of every kind and make a still with the original's
// format that fits its slot, the same bytes from both commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "media/sequence_parameters.h"
#include "media/still_converter.h"
#include "media/still_decoder.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

// How the picture's line says it was made.
constexpr const char kAsIs[] = "原样使用";
constexpr const char kPsnr[] = "PSNR";  // converted, at about its size or smaller
constexpr const char kSoft[] = "放大后会模糊";  // blown up more than twice: no PSNR, which would flatter it

struct PictureInput {
    const char* name;
    const char* file;  // under tests/fixtures, or in the work folder when it starts with "{work}/"
    size_t slot;       // 0 boot, 1 menu, 2 broadcast
    const char* how;   // kAsIs (the file's own still goes in as it is), kPsnr or kSoft
};

void PrintTo(const PictureInput& row, std::ostream* out) { *out << row.name; }

const PictureInput kPictureInputs[] = {
    {"HdPng", "media/hd_bars_1920x1080.png", 0, kPsnr},
    {"PngWithAlpha", "media/alpha_disc.png", 2, kSoft},
    {"Jpeg", "media/test_card_640x480.jpg", 1, kPsnr},
    {"Bmp", "media/bars_64x48.bmp", 0, kSoft},
    {"Gif", "media/test_card_160x120.gif", 1, kSoft},
    {"Tiff", "media/rgb_bands_160x120.tiff", 2, kSoft},
    {"WebP", "media/test_card_160x120.webp", 0, kSoft},
    {"ProgramStream", "program_stream.mpg", 2, kSoft},
    {"TransportStream", "media/mpeg2_transport_stream.ts", 1, kSoft},
    {"Mpeg1Still", "media/mpeg1_still.m1v", 0, kSoft},
    // A still of the slot's own format: only its end code was missing.
    {"StillWithoutEndCode", "media/still_without_end_code.m2v", 0, kAsIs},
    // The fixture's own still, stretched one byte past its slot: re-encoded to fit.
    {"StillTooLargeForItsSlot", "{work}/large_menu.mpg", 1, kPsnr},
};

size_t Count(const Bytes& bytes, uint8_t code) {
    size_t count = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        count += bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == code;
    }
    return count;
}

class ConvertPictureInput : public ToolTest, public ::testing::WithParamInterface<PictureInput> {
protected:
    std::string InputPath() {
        const std::string file = GetParam().file;
        if (!file.starts_with("{work}/")) return testing::FixturePath(file);
        const Bytes menu = testing::FixturePictures()[1];
        return WriteWorkFile(file.substr(7), testing::PadPicture(menu, kLargestPictures[1] + 1));
    }
};

TEST_P(ConvertPictureInput, ComposeMakesAStillOfTheOriginalsFormatThatFitsAndConvertMakesTheSameBytes) {
    const PictureInput& input = GetParam();
    const size_t k = input.slot;
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string file = InputPath();
    const std::string option = std::string("--") + kPictureNames[k];

    const ToolResult compose = Run({"compose", image, option, file, "-o", WorkPath("out.bin")});
    ASSERT_EQ(compose.exitStatus, 0) << compose.err;
    const std::string reportStart = std::string(kPictureNames[k]) + ": " + file + " -> ";
    // The picture's line, then the coded block against its limit.
    ASSERT_EQ(Lines(compose.out).size(), 2u) << compose.out;
    EXPECT_TRUE(compose.out.starts_with(reportStart)) << compose.out;
    EXPECT_TRUE(Lines(compose.out)[1].starts_with("图片区压缩后: ")) << compose.out;
    EXPECT_TRUE(Lines(compose.out)[1].ends_with(" / 184,320 字节")) << compose.out;
    EXPECT_NE(Lines(compose.out)[0].find(input.how), std::string::npos) << compose.out;
    EXPECT_EQ(compose.out.find("PSNR") != std::string::npos, input.how == kPsnr) << compose.out;
    EXPECT_EQ(Run({"verify", WorkPath("out.bin")}).exitStatus, 0);

    std::filesystem::create_directory(WorkPath("pictures"));
    ASSERT_EQ(Run({"extract", WorkPath("out.bin"), WorkPath("pictures")}).exitStatus, 0);
    const Bytes still = testing::ReadFile(WorkPath("pictures/") + kPictureNames[k] + ".mpg");
    ASSERT_GE(still.size(), 8u);
    EXPECT_LE(still.size(), kLargestPictures[k]);
    EXPECT_TRUE(std::equal(still.begin(), still.begin() + 4, Bytes{0, 0, 1, 0xB3}.begin()));
    EXPECT_TRUE(std::equal(still.end() - 4, still.end(), Bytes{0, 0, 1, 0xB7}.begin()));
    EXPECT_EQ(Count(still, 0xB3), 1u);
    EXPECT_EQ(Count(still, 0xB7), 1u);

    const Bytes& originalStill = OneMiBFixture().pictures[k];
    const auto original = media::ReadSequenceParameters(originalStill.data(), originalStill.size());
    const auto made = media::ReadSequenceParameters(still.data(), still.size());
    ASSERT_TRUE(original && made);
    EXPECT_TRUE(media::HasSameStillFormat(*made, *original));
    EXPECT_EQ(made->bitRateValue, original->bitRateValue);
    EXPECT_EQ(made->vbvBufferSizeValue, original->vbvBufferSizeValue);
    EXPECT_EQ(made->constrainedParameters, original->constrainedParameters);
    EXPECT_TRUE(media::DecodeStill(still.data(), still.size()).still) << "the box could not show it";

    const ToolResult convert = Run({"convert", image, option, file, "-o", WorkPath("still.m2v")});
    ASSERT_EQ(convert.exitStatus, 0) << convert.err;
    EXPECT_EQ(convert.out, Lines(compose.out)[0] + "\n") << "convert reports the picture as compose does";
    EXPECT_EQ(testing::ReadFile(WorkPath("still.m2v")), still);
    EXPECT_EQ(testing::ReadFile(image), OneMiBFixture().image) << "convert changed the image";
    ExpectNoTemporaryFilesLeft();
}

INSTANTIATE_TEST_SUITE_P(Inputs, ConvertPictureInput, ::testing::ValuesIn(kPictureInputs),
                         RowName<PictureInput>);

class ExtractPng : public ToolTest {};

double Psnr(const media::RgbImage& a, const media::RgbImage& b) {
    double squares = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double difference = static_cast<double>(a.pixels[i]) - static_cast<double>(b.pixels[i]);
        squares += difference * difference;
    }
    const double mean = squares / static_cast<double>(a.pixels.size());
    return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

// A PNG as the box shows the picture, at its coded size: edited and brought
// back, it goes in at the same geometry, with no bars.
TEST_F(ExtractPng, WritesEachPictureAtItsCodedSizeAndAPngBroughtBackKeepsItsGeometry) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string folder = WorkPath("pictures");
    std::filesystem::create_directory(folder);
    const ToolResult extract = Run({"extract", "--png", image, folder});
    ASSERT_EQ(extract.exitStatus, 0) << extract.err;

    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(kPictureNames[k]);
        const std::string png = folder + "/" + kPictureNames[k] + ".png";
        const Bytes bytes = testing::ReadFile(png);
        ASSERT_GE(bytes.size(), 24u);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 8, Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}.begin()));
        EXPECT_EQ(BigEndianAt(bytes, 16), kFixtureWidth);   // IHDR width
        EXPECT_EQ(BigEndianAt(bytes, 20), kFixtureHeight);  // IHDR height

        const std::string back = WorkPath(std::string("back_") + kPictureNames[k] + ".m2v");
        const ToolResult convert = Run({"convert", image, std::string("--") + kPictureNames[k], png, "-o", back});
        ASSERT_EQ(convert.exitStatus, 0) << convert.err;
        const Bytes still = testing::ReadFile(back);
        const Bytes& original = OneMiBFixture().pictures[k];
        const auto before = media::DecodeStill(original.data(), original.size());
        const auto after = media::DecodeStill(still.data(), still.size());
        ASSERT_TRUE(before.still && after.still);
        ASSERT_EQ(after.still->image.width, before.still->image.width);
        ASSERT_EQ(after.still->image.height, before.still->image.height);
        // Bars or a shift would cost far more than this.
        EXPECT_GT(Psnr(after.still->image, before.still->image), 30.0);
    }
}

}  // namespace
}  // namespace tavix::clitest
