// The picture strip: each thumbnail shows the picture the next compose puts
// in its slot, at its display aspect, with its size against the slot's; a
// replacement is made into its still at once, and compose and save use
// exactly that still.
#include <array>
#include <filesystem>
#include <string>

#include <wx/tooltip.h>

#include "core/file_io.h"
#include "core/picture_block.h"
#include "media/media_functions.h"
#include "media/slot_picture.h"
#include "media/still_decoder.h"
#include "tests/ui/modal_expectations.h"
#include "tests/ui/picture_strip_fixture.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

const std::string kPng = WidePng();

// Asked before another open drops a composed image that was not saved.
constexpr const char kLetComposedImageGo[] =
    "合成的新画面还没有保存到 BIN 文件，打开其他文件后将丢失。\n打开前要保存吗？\n\n"
    "是：保存 BIN 文件后打开\n否：不保存，直接打开\n取消：不打开";

// The broadcast background runs 302 bytes past its slot into the tail.
Bytes ImageWithAnOversizedBroadcastBackground() {
    const std::array<Bytes, 3> pictures = testing::FixturePictures();
    Bytes block = testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45000));
    const Bytes padded = testing::PadPicture(pictures[2], 45000);
    std::copy(padded.begin(), padded.end(), block.begin() + kBroadcastSlotStart);
    return testing::MakeImage({}, block);
}

struct OpenedImage {
    const char* name;
    Bytes (*make)();
    std::array<const char*, kPictureCount> sizeTexts;
    std::array<bool, kPictureCount> over;
    std::array<int, kPictureCount> sizes;
};

const OpenedImage kOpenedImages[] = {
    {"FixturePictures", [] { return testing::MakeFixtureImage(); },
     {"37,539 / 44,877 字节", "38,419 / 44,732 字节", "41,214 / 44,698 字节"}, {false, false, false},
     {37539, 38419, 41214}},
    {"BroadcastOverItsSlot", ImageWithAnOversizedBroadcastBackground,
     {"37,539 / 44,877 字节", "38,419 / 44,732 字节", "45,000 / 44,698 字节"}, {false, false, true},
     {37539, 38419, 45000}},
};

class OpenedImageStripTest : public PictureStripTest, public ::testing::WithParamInterface<OpenedImage> {};

TEST_P(OpenedImageStripTest, ShowsEachPictureOfTheImageWithItsSizeAgainstItsSlotRedOnlyWhenOver) {
    OpenImage(GetParam().make());
    constexpr std::array<int, kPictureCount> kLimits = {44877, 44732, 44698};
    for (PictureKind kind : kAllPictures) {
        const int k = Index(kind);
        ExpectThumbnailShows(kind, BytesOf(*state, kind));
        EXPECT_EQ(Label(kColumns[k].source), "原画面");
        EXPECT_EQ(Label(kColumns[k].size), GetParam().sizeTexts[k]);
        EXPECT_EQ(Label(kColumns[k].quality), "");
        // A bar over its limit is full.
        ExpectGauge(kColumns[k].gauge, std::min(GetParam().sizes[k], kLimits[k]), kLimits[k], GetParam().over[k]);
    }
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "画面区压缩后 " + SizeText(state->K, "184,320") + "（打开的 BIN 文件）");
    ExpectGauge(IDC_BLOCK_GAUGE, static_cast<int>(state->K), 184320, false);
}

INSTANTIATE_TEST_SUITE_P(Images, OpenedImageStripTest, ::testing::ValuesIn(kOpenedImages),
                         [](const auto& row) { return std::string(row.param.name); });

