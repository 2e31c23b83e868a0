// A picture at full size: the fit of a replaced picture chosen there, the
// safe-area frames over it, and the shape of a wide-screen television.
#include <cmath>
#include <string>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/radiobut.h>

#include "media/still_decoder.h"
#include "tests/ui/modal_expectations.h"
#include "tests/ui/picture_strip_fixture.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

constexpr const char kComposed[] = "合并完成，请保存 BIN 文件进行烧录!";

wxImage ShownPicture(wxDialog& view) {
    auto* picture = dynamic_cast<afx::PictureStatic*>(view.FindWindow(IDC_PICTURE_VIEW));
    return picture && picture->Picture().IsOk() ? picture->Picture().ConvertToImage() : wxImage();
}

int Brightness(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
}

class PictureViewTest : public PictureStripTest {
protected:
    // A click on the thumbnail, as the user opens the view.
    void ClickThumb(PictureKind kind) {
        wxMouseEvent click(wxEVT_LEFT_UP);
        afx::PictureStatic& thumb = Thumb(kind);
        click.SetEventObject(&thumb);
        thumb.HandleWindowEvent(click);
    }
};

// The 16:9 picture on the 4:3 screen: bars above and below at first; filled,
// the top line is picture. The strip and compose take the refitted still.
TEST_F(PictureViewTest, AFitChosenInTheViewMakesThePictureAgainAndComposeBurnsIt) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(WidePng()));
    wxTEST_DIALOG(ClickThumb(PictureKind::BootPicture),
             ExpectPictureView("开机画面 720×576，显示为 768×576", 768, 576).Doing([](wxDialog& view) {
                 EXPECT_TRUE(dynamic_cast<wxRadioButton*>(view.FindWindow(IDC_FIT_BARS))->GetValue());
                 EXPECT_LT(Brightness(ShownPicture(view), 384, 4), 30) << "a black bar at the top";
                 ClickControl(view, IDC_FIT_FILL);
                 EXPECT_GT(Brightness(ShownPicture(view), 384, 4), 60) << "the picture up to the top";
             }));
    const Bytes filled = StillFor(PictureKind::BootPicture, WidePng(), {media::ScreenShape::FourByThree, media::PictureFit::Fill});
    ExpectThumbnailShows(PictureKind::BootPicture, filled);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    EXPECT_EQ(Bytes(state->block.get(), state->block.get() + filled.size()), filled);

    // The choice holds for the picture: the view opens with it.
    wxTEST_DIALOG(ClickThumb(PictureKind::BootPicture),
             ExpectPictureView("开机画面 720×576，显示为 768×576", 768, 576).Doing([](wxDialog& view) {
                 EXPECT_TRUE(dynamic_cast<wxRadioButton*>(view.FindWindow(IDC_FIT_FILL))->GetValue());
             }));
}

// The opened picture, and a file used as it is, have no fit to choose.
TEST_F(PictureViewTest, APictureNotConvertedOffersNoFit) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_MENU), ExpectOpenPicture(testing::FixturePath("replacement.mpg")));
    for (PictureKind kind : {PictureKind::BootPicture, PictureKind::MenuBackground}) {
        SCOPED_TRACE(media::PictureTitle(kind));
        const std::string title = std::string(media::PictureTitle(kind)) + " 720×576，显示为 768×576";
        wxTEST_DIALOG(ClickThumb(kind), ExpectPictureView(title, 768, 576).Doing([](wxDialog& view) {
            for (int id : {IDC_FIT_BARS, IDC_FIT_FILL, IDC_FIT_STRETCH}) EXPECT_FALSE(view.FindWindow(id)->IsEnabled()) << id;
            EXPECT_TRUE(view.FindWindow(IDC_SAFE_AREA)->IsEnabled());
        }));
    }
}

