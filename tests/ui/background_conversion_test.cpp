// A chosen file is converted, and the block fitted, on the editor's worker
// thread: the window answers meanwhile under the busy cursor, the strip
// shows the outcome once it is in, a later choice for a picture supersedes
// an earlier one still being made, and compose and save wait for the work in
// hand rather than use a strip half made. The conversions are held at a gate
// (held_conversions.h) for as long as each test needs.
#include <array>
#include <string>

#include <wx/app.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include "tests/ui/held_conversions.h"
#include "tests/ui/modal_expectations.h"
#include "tests/ui/picture_strip_fixture.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

const std::string kWidePng = WidePng();
const std::string kTestCard = testing::FixturePath("media/test_card_640x480.jpg");

constexpr const char kComposed[] = "合并完成，请保存 BIN 文件进行烧录!";

const std::string kBootNotComposed =
    "画面条上的开机画面还没有合成到 BIN 文件中。\n要先合成新画面再保存吗？\n\n"
    "是：先合成，成功后保存\n否：保存 BIN 文件，不含这些画面\n取消：不保存";

class HeldConversionTest : public PictureStripTest {
protected:
    HeldConversionTest() { converter = HeldConversion; }

    void SetUp() override {
        MakeNewConversionGate();
        PictureStripTest::SetUp();
    }
    // The dialog waits for the conversion it runs as it goes.
    void TearDown() override {
        gate().Open();
        PictureStripTest::TearDown();
    }

    static ConversionGate& gate() { return TheConversionGate(); }

    // Chooses the file for the boot picture and returns once its conversion
    // waits at the gate.
    void StartReplacingTheBootPicture(const std::string& path) const {
        const int arrivals = gate().Arrivals();
        wxTEST_DIALOG(ClickWithoutWaiting(IDC_REPLACE_BOOT), ExpectOpenPicture(path));
        ASSERT_TRUE(gate().WaitForArrivals(arrivals + 1)) << "no conversion of " << path;
    }

    void ClickThumb(PictureKind kind) const {
        wxMouseEvent click(wxEVT_LEFT_UP);
        afx::PictureStatic& thumb = Thumb(kind);
        click.SetEventObject(&thumb);
        thumb.HandleWindowEvent(click);
    }

    // The block compose made starts with the still.
    void ExpectBootPictureBurned(const Bytes& still) const {
        EXPECT_EQ(Bytes(state->block.get(), state->block.get() + still.size()), still);
    }

    void ExpectBootPictureAsOpened() const {
        EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!");
        EXPECT_EQ(Label(IDC_BOOT_SOURCE), "原画面");
        ExpectThumbnailShows(PictureKind::BootPicture, testing::LoadFixture("boot.mpg"));
    }
};

TEST_F(HeldConversionTest, TheWindowAnswersUnderTheBusyCursorWhileAReplacementIsMadeAndTheStripShowsItOnceMade) {
    OpenImage(testing::MakeFixtureImage());
    EXPECT_FALSE(wxIsBusy());
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);

    EXPECT_TRUE(wxIsBusy());
    ExpectBootPictureAsOpened();
    // The window answers: another picture opens at full size.
    wxTEST_DIALOG(ClickThumb(PictureKind::MenuBackground), ExpectPictureView("菜单背景 720×576，显示为 768×576", 768, 576));
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(wxIsBusy());

    gate().Open();
    // The strip shows the still, and the busy cursor is gone, at once.
    ASSERT_TRUE(HandleEventsUntil([this] { return Label(IDC_BOOT_SOURCE) != "原画面"; }));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
    EXPECT_EQ(Text(IDC_BOOT_PATH), kWidePng);
    ExpectThumbnailShows(PictureKind::BootPicture, StillFor(PictureKind::BootPicture, kWidePng));
    EXPECT_TRUE(Label(IDC_BLOCK_SIZE).starts_with("待合成画面区 ")) << Label(IDC_BLOCK_SIZE);
}

// Three files chosen in a row: the first is being converted, the second
// waits its turn and is dropped unconverted, the third is the choice. The
// first ends while the third is held, so that its outcome reaches the
// dialog before the third's: it must not be shown even for a moment.
TEST_F(HeldConversionTest, TheLastReplacementChosenWinsAndOnesBeforeItAreNeverShown) {
    OpenImage(testing::MakeFixtureImage());
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);
    const int arrivals = gate().Arrivals();
    wxTEST_DIALOG(ClickWithoutWaiting(IDC_REPLACE_BOOT), ExpectOpenPicture(testing::FixturePath("media/alpha_disc.png")));
    wxTEST_DIALOG(ClickWithoutWaiting(IDC_REPLACE_BOOT), ExpectOpenPicture(kTestCard));

    gate().LetThrough(1);
    ASSERT_TRUE(gate().WaitForArrivals(arrivals + 1));
    // The first's outcome was posted before the worker took the next job.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(wxIsBusy());
    ExpectBootPictureAsOpened();

    gate().Open();
    WaitWhileBusy();
    EXPECT_EQ(gate().Arrivals(), arrivals + 1) << "the second file was converted";
    EXPECT_EQ(Text(IDC_BOOT_PATH), kTestCard);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：test_card_640x480.jpg");
    const Bytes testCard = StillFor(PictureKind::BootPicture, kTestCard);
    ExpectThumbnailShows(PictureKind::BootPicture, testCard);
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    ExpectBootPictureBurned(testCard);
}