// At a new DPI the system gives the dialog's font its size for it: the
// controls take their places again in the new dialog units, and each
// thumbnail is drawn anew to fill its new box.
TEST_F(PictureStripTest, AtANewDpiEachThumbnailIsDrawnAgainForItsNewBox) {
    OpenImage(testing::MakeFixtureImage());
    const wxSize box = Thumb(PictureKind::BootPicture).GetClientSize();
    wxFont font = Window().GetFont();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 1.5);
    Window().SetFont(font);
    wxDPIChangedEvent changed(wxSize(96, 96), wxSize(144, 144));
    Window().HandleWindowEvent(changed);
    EXPECT_EQ(Window().GetClientSize(), Window().ConvertDialogToPixels(wxSize(319, 284)));
    EXPECT_GT(Thumb(PictureKind::BootPicture).GetClientSize().x, box.x * 5 / 4) << "the boxes grew with the font";
    for (const PictureKind kind : kAllPictures) ExpectThumbnailShows(kind, BytesOf(*state, kind));
}

// Where the display has several pixels to each of the window's (GDK_SCALE),
// a thumbnail is drawn with all of them rather than enlarged.
TEST_F(PictureStripTest, EachThumbnailIsDrawnWithEveryPixelOfTheDisplay) {
    OpenImage(testing::MakeFixtureImage());
    for (const PictureKind kind : kAllPictures) {
        const double scale = Thumb(kind).GetContentScaleFactor();
        const wxBitmap& bitmap = Thumb(kind).Picture();
        ASSERT_TRUE(bitmap.IsOk()) << media::PictureTitle(kind);
        EXPECT_EQ(bitmap.GetScaleFactor(), scale) << media::PictureTitle(kind);
        EXPECT_NEAR(bitmap.GetWidth(), bitmap.GetLogicalWidth() * scale, 1.0) << media::PictureTitle(kind);
        EXPECT_NEAR(bitmap.GetHeight(), bitmap.GetLogicalHeight() * scale, 1.0) << media::PictureTitle(kind);
    }
}

TEST_F(PictureStripTest, BeforeAnyOpenEachThumbnailSaysToOpenAnImageAndAClickOpensNothing) {
    for (const Column& column : kColumns) {
        EXPECT_FALSE(dynamic_cast<afx::PictureStatic*>(Window().FindWindow(column.thumb))->Picture().IsOk());
        EXPECT_EQ(Label(column.thumb), "打开 BIN 文件后显示");
        EXPECT_EQ(Label(column.size), "");
        ExpectGauge(column.gauge, 0, 1, false);
    }
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "");
    Click(IDC_BOOT_THUMB);  // no viewer: the guard fails any dialog
}

TEST_F(PictureStripTest, AReplacingPngIsShownAsTheConvertedStillMarkedWithItsFileAndQuality) {
    OpenImage(testing::MakeFixtureImage());
    const Bytes expected = StillFor(PictureKind::BootPicture, kPng);
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    EXPECT_EQ(Text(IDC_BOOT_PATH), kPng);
    ExpectThumbnailShows(PictureKind::BootPicture, expected);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
    EXPECT_EQ(Label(IDC_BOOT_SIZE), SizeText(expected.size(), "44,877"));
    ExpectGauge(IDC_BOOT_GAUGE, static_cast<int>(expected.size()), 44877, false);
    const std::string quality = Label(IDC_BOOT_QUALITY);
    EXPECT_EQ(quality.rfind("已转换 PSNR ", 0), 0u) << quality;
    EXPECT_EQ(quality.substr(quality.size() - 3), " dB") << quality;
    // The other two still show the image's own.
    EXPECT_EQ(Label(IDC_MENU_SOURCE), "原画面");
    ExpectThumbnailShows(PictureKind::MenuBackground, testing::LoadFixture("menu.mpg"));
}

// "&" marks a mnemonic in a label; in a file name it is only a character.
TEST_F(PictureStripTest, AFileNameWithAnAmpersandIsShownAsItIs) {
    OpenImage(testing::MakeFixtureImage());
    const std::string replacement = PathInFolder("R&D 开机.mpg");
    testing::WriteFile(replacement, testing::LoadFixture("replacement.mpg"));
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(replacement));
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：R&D 开机.mpg");
}