// The frames are 3.5 % and 5 % in from each edge of the picture as shown:
// at 768 x 576, columns 27 and 38, lines 20 and 29. They are drawn on the
// view only: the still saved from it is the still itself. The toggle stays
// as the user left it for the next view.
TEST_F(PictureViewTest, TheSafeAreaFramesAreDrawnOverTheViewNeverIntoThePicture) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(ClickThumb(PictureKind::BroadcastBackground),
             ExpectPictureView("广播背景 720×576，显示为 768×576", 768, 576)
                 .Doing([](wxDialog& view) {
                     EXPECT_FALSE(dynamic_cast<wxCheckBox*>(view.FindWindow(IDC_SAFE_AREA))->GetValue()) << "off at first";
                     const wxImage before = ShownPicture(view);
                     ClickControl(view, IDC_SAFE_AREA);
                     const wxImage framed = ShownPicture(view);
                     ASSERT_TRUE(framed.IsOk());
                     // Action-safe: white; title-safe: yellow; each with a black line inside.
                     for (const auto& [x, y] : {std::pair{27, 288}, std::pair{384, 20}, std::pair{740, 288}}) {
                         EXPECT_EQ(Brightness(framed, x, y), 3 * 255) << x << "," << y;
                     }
                     EXPECT_EQ(framed.GetRed(38, 288), 255);
                     EXPECT_EQ(framed.GetGreen(38, 288), 0xE0);
                     EXPECT_EQ(framed.GetBlue(38, 288), 0);
                     EXPECT_EQ(Brightness(framed, 28, 288), 0);
                     // Between and inside the frames the picture is as it was.
                     for (const auto& [x, y] : {std::pair{33, 288}, std::pair{384, 288}, std::pair{5, 5}}) {
                         EXPECT_EQ(Brightness(framed, x, y), Brightness(before, x, y)) << x << "," << y;
                     }
                 })
                 .Exporting(),
             ExpectSavePicture(PathInFolder("广播背景")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("广播背景.mpg")), testing::LoadFixture("broadcast.mpg"));
    wxTEST_DIALOG(ClickThumb(PictureKind::MenuBackground),
             ExpectPictureView("菜单背景 720×576，显示为 768×576", 768, 576).Doing([](wxDialog& view) {
                 EXPECT_TRUE(dynamic_cast<wxCheckBox*>(view.FindWindow(IDC_SAFE_AREA))->GetValue());
                 EXPECT_EQ(Brightness(ShownPicture(view), 27, 288), 3 * 255);
             }));
}

// A box on a wide-screen television shows its 720x576 frame over the whole
// 16:9 screen: every picture is shown so, and a picture of another shape is
// made for that screen. Back to 4:3, it is made for 4:3 again.
TEST_F(PictureViewTest, AWideScreenTelevisionShowsAndMakesEveryPictureAt16By9) {
    OpenImage(testing::MakeFixtureImage());
    const std::string square = testing::FixturePath("media/test_card_640x480.jpg");
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(square));
    Click(IDC_WIDE_SCREEN);
    const media::ScreenShape wide = media::ScreenShape::SixteenByNine;
    const Bytes made = StillFor(PictureKind::BootPicture, square, {wide, media::PictureFit::Bars});
    ExpectThumbnailShows(PictureKind::BootPicture, made, wide);
    ExpectThumbnailShows(PictureKind::MenuBackground, testing::LoadFixture("menu.mpg"), wide);
    wxTEST_DIALOG(ClickThumb(PictureKind::BootPicture), ExpectPictureView("开机画面 720×576，显示为 1024×576", 1024, 576).Doing([](wxDialog& view) {
        // The 4:3 picture between bars at the sides of the 16:9 screen.
        EXPECT_LT(Brightness(ShownPicture(view), 20, 288), 30);
    }));
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    EXPECT_EQ(Bytes(state->block.get(), state->block.get() + made.size()), made);

    Click(IDC_WIDE_SCREEN);
    ExpectThumbnailShows(PictureKind::BootPicture, StillFor(PictureKind::BootPicture, square));
}

}  // namespace
}  // namespace tavix::ui_testing
