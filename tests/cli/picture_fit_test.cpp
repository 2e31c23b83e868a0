// A picture of another shape than the television's, fitted as the user
// chose: --fit bars, fill or stretch, on a 4:3 or (--screen) 16:9 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "media/png_file.h"
#include "media/still_decoder.h"
#include "tests/cli/expected_images.h"
#include "tests/cli/tool_test.h"

namespace tavix::clitest {
namespace {

// 16:9, grey with a red band at the left and a blue one at the right, each an
// eighth of the width: exactly what filling a 4:3 screen cuts off.
constexpr int kWideWidth = 1280;
constexpr int kWideHeight = 720;
constexpr int kBand = kWideWidth / 8;
constexpr uint8_t kGrey[3] = {200, 200, 200};
constexpr uint8_t kRed[3] = {220, 30, 30};
constexpr uint8_t kBlue[3] = {30, 30, 220};

Bytes WidePicture() {
    media::RgbImage image;
    image.width = kWideWidth;
    image.height = kWideHeight;
    image.pixels.reserve(static_cast<size_t>(kWideWidth) * kWideHeight * 3);
    for (int row = 0; row < kWideHeight; ++row) {
        for (int column = 0; column < kWideWidth; ++column) {
            const uint8_t* colour = column < kBand ? kRed : column >= kWideWidth - kBand ? kBlue : kGrey;
            image.pixels.insert(image.pixels.end(), colour, colour + 3);
        }
    }
    const media::PngOutcome png = media::EncodePng(image);
    return png.bytes ? Bytes(png.bytes->begin(), png.bytes->end()) : Bytes{};
}

struct MeanColour {
    double r = 0, g = 0, b = 0;
};

MeanColour Mean(const media::RgbImage& image, int x, int y, int width, int height) {
    MeanColour mean;
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const uint8_t* pixel = &image.pixels[(static_cast<size_t>(row) * image.width + column) * 3];
            mean.r += pixel[0];
            mean.g += pixel[1];
            mean.b += pixel[2];
        }
    }
    const double count = static_cast<double>(width) * height;
    return {mean.r / count, mean.g / count, mean.b / count};
}

bool IsBlack(const MeanColour& c) { return c.r < 30 && c.g < 30 && c.b < 30; }
bool IsGrey(const MeanColour& c) { return c.r > 170 && c.g > 170 && c.b > 170; }
bool IsRed(const MeanColour& c) { return c.r > 170 && c.g < 80 && c.b < 80; }

// What the television shows at the top edge and at the left edge of the
// frame, both away from the corners.
struct Edges {
    MeanColour top;
    MeanColour left;
};

std::ostream& operator<<(std::ostream& out, const MeanColour& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PictureFit : public ToolTest {
protected:
    // The boot picture made of the wide picture by convert with `options`.
    std::optional<Edges> Convert(const std::vector<std::string>& options) {
        const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
        const std::string picture = WriteWorkFile("wide.png", WidePicture());
        std::vector<std::string> arguments = {"convert", image, "--boot", picture, "-o", WorkPath("boot.m2v")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolResult result = Run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return EdgesOf(testing::ReadFile(WorkPath("boot.m2v")));
    }

    static std::optional<Edges> EdgesOf(const Bytes& still) {
        const media::DecodeOutcome decoded = media::DecodeStill(still.data(), still.size());
        EXPECT_TRUE(decoded.still) << decoded.problem;
        if (!decoded.still) return std::nullopt;
        const media::RgbImage& frame = decoded.still->image;
        EXPECT_EQ(frame.width, static_cast<int>(kFixtureWidth));
        EXPECT_EQ(frame.height, static_cast<int>(kFixtureHeight));
        if (frame.width != static_cast<int>(kFixtureWidth) || frame.height != static_cast<int>(kFixtureHeight)) {
            return std::nullopt;
        }
        const int middle = frame.width / 2;
        return Edges{Mean(frame, middle - 64, 0, 128, 16), Mean(frame, 0, frame.height / 2 - 64, 8, 128)};
    }
};

// 16:9 on a 4:3 screen, 720 x 576: 432 lines of picture, 64 lines of black
// above; the red band is 90 columns wide.
TEST_F(PictureFit, BarsKeepAllOfAWidePictureWithBlackAboveAndBelow) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--fit", "bars"},
          std::vector<std::string>{"--screen", "4:3", "--fit", "bars"}}) {
        SCOPED_TRACE(options.empty() ? "default" : options.back());
        const std::optional<Edges> edges = Convert(options);
        ASSERT_TRUE(edges);
        EXPECT_TRUE(IsBlack(edges->top)) << edges->top;
        EXPECT_TRUE(IsRed(edges->left)) << edges->left;
    }
}

TEST_F(PictureFit, FillCoversTheScreenAndCutsTheSidesOff) {
    const std::optional<Edges> edges = Convert({"--fit", "fill"});
    ASSERT_TRUE(edges);
    EXPECT_TRUE(IsGrey(edges->top)) << "no bars: " << edges->top;
    EXPECT_TRUE(IsGrey(edges->left)) << "the red band is cut off: " << edges->left;
}

TEST_F(PictureFit, StretchCoversTheScreenWithAllOfThePicture) {
    const std::optional<Edges> edges = Convert({"--fit", "stretch"});
    ASSERT_TRUE(edges);
    EXPECT_TRUE(IsGrey(edges->top)) << "no bars: " << edges->top;
    EXPECT_TRUE(IsRed(edges->left)) << "the red band is kept: " << edges->left;
}

// On a wide-screen television the picture has the screen's shape: all of
// it fills the frame, and the fit has nothing to do.
TEST_F(PictureFit, AWidePictureFillsAWideScreenWhateverTheFit) {
    for (const char* fit : {"bars", "fill", "stretch"}) {
        SCOPED_TRACE(fit);
        const std::optional<Edges> edges = Convert({"--screen", "16:9", "--fit", fit});
        ASSERT_TRUE(edges);
        EXPECT_TRUE(IsGrey(edges->top)) << edges->top;
        EXPECT_TRUE(IsRed(edges->left)) << edges->left;
    }
}

TEST_F(PictureFit, ComposeFitsEveryPictureNamedOnTheCommandLine) {
    const std::string image = WriteWorkFile("image.bin", OneMiBFixture().image);
    const std::string picture = WriteWorkFile("wide.png", WidePicture());
    const ToolResult compose = Run({"compose", "--fit", "fill", image, "--boot", picture, "--broadcast", picture, "-o",
                                    WorkPath("out.bin")});
    ASSERT_EQ(compose.exitStatus, 0) << compose.err;
    std::filesystem::create_directory(WorkPath("pictures"));
    ASSERT_EQ(Run({"extract", WorkPath("out.bin"), WorkPath("pictures")}).exitStatus, 0);
    for (const char* name : {"boot", "broadcast"}) {
        SCOPED_TRACE(name);
        const std::optional<Edges> edges = EdgesOf(testing::ReadFile(WorkPath("pictures/") + name + ".mpg"));
        ASSERT_TRUE(edges);
        EXPECT_TRUE(IsGrey(edges->top)) << edges->top;
        EXPECT_TRUE(IsGrey(edges->left)) << edges->left;
    }
}

}  // namespace
}  // namespace tavix::clitest