// The case the strip is for: a replacement chosen for one image is still
// chosen when the next image opens, and compose would burn it there too.
TEST_F(PictureStripTest, OpeningAnotherImageShowsTheEarlierReplacementMadeForTheNewImage) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    const std::array<Bytes, 3> fixtures = testing::FixturePictures();
    const Bytes other = testing::MakeImage({}, testing::MakeDecodedBlock({fixtures[2], fixtures[0], fixtures[1]},
                                                                         testing::MakeBlockTail(45000)));
    OpenImage(other, "下一台.bin");
    EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!");
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
    ExpectThumbnailShows(PictureKind::BootPicture, StillFor(PictureKind::BootPicture, kPng));
    EXPECT_EQ(Label(IDC_MENU_SOURCE), "原画面");
    ExpectThumbnailShows(PictureKind::MenuBackground, fixtures[0]);
    ExpectThumbnailShows(PictureKind::BroadcastBackground, fixtures[1]);
}

// The next open makes each chosen file again; one that cannot be made any
// more is named at the open, and in its picture's place.
TEST_F(PictureStripTest, AChosenFileGoneBeforeTheNextOpenIsNamedThereAndInItsPicturesPlace) {
    OpenImage(testing::MakeFixtureImage());
    const std::string logo = PathInFolder("标志.png");
    testing::WriteFile(logo, testing::LoadFixture("media/hd_bars_1920x1080.png"));
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(logo));
    std::filesystem::remove(tavix::PathFromUtf8(logo));
    testing::WriteFile(PathInFolder("下一台.bin"), testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder("下一台.bin")),
                  ExpectError("开机画面文件错误，无法打开!"));
    EXPECT_TRUE(state->pictureChosen[0]) << "compose will say it again";
    EXPECT_FALSE(Thumb(PictureKind::BootPicture).Picture().IsOk());
    EXPECT_EQ(Label(IDC_BOOT_THUMB), "开机画面文件错误，无法打开!");
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已选：标志.png");
}

TEST_F(PictureStripTest, ComposeBurnsTheStillsTheStripShowsAndShowsTheCodedBlockAgainstTheLimit) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    wxTEST_DIALOG(Click(IDC_SAVE_MENU), ExpectSavePicture(PathInFolder("菜单背景.mpg")));
    wxTEST_DIALOG(Click(IDC_SAVE_BROADCAST), ExpectSavePicture(PathInFolder("广播背景.mpg")));
    // A saved picture is the opened one itself.
    EXPECT_EQ(Label(IDC_MENU_SOURCE), "原画面");
    EXPECT_EQ(Label(IDC_MENU_QUALITY), "原样使用，与原画面相同");
    const Bytes boot = StillFor(PictureKind::BootPicture, kPng);

    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "合成后画面区 " + SizeText(state->K, "184,320"));
    ExpectGauge(IDC_BLOCK_GAUGE, static_cast<int>(state->K), 184320, false);
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("新.bin")));

    EditorState reopened;
    ApplyProfile(reopened);
    ASSERT_EQ(ReadImage(reopened, PathInFolder("新.bin")), ReadResult::Read);
    struct : FrontEnd {
        void ShowMessage(const std::string& text, const std::string&, MessageIcon) override { ADD_FAILURE() << text; }
        void SetPictureDisplay(PictureKind, const std::string&) override {}
    } quiet;
    ASSERT_TRUE(LocatePictureBlock(reopened, quiet));
    EXPECT_EQ(BytesOf(reopened, PictureKind::BootPicture), boot);
    EXPECT_EQ(BytesOf(reopened, PictureKind::MenuBackground), testing::LoadFixture("menu.mpg"));
    EXPECT_EQ(BytesOf(reopened, PictureKind::BroadcastBackground), testing::LoadFixture("broadcast.mpg"));
}

