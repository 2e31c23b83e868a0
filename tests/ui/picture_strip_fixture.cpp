/*
 * Helpers for the picture-strip UI tests. They find a column's thumbnail and gauge by control id,
 * format size labels, and check that a thumbnail fits its box at the decoded still's display
 * aspect. They also check that it keeps the still's colours, comparing means over a 4×4 grid with
 * a tolerance of 10 per channel. StillFor runs the same slot preparation the editor uses, so a
 * test can predict the exact still a slot gets.
 */
#include "tests/ui/picture_strip_fixture.h"

#include <cstdio>
#include <vector>

#include <wx/image.h>

#include "media/media_functions.h"
#include "media/sequence_parameters.h"
#include "media/still_decoder.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

// Channel sums, which then become means; doubles keep the fractions of the division.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The mean colour of each cell of a grid of cells x cells over a picture
// given as RGB rows: what a thumbnail must keep of its picture however it
// was scaled.
std::vector<Rgb> CellMeans(const uint8_t* rgb, int width, int height, int cells) {
    std::vector<Rgb> means(static_cast<size_t>(cells * cells));
    std::vector<int> counts(means.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row band times cells plus column band. With width 8, height 4 and cells 4, pixel
            // (5,3) falls in row 3*4/4=3 and column 5*4/8=2, so in cell 14.
            const size_t cell = static_cast<size_t>(y * cells / height * cells + x * cells / width);
            const uint8_t* pixel = rgb + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            means[cell].r += pixel[0];
            means[cell].g += pixel[1];
            means[cell].b += pixel[2];
            ++counts[cell];
        }
    }
    // Every cell gets at least one pixel only when width and height are each at least cells.
    for (size_t i = 0; i < means.size(); ++i) {
        means[i].r /= counts[i];
        means[i].g /= counts[i];
        means[i].b /= counts[i];
    }
    return means;
}

}  // namespace

std::string WidePng() { return testing::FixturePath("media/hd_bars_1920x1080.png"); }

// Only one separator is inserted, so the grouping is right up to 999,999: 41214 becomes "41,214".
std::string SizeText(size_t bytes, const char* limit) {
    char grouped[32];
    if (bytes >= 1000) {
        std::snprintf(grouped, sizeof grouped, "%zu,%03zu", bytes / 1000, bytes % 1000);
    } else {
        std::snprintf(grouped, sizeof grouped, "%zu", bytes);
    }
    return std::string(grouped) + " / " + limit + " 字节";
}

Bytes BytesOf(const EditorState& state, PictureKind kind) {
    // The slot's bytes are copied, with the length PictureSize gives for the kind.
    const uint8_t* bytes = state.pictures[Index(kind)].get();
    return Bytes(bytes, bytes + PictureSize(state, kind));
}

afx::PictureStatic& PictureStripTest::Thumb(PictureKind kind) const {
    // The control under the column's thumb id must be a PictureStatic, because the cast result is
    // dereferenced unchecked.
    return *dynamic_cast<afx::PictureStatic*>(Window().FindWindow(kColumns[Index(kind)].thumb));
}

const afx::BarGauge& PictureStripTest::Gauge(int id) const {
    return *dynamic_cast<afx::BarGauge*>(Window().FindWindow(id));
}

void PictureStripTest::ExpectThumbnailShows(PictureKind kind, const Bytes& still, media::ScreenShape screen) const {
    SCOPED_TRACE(media::PictureTitle(kind));
    const media::DecodeOutcome decoded = media::DecodeStill(still.data(), still.size());
    ASSERT_TRUE(decoded.still) << decoded.problem;
    const wxBitmap& bitmap = Thumb(kind).Picture();
    ASSERT_TRUE(bitmap.IsOk()) << "no picture; text: " << Label(kColumns[Index(kind)].thumb);
    // In the window's units, which the display may draw with more pixels.
    const wxSize box = Thumb(kind).GetClientSize();
    // Logical size and client size are both in window units, so they compare directly whatever the
    // display's scale.
    const wxSize size = bitmap.GetLogicalSize();
    const double aspect = media::DisplayAspect(decoded.still->parameters, screen);
    // Scaled to the largest fit: one side meets the box, and neither side exceeds it.
    EXPECT_TRUE(size.x == box.x || size.y == box.y) << "it fills the box one way";
    EXPECT_LE(size.x, box.x);
    EXPECT_LE(size.y, box.y);
    // The one-pixel tolerance allows for rounding. At aspect 4/3, a height of 150 expects a width
    // near 200.
    EXPECT_NEAR(size.x, size.y * aspect, 1.0) << "the display aspect";

    const wxImage shown = bitmap.ConvertToImage();
    const media::RgbImage& image = decoded.still->image;
    constexpr int kCells = 4;
    const std::vector<Rgb> expected = CellMeans(image.pixels.data(), image.width, image.height, kCells);
    const std::vector<Rgb> actual = CellMeans(shown.GetData(), shown.GetWidth(), shown.GetHeight(), kCells);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].r, expected[i].r, 10.0) << "cell " << i;
        EXPECT_NEAR(actual[i].g, expected[i].g, 10.0) << "cell " << i;
        EXPECT_NEAR(actual[i].b, expected[i].b, 10.0) << "cell " << i;
    }
}

void PictureStripTest::ExpectGauge(int id, int position, int upper, bool red) const {
    const afx::BarGauge& gauge = Gauge(id);
    EXPECT_EQ(gauge.Position(), position) << "gauge " << id;
    EXPECT_EQ(gauge.Upper(), upper) << "gauge " << id;
    const wxColour colour = gauge.BarColour();
    // Counted as red when red is high and green and blue are low.
    const bool isRed = colour.Red() > 150 && colour.Green() < 90 && colour.Blue() < 90;
    EXPECT_EQ(isRed, red) << "gauge " << id << " colour " << colour.GetAsString().utf8_string();
}

Bytes PictureStripTest::StillFor(PictureKind kind, const std::string& path, const media::PictureShaping& shaping) const {
    const media::SlotPictureOutcome made = media::PrepareSlotPicture(
        *state, kind, path, media::LinkedMediaFunctions().convertPicture, shaping, SlotCapacity(kind));
    EXPECT_TRUE(made.picture) << made.problem;
    return made.picture ? made.picture->bytes : Bytes();
}

}  // namespace tavix::ui_testing