// Nothing has been shown of either file when compose is clicked: compose
// waits for the work in hand and burns the latest choice.
TEST_F(HeldConversionTest, ComposeWhileReplacementsAreMadeWaitsAndBurnsTheLatestChoice) {
    OpenImage(testing::MakeFixtureImage());
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);
    wxTEST_DIALOG(ClickWithoutWaiting(IDC_REPLACE_BOOT), ExpectOpenPicture(kTestCard));
    ExpectBootPictureAsOpened();

    gate().Open();
    wxTEST_DIALOG(ClickWithoutWaiting(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    EXPECT_FALSE(wxIsBusy());
    ExpectBootPictureBurned(StillFor(PictureKind::BootPicture, kTestCard));
    EXPECT_EQ(Text(IDC_BOOT_PATH), kTestCard);
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "合成后画面区 " + SizeText(state->K, "184,320"));
}

// Before the replacement is made, the image holds every picture the strip
// shows: a save that did not wait would ask nothing.
TEST_F(HeldConversionTest, SaveWhileAReplacementIsMadeAsksAboutItOnceMade) {
    OpenImage(testing::MakeFixtureImage());
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);
    gate().Open();
    wxTEST_DIALOG(ClickWithoutWaiting(IDC_SAVE_BIN), ExpectQuestion(kBootNotComposed, wxID_CANCEL));
    EXPECT_EQ(Text(IDC_BOOT_PATH), kWidePng);
}

TEST_F(HeldConversionTest, QuittingWhileAReplacementIsMadeAsksAboutItBeforeSaving) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);
    gate().Open();
    const std::string quit =
        "合成的新画面还没有保存到 BIN 文件。\n退出前要保存吗？\n\n"
        "是：保存 BIN 文件后退出\n否：不保存，直接退出\n取消：不退出";
    wxTEST_DIALOG(PressKey(WXK_ESCAPE), ExpectQuestion(quit, wxID_YES), ExpectQuestion(kBootNotComposed, wxID_CANCEL));
    EXPECT_TRUE(Window().IsShown());
}

// A change that the still being made depends on supersedes it: the still is
// made again for the new screen, fit or image, and only that one is shown
// and burned.
enum class Change { WideScreenChecked, FitChosenInTheView, AnotherImageOpened };

struct Supersession {
    const char* name;
    Change change;
    media::PictureShaping shaping;  // of the still made in the end
    media::ScreenShape screen;      // the thumbnail's
};

const Supersession kSupersessions[] = {
    {"WideScreenChecked", Change::WideScreenChecked, {media::ScreenShape::SixteenByNine, media::PictureFit::Bars},
     media::ScreenShape::SixteenByNine},
    {"FitChosenInTheView", Change::FitChosenInTheView, {media::ScreenShape::FourByThree, media::PictureFit::Fill},
     media::ScreenShape::FourByThree},
    {"AnotherImageOpened", Change::AnotherImageOpened, {}, media::ScreenShape::FourByThree},
};

// Its boot picture is an MPEG-1 still of 352 x 288: another slot format.
Bytes ImageOfAnotherSlotFormat() {
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[0] = testing::LoadFixture("media/mpeg1_still.m1v");
    return testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45000)));
}

class SupersessionTest : public HeldConversionTest, public ::testing::WithParamInterface<Supersession> {
protected:
    // Makes the change, without waiting for the work it starts.
    void MakeTheChange() const {
        switch (GetParam().change) {
            case Change::WideScreenChecked:
                ClickWithoutWaiting(IDC_WIDE_SCREEN);
                break;
            case Change::FitChosenInTheView:
                // The earlier choice, a converted picture, offers the fits.
                wxTEST_DIALOG(ClickThumb(PictureKind::BootPicture),
                              ExpectPictureView("开机画面 720×576，显示为 768×576", 768, 576).Doing([](wxDialog& view) {
                                  ClickControlWithoutWaiting(view, IDC_FIT_FILL);
                              }));
                break;
            case Change::AnotherImageOpened:
                testing::WriteFile(PathInFolder("另一台.bin"), ImageOfAnotherSlotFormat());
                wxTEST_DIALOG(ClickWithoutWaiting(IDOK), ExpectOpenImage(PathInFolder("另一台.bin")));
                break;
        }
    }
};

TEST_P(SupersessionTest, AChangeWhileAStillIsMadeHasItMadeAgainForTheChange) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kTestCard));
    const Bytes madeFirst = StillFor(PictureKind::BootPicture, kWidePng);
    gate().Hold();
    StartReplacingTheBootPicture(kWidePng);
    const int arrivals = gate().Arrivals();
    MakeTheChange();

    // The first conversion ends while the second waits: nothing of it shows.
    gate().LetThrough(1);
    ASSERT_TRUE(gate().WaitForArrivals(arrivals + 1)) << "the still is not made again";
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(wxIsBusy());
    EXPECT_EQ(Text(IDC_BOOT_PATH), GetParam().change == Change::AnotherImageOpened ? "已发现!" : kTestCard);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：test_card_640x480.jpg");

    gate().Open();
    WaitWhileBusy();
    const Bytes made = StillFor(PictureKind::BootPicture, kWidePng, GetParam().shaping);
    ASSERT_NE(made, madeFirst) << "the change makes no other still: the row proves nothing";
    EXPECT_EQ(Text(IDC_BOOT_PATH), kWidePng);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
    ExpectThumbnailShows(PictureKind::BootPicture, made, GetParam().screen);
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox(kComposed, "成功:", wxICON_NONE));
    ExpectBootPictureBurned(made);
}

INSTANTIATE_TEST_SUITE_P(Changes, SupersessionTest, ::testing::ValuesIn(kSupersessions),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavix::ui_testing