// Three stills of noise, chosen as MPG files and so used as they are, leave
// the encoder nothing to shorten: with a long tail the new block comes out
// over the chip's limit, and the foot of the strip says by how much, in red,
// beside compose's own message.
TEST_F(PictureStripTest, AComposeOverTheChipsLimitShowsTheBlockItWouldNeedInRed) {
    const Bytes original = testing::MakeImage(
        {}, testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(150000)));
    OpenImage(original);
    const std::string noise = testing::FixturePath("media/noise_176x144.png");
    std::array<std::string, kPictureCount> stillFiles;
    for (PictureKind kind : kAllPictures) {
        stillFiles[Index(kind)] = PathInFolder("噪声" + std::to_string(Index(kind)) + ".mpg");
        testing::WriteFile(stillFiles[Index(kind)], StillFor(kind, noise));
    }
    for (PictureKind kind : kAllPictures) {
        wxTEST_DIALOG(Click(kColumns[Index(kind)].replace), ExpectOpenPicture(stillFiles[Index(kind)]));
    }

    // The same block measured, and composed, on a copy of the editor's state.
    EditorState copy;
    ApplyProfile(copy);
    ASSERT_EQ(ReadImage(copy, PathInFolder("原始.bin")), ReadResult::Read);
    struct : FrontEnd {
        void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
        void SetPictureDisplay(PictureKind, const std::string&) override {}
    } quiet;
    ASSERT_TRUE(LocatePictureBlock(copy, quiet));
    std::array<Bytes, kPictureCount> stills;
    std::array<PictureBytes, kPictureCount> pictures;
    for (PictureKind kind : kAllPictures) {
        stills[Index(kind)] = StillFor(kind, noise);
        pictures[Index(kind)] = PictureBytes{stills[Index(kind)].data(), stills[Index(kind)].size()};
    }
    const std::optional<uint32_t> needed = CodedBlockSize(copy, pictures);
    ASSERT_TRUE(needed);
    ASSERT_GE(*needed, 184320u) << "the fixture no longer goes over the limit";
    ASSERT_FALSE(Compose(copy, quiet, AllInMemory(pictures)));

    // The foot says so before compose is tried, and compose says it again.
    const std::string over = "合成需要 " + SizeText(*needed, "184,320") + "，超出存放区";
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), over);
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectError(std::to_string(*needed - 184320) + " 字节超出存放区，请缩小 MPG 文件!"));
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), over);
    ExpectGauge(IDC_BLOCK_GAUGE, 184320, 184320, true);
    EXPECT_TRUE(Bytes(state->image.get(), state->image.get() + 0x100000) == original) << "the image is unchanged";

    // The refused block is not kept: the image as opened saves, and checks.
    const std::string notComposed = "画面条上的开机画面、菜单背景、广播背景还没有合成到 BIN 文件中。\n要先合成新画面再保存吗？\n\n"
                                    "是：先合成，成功后保存\n否：保存 BIN 文件，不含这些画面\n取消：不保存";
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(notComposed, wxID_NO), ExpectSaveImage(PathInFolder("原样.bin")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("原样.bin")), original);

    // Choosing the image's own pictures again shows the opened block again,
    // not the refused one. (Its long tail has it over the limit too.)
    for (PictureKind kind : kAllPictures) {
        wxTEST_DIALOG(Click(kColumns[Index(kind)].save),
                      ExpectSavePicture(PathInFolder("原" + std::to_string(Index(kind)) + ".mpg")));
    }
    EXPECT_EQ(state->K, copy.K);
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "画面区压缩后 " + SizeText(copy.K, "184,320") + "（打开的 BIN 文件）");
}

