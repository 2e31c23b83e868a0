// The road of one typical edit, through the real dialog: open an image, save
// the three pictures, replace one, compose, save the image, and check the
// saved image with the core as a box would read it.
#include <filesystem>

#include "core/editor_state.h"
#include "core/picture_block.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

struct QuietFrontEnd : FrontEnd {
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override { messages += text; }
    void SetPictureDisplay(PictureKind, const std::string&) override {}
    std::string messages;
};

Bytes PictureOf(const EditorState& state, PictureKind kind) {
    const uint8_t* bytes = state.pictures[Index(kind)].get();
    return Bytes(bytes, bytes + PictureSize(state, kind));
}

TEST_F(EditorDialogTest, TypicalEditSavesAnImageThatReopensWithTheReplacedPicture) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("原始.bin"));
    for (int display : {IDC_BOOT_PATH, IDC_MENU_PATH, IDC_BROADCAST_PATH}) EXPECT_EQ(Text(display), "已发现!");

    // A name typed without extension gets ".mpg".
    wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("开机画面")));
    wxTEST_DIALOG(Click(IDC_SAVE_MENU), ExpectSavePicture(PathInFolder("菜单背景.mpg")));
    wxTEST_DIALOG(Click(IDC_SAVE_BROADCAST), ExpectSavePicture(PathInFolder("广播背景.mpg")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("开机画面.mpg")), testing::LoadFixture("boot.mpg"));
    EXPECT_EQ(testing::ReadFile(PathInFolder("菜单背景.mpg")), testing::LoadFixture("menu.mpg"));
    EXPECT_EQ(testing::ReadFile(PathInFolder("广播背景.mpg")), testing::LoadFixture("broadcast.mpg"));
    EXPECT_EQ(Text(IDC_BOOT_PATH), PathInFolder("开机画面.mpg"));
    EXPECT_EQ(Text(IDC_MENU_PATH), PathInFolder("菜单背景.mpg"));
    EXPECT_EQ(Text(IDC_BROADCAST_PATH), PathInFolder("广播背景.mpg"));

    // An open dialog gives a name that does not exist as typed the default extension too.
    const std::string replacement = testing::FixturePath("replacement.mpg");
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(testing::FixturePath("replacement")));
    EXPECT_EQ(Text(IDC_BOOT_PATH), replacement);
    EXPECT_EQ(state->picturePaths[0], replacement);

    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("新画面")));
    EXPECT_EQ(state->binPath, PathInFolder("新画面.bin"));
    EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("原始.bin")) << "saving does not change the image's display";

    const Bytes saved = testing::ReadFile(PathInFolder("新画面.bin"));
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_NE(saved, original);

    EditorState reopened;
    ApplyProfile(reopened);
    ASSERT_EQ(ReadImage(reopened, PathInFolder("新画面.bin")), ReadResult::Read);
    QuietFrontEnd quiet;
    ASSERT_TRUE(LocatePictureBlock(reopened, quiet)) << quiet.messages;
    EXPECT_EQ(PictureOf(reopened, PictureKind::BootPicture), testing::LoadFixture("replacement.mpg"));
    EXPECT_EQ(PictureOf(reopened, PictureKind::MenuBackground), testing::LoadFixture("menu.mpg"));
    EXPECT_EQ(PictureOf(reopened, PictureKind::BroadcastBackground), testing::LoadFixture("broadcast.mpg"));

    // The three checksums are what a box's build tools would write.
    Bytes rechecked = saved;
    testing::WriteChecksums(rechecked, static_cast<uint32_t>(rechecked.size()));
    EXPECT_TRUE(rechecked == saved) << "a checksum of the saved image is wrong";
}

TEST_F(EditorDialogTest, SaveAllWritesTheDecodedBlockOfTheOpenImage) {
    const testing::Bytes tail = testing::MakeBlockTail(45000);
    const testing::Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(), tail);
    OpenImage(testing::MakeImage({}, block));
    wxTEST_DIALOG(Click(IDC_SAVE_ALL), ExpectSavePicture(PathInFolder("全部")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("全部.mpg")), block);
}

// Before any open the decoded size is 0 and the pictures empty: each save
// of a picture or the block writes an empty file, and a saved picture still
// counts as chosen. The image is not saved (image_size_test.cpp).
struct EarlySave {
    const char* name;
    int button;
    ExpectFileDialog (*expect)(const std::string& path);
    const char* file;
    int display;  // the picture display the save fills, or 0
};

constexpr EarlySave kEarlySaves[] = {
    {"SaveAll", IDC_SAVE_ALL, ExpectSavePicture, "全部.mpg", 0},
    {"SaveBootPicture", IDC_SAVE_BOOT, ExpectSavePicture, "开机.mpg", IDC_BOOT_PATH},
};

class EarlySaveTest : public EditorDialogTest, public ::testing::WithParamInterface<EarlySave> {};

TEST_P(EarlySaveTest, SavingBeforeAnyOpenWritesAnEmptyFile) {
    const std::string path = PathInFolder(GetParam().file);
    wxTEST_DIALOG(Click(GetParam().button), GetParam().expect(path));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end()))));
    EXPECT_TRUE(testing::ReadFile(path).empty());
    if (GetParam().display != 0) {
        EXPECT_EQ(Text(GetParam().display), path);
        EXPECT_TRUE(state->pictureChosen[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, EarlySaveTest, ::testing::ValuesIn(kEarlySaves),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavix::ui_testing