// The same pictures given as PNG files are converted, and converted together
// they are made smaller until the block fits: compose succeeds, and the
// strip shows the smaller stills that were burned.
TEST_F(PictureStripTest, PicturesConvertedTogetherAreFittedToTheChipsLimit) {
    OpenImage(testing::MakeImage({}, testing::MakeDecodedBlock(testing::FixturePictures(), testing::MakeBlockTail(150000))));
    const std::string noise = testing::FixturePath("media/noise_176x144.png");
    std::array<size_t, kPictureCount> slotSized;
    for (PictureKind kind : kAllPictures) slotSized[Index(kind)] = StillFor(kind, noise).size();
    for (const Column& column : kColumns) wxTEST_DIALOG(Click(column.replace), ExpectOpenPicture(noise));
    // Before compose: each picture's share, and the block they make together.
    for (const Column& column : kColumns) {
        const std::string quality = Label(column.quality);
        EXPECT_NE(quality.find("为画面区压小"), std::string::npos) << quality;
    }
    const std::string planned = Label(IDC_BLOCK_SIZE);
    EXPECT_TRUE(planned.starts_with("待合成画面区 ")) << planned;

    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    EXPECT_EQ(planned, "待合成画面区 " + SizeText(state->K, "184,320")) << "compose made the block the strip showed";
    EXPECT_LT(state->K, 184320u);
    EXPECT_GT(state->K, 184320u * 95 / 100) << "most of the room left is given to the pictures";
    ASSERT_TRUE(SplitDecodedBlock(*state));
    for (PictureKind kind : kAllPictures) {
        const size_t burned = PictureSize(*state, kind);
        EXPECT_LT(burned, slotSized[Index(kind)]);
        static constexpr const char* kSlotLimits[kPictureCount] = {"44,877", "44,732", "44,698"};
        EXPECT_EQ(Label(kColumns[Index(kind)].size), SizeText(burned, kSlotLimits[Index(kind)]));
    }
}

// One replaced picture is enough: the foot shows the block compose would
// make with it and the image's other two pictures, and compose makes it.
TEST_F(PictureStripTest, TheFootShowsTheBlockComposeWouldMakeBeforeCompose) {
    OpenImage(testing::MakeFixtureImage());
    const std::string opened = Label(IDC_BLOCK_SIZE);
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    const std::string planned = Label(IDC_BLOCK_SIZE);
    EXPECT_TRUE(planned.starts_with("待合成画面区 ")) << planned;
    EXPECT_NE(planned, opened);
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    EXPECT_EQ(planned, "待合成画面区 " + SizeText(state->K, "184,320"));
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "合成后画面区 " + SizeText(state->K, "184,320"));
}

// Its PSNR is measured against the enlarged picture: it would promise a
// sharpness the television will not show.
TEST_F(PictureStripTest, APictureBlownUpMoreThanTwiceSaysItWillLookSoftInsteadOfItsPsnr) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_MENU), ExpectOpenPicture(testing::FixturePath("media/alpha_disc.png")));
    EXPECT_EQ(Label(IDC_MENU_QUALITY), "原图仅 320×240，放大后会模糊");
}

// A text the strip's column cannot hold ends in an ellipsis, and shows whole
// in its tooltip; one that fits has none.
TEST_F(PictureStripTest, ATextTooLongForItsColumnShowsWholeInItsTooltip) {
    OpenImage(testing::MakeFixtureImage());
    const std::string name = "客户张先生的机顶盒开机画面第三版最终修改稿.png";
    const std::string logo = PathInFolder(name);
    testing::WriteFile(logo, testing::LoadFixture("media/hd_bars_1920x1080.png"));
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(logo));
    const wxToolTip* tip = Window().FindWindow(IDC_BOOT_SOURCE)->GetToolTip();
    ASSERT_NE(tip, nullptr) << "a long name has no tooltip";
    EXPECT_EQ(tip->GetTip().utf8_string(), "已替换：" + name);
    EXPECT_EQ(Window().FindWindow(IDC_MENU_SOURCE)->GetToolTip(), nullptr) << "原画面 fits";
}

// A file changed on disk after it was chosen is made again before compose
// burns it: never the bytes of the file as it was.
TEST_F(PictureStripTest, ComposeMakesAFileChangedSinceItWasChosenAgain) {
    OpenImage(testing::MakeFixtureImage());
    const std::string logo = PathInFolder("标志.png");
    testing::WriteFile(logo, testing::LoadFixture("media/hd_bars_1920x1080.png"));
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(logo));
    for (int k : {1, 2}) {
        wxTEST_DIALOG(Click(kColumns[k].replace), ExpectOpenPicture(testing::FixturePath("replacement.mpg")));
    }
    testing::WriteFile(logo, testing::LoadFixture("media/alpha_disc.png"));
    const Bytes changed = StillFor(PictureKind::BootPicture, logo);
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    EXPECT_EQ(Bytes(state->block.get(), state->block.get() + changed.size()), changed);
    ExpectThumbnailShows(PictureKind::BootPicture, changed);
}

// 保存 is the way back to the dump's own picture: it writes the picture the
// open found, whatever replaced it, and chooses that file.
TEST_F(PictureStripTest, SavingAReplacedPictureWritesTheOpenedPictureAndChoosesItAgain) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("开机画面")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("开机画面.mpg")), testing::LoadFixture("boot.mpg"));
    EXPECT_EQ(Text(IDC_BOOT_PATH), PathInFolder("开机画面.mpg"));
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "原画面");
    ExpectThumbnailShows(PictureKind::BootPicture, testing::LoadFixture("boot.mpg"));
}

// A compose changes the image, not the pictures the open found; the next
// open brings its own.
TEST_F(PictureStripTest, SavingAfterAComposeAndAnotherOpenWritesThePictureOfTheImageOpenedLast) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    wxTEST_DIALOG(Click(IDC_SAVE_MENU), ExpectSavePicture(PathInFolder("菜单背景.mpg")));
    wxTEST_DIALOG(Click(IDC_SAVE_BROADCAST), ExpectSavePicture(PathInFolder("广播背景.mpg")));
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("合成后.mpg")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("合成后.mpg")), testing::LoadFixture("boot.mpg"));

    const std::array<Bytes, 3> fixtures = testing::FixturePictures();
    testing::WriteFile(PathInFolder("下一台.bin"),
                       testing::MakeImage({}, testing::MakeDecodedBlock({fixtures[2], fixtures[0], fixtures[1]},
                                                                        testing::MakeBlockTail(45000))));
    // The composed image is let go unsaved; the question about it has tests of its own.
    wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kLetComposedImageGo, wxID_NO), ExpectOpenImage(PathInFolder("下一台.bin")));
    wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("下一台开机.mpg")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("下一台开机.mpg")), fixtures[2]);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "原画面");
}

// The converted replacement is exported from its full-size view, as the
// still compose would burn; the choice stays the replacing file.
TEST_F(PictureStripTest, TheFullSizeViewSavesTheStillItShowsWithoutChangingTheChoice) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    const Bytes converted = StillFor(PictureKind::BootPicture, kPng);
    wxMouseEvent click(wxEVT_LEFT_UP);
    afx::PictureStatic& thumb = Thumb(PictureKind::BootPicture);
    click.SetEventObject(&thumb);
    wxTEST_DIALOG(thumb.HandleWindowEvent(click),
                  ExpectPictureView("开机画面 720×576，显示为 768×576", 768, 576).Exporting(),
                  ExpectSavePicture(PathInFolder("开机画面")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("开机画面.mpg")), converted);
    EXPECT_EQ(state->picturePaths[0], kPng);
    EXPECT_EQ(Text(IDC_BOOT_PATH), kPng);
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已替换：hd_bars_1920x1080.png");
}

struct UnusableFile {
    const char* name;
    const char* file;  // from tests/fixtures
};

// A file that does not exist: command_failures_test.cpp.
const UnusableFile kUnusableFiles[] = {
    {"CutShortPng", "media/cut_short.png"},
    {"SoundOnly", "media/sound_only.ts"},
};

class UnusableFileTest : public PictureStripTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableFileTest, ReplacingWithItSaysWhatWouldWorkAndKeepsTheChoiceBefore) {
    OpenImage(testing::MakeFixtureImage());
    const std::string path = testing::FixturePath(GetParam().file);
    const media::SlotPictureOutcome refusal = media::PrepareSlotPicture(*state, PictureKind::MenuBackground, path,
                                                                           media::LinkedMediaFunctions().convertPicture);
    ASSERT_FALSE(refusal.picture);
    EXPECT_NE(refusal.problem.find("菜单背景"), std::string::npos) << "names the picture: " << refusal.problem;
    wxTEST_DIALOG(Click(IDC_REPLACE_MENU), ExpectOpenPicture(path), ExpectError(refusal.problem));
    EXPECT_FALSE(state->pictureChosen[1]);
    EXPECT_EQ(Text(IDC_MENU_PATH), "已发现!");
    EXPECT_EQ(Label(IDC_MENU_SOURCE), "原画面");
    ExpectThumbnailShows(PictureKind::MenuBackground, testing::LoadFixture("menu.mpg"));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, ::testing::ValuesIn(kUnusableFiles),
                         [](const auto& row) { return std::string(row.param.name); });

// An image whose pictures are not found has no slots to show or convert
// for; the choice stays, and waits for the next open.
TEST_F(PictureStripTest, AFailedOpenShowsNoPicturesButKeepsTheChosenFilesNames) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kPng));
    testing::WriteFile(PathInFolder("擦除.bin"), Bytes(0x100000, 0xFF));
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder("擦除.bin")), ExpectError("无法找到图片数据!"),
                  ExpectError("无法找到开机画面区，请确认 BIN 文件正确性!"));
    for (const Column& column : kColumns) {
        EXPECT_FALSE(dynamic_cast<afx::PictureStatic*>(Window().FindWindow(column.thumb))->Picture().IsOk());
        EXPECT_EQ(Label(column.size), "");
        ExpectGauge(column.gauge, 0, 1, false);
    }
    EXPECT_EQ(Label(IDC_BOOT_SOURCE), "已选：hd_bars_1920x1080.png");
    EXPECT_EQ(Label(IDC_BOOT_THUMB), "打开 BIN 文件后转换");
    EXPECT_EQ(Label(IDC_MENU_THUMB), "打开 BIN 文件后显示");
    EXPECT_EQ(Label(IDC_BLOCK_SIZE), "");

    // The next good image makes the file into its still again.
    OpenImage(testing::MakeFixtureImage(), "好.bin");
    ExpectThumbnailShows(PictureKind::BootPicture, StillFor(PictureKind::BootPicture, kPng));
}

// A picture the decoder cannot show says so in its place; its size still counts.
TEST_F(PictureStripTest, APictureThatDoesNotDecodeShowsWhyInPlaceOfTheImage) {
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    // A sequence header and end code around nothing a decoder can use.
    pictures[1] = Bytes(pictures[1].begin(), pictures[1].begin() + 12);
    pictures[1].insert(pictures[1].end(), {0x00, 0x00, 0x01, 0xB7});
    OpenImage(testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45000))));
    const media::DecodeOutcome decoded = media::DecodeStill(pictures[1].data(), pictures[1].size());
    ASSERT_FALSE(decoded.still);
    EXPECT_FALSE(Thumb(PictureKind::MenuBackground).Picture().IsOk());
    EXPECT_EQ(Label(IDC_MENU_THUMB), "无法显示：" + decoded.problem);
    EXPECT_EQ(Label(IDC_MENU_SIZE), "16 / 44,732 字节");
    Click(IDC_MENU_THUMB);  // nothing to look at closer: no viewer
}

TEST_F(PictureStripTest, AClickOnAThumbnailOpensThePictureAtItsFullDisplaySize) {
    OpenImage(testing::MakeFixtureImage());
    wxMouseEvent click(wxEVT_LEFT_UP);
    afx::PictureStatic& thumb = Thumb(PictureKind::BroadcastBackground);
    click.SetEventObject(&thumb);
    // The fixtures are 720 x 576: a standard-definition frame fills the 4:3
    // screen, whatever aspect code its header carries.
    wxTEST_DIALOG(thumb.HandleWindowEvent(click), ExpectPictureView("广播背景 720×576，显示为 768×576", 768, 576));
}

}  // namespace
}  // namespace tavix::ui_testing
