// Each failure of a command: the message the user sees, and what the editor
// state, the displays and the disk look like afterwards.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <tuple>
#include <vector>

#include "core/file_io.h"
#include "core/picture_block.h"
#include "res/resource.h"
#include "tests/support/write_faults.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

constexpr int kPictureDisplays[] = {IDC_BOOT_PATH, IDC_MENU_PATH, IDC_BROADCAST_PATH};

Bytes ImageInEditor(const EditorState& state) {
    return Bytes(state.image.get(), state.image.get() + state.profile.imageSize);
}

TEST_F(EditorDialogTest, OpenOfAFileThatCannotBeOpenedShowsThePathAndKeepsTheImage) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    const std::string missing = PathInFolder("不存在/原始.bin");
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(missing), ExpectError("BIN 文件错误，无法打开!"));
    EXPECT_EQ(Text(IDC_BIN_PATH), missing);
    EXPECT_EQ(state->binPath, missing);
    EXPECT_TRUE(ImageInEditor(*state) == original);
    for (int display : kPictureDisplays) EXPECT_EQ(Text(display), "已发现!");
}

struct UnreadableImage {
    const char* name;
    Bytes (*make)();
    const char* locateMessage;
};

Bytes ErasedFlash() { return Bytes(0x100000, 0xFF); }

// The broadcast background has lost its sequence end code.
Bytes BlockWithTwoPictures() {
    std::array<Bytes, 3> pictures = testing::FixturePictures();
    pictures[2].back() = 0xB6;
    return testing::MakeImage({}, testing::MakeDecodedBlock(pictures, testing::MakeBlockTail(45000)));
}

class UnreadableImageTest : public EditorDialogTest, public ::testing::WithParamInterface<UnreadableImage> {};

TEST_P(UnreadableImageTest, OpenShowsTheLocateMessageThenTheAreaMessageAndClearsTheDisplays) {
    OpenImage(testing::MakeFixtureImage());
    const Bytes unreadable = GetParam().make();
    testing::WriteFile(PathInFolder("坏.bin"), unreadable);
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder("坏.bin")), ExpectError(GetParam().locateMessage),
                  ExpectError("无法找到开机画面区，请确认 BIN 文件正确性!"));
    for (int display : kPictureDisplays) EXPECT_EQ(Text(display), "");
    EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("坏.bin"));
    EXPECT_TRUE(ImageInEditor(*state) == unreadable) << "the image is replaced by the file read";
}

INSTANTIATE_TEST_SUITE_P(Images, UnreadableImageTest,
                         ::testing::Values(UnreadableImage{"ErasedFlash", ErasedFlash, "无法找到图片数据!"},
                                           UnreadableImage{"TwoPictures", BlockWithTwoPictures, "没有 3 副画面!"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The chosen files name files, not parts of an image: an open whose split
// fails clears the displays but keeps them, and keeps the pictures of the
// last image whose split succeeded.
TEST_F(EditorDialogTest, AFailedOpenClearsTheDisplaysButKeepsTheChosenFilesAndTheLastPictures) {
    OpenImage(testing::MakeFixtureImage());
    const std::string replacement = testing::FixturePath("replacement.mpg");
    for (int replace : {IDC_REPLACE_BOOT, IDC_REPLACE_MENU, IDC_REPLACE_BROADCAST}) {
        wxTEST_DIALOG(Click(replace), ExpectOpenPicture(replacement));
    }
    const Bytes twoPictures = BlockWithTwoPictures();
    testing::WriteFile(PathInFolder("两幅.bin"), twoPictures);
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder("两幅.bin")), ExpectError("没有 3 副画面!"),
                  ExpectError("无法找到开机画面区，请确认 BIN 文件正确性!"));
    for (int display : kPictureDisplays) EXPECT_EQ(Text(display), "");
    for (int k = 0; k < kPictureCount; ++k) {
        EXPECT_TRUE(state->pictureChosen[k]);
        EXPECT_EQ(state->picturePaths[k], replacement);
    }

    wxTEST_DIALOG(Click(IDC_SAVE_MENU), ExpectSavePicture(PathInFolder("菜单.mpg")));
    EXPECT_EQ(testing::ReadFile(PathInFolder("菜单.mpg")), testing::LoadFixture("menu.mpg"));

    // Compose no longer asks for files, but will not write into an image
    // whose pictures were not found.
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectError("请先打开一个能找到 3 副画面的 BIN 文件!"));
    EXPECT_TRUE(ImageInEditor(*state) == twoPictures);
}

// Paths a file dialog can give that name no file the command can use.
struct OddPathCommand {
    const char* name;
    int button;
    ExpectFileDialog (*expect)(const std::string& path);
    const char* extension;
    const char* message;
};

constexpr OddPathCommand kOddPathCommands[] = {
    {"OpenBin", IDOK, ExpectOpenImage, ".bin", "BIN 文件错误，无法打开!"},
    {"SaveBin", IDC_SAVE_BIN, ExpectSaveImage, ".bin", "文件错误，无法打开!"},
    {"SavePicture", IDC_SAVE_BOOT, ExpectSavePicture, ".mpg", "MPG 文件错误，无法打开!"},
    {"SaveAll", IDC_SAVE_ALL, ExpectSavePicture, ".mpg", "文件错误，无法打开!"},
};

class OddPathTest : public EditorDialogTest, public ::testing::WithParamInterface<OddPathCommand> {};

// A folder is what the user chose: the command says it cannot use it, and
// neither reads nor overwrites the file of that name with the extension.
// An image is open first, since the image is saved only once one was read.
TEST_P(OddPathTest, AFolderIsRefusedAndTheFileBesideItIsLeftAlone) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    const std::string chosen = PathInFolder("目录");
    std::filesystem::create_directory(std::filesystem::path(std::u8string(chosen.begin(), chosen.end())));
    const std::string beside = chosen + GetParam().extension;
    const Bytes besideBytes(0x100000, 0x42);
    testing::WriteFile(beside, besideBytes);

    wxTEST_DIALOG(Click(GetParam().button), GetParam().expect(chosen), ExpectError(GetParam().message));
    EXPECT_EQ(testing::ReadFile(beside), besideBytes);
    EXPECT_TRUE(ImageInEditor(*state) == original) << "nothing was read";
    for (int display : kPictureDisplays) EXPECT_EQ(Text(display), "已发现!");
}

// 100 Chinese characters are 300 bytes, more than a file name may hold.
TEST_P(OddPathTest, ANameTooLongForTheFileSystemGetsTheCannotOpenMessage) {
    OpenImage(testing::MakeFixtureImage());
    std::string name;
    for (int i = 0; i < 100; ++i) name += "画";
    const std::string chosen = PathInFolder(name + GetParam().extension);
    wxTEST_DIALOG(Click(GetParam().button), GetParam().expect(chosen), ExpectError(GetParam().message));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "only the opened image";
}

INSTANTIATE_TEST_SUITE_P(Commands, OddPathTest, ::testing::ValuesIn(kOddPathCommands),
                         [](const auto& row) { return std::string(row.param.name); });

struct WholeFileSave {
    const char* name;
    int button;
    std::string extension;
    bool setsBinPath;
};

class WholeFileSaveTest : public EditorDialogTest, public ::testing::WithParamInterface<WholeFileSave> {
protected:
    ExpectFileDialog ExpectSave(const std::string& path) const {
        return GetParam().extension == ".bin" ? ExpectSaveImage(path) : ExpectSavePicture(path);
    }
};

TEST_P(WholeFileSaveTest, SavingWhereNoFileCanBeCreatedShowsTheFileMessageAndWritesNothing) {
    OpenImage(testing::MakeFixtureImage());
    const std::string target = PathInFolder("没有的文件夹/新" + GetParam().extension);
    wxTEST_DIALOG(Click(GetParam().button), ExpectSave(target), ExpectError("文件错误，无法打开!"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(PathInFolder("没有的文件夹"))));
    EXPECT_EQ(state->binPath, GetParam().setsBinPath ? target : PathInFolder("原始.bin"));
}

INSTANTIATE_TEST_SUITE_P(Commands, WholeFileSaveTest,
                         ::testing::Values(WholeFileSave{"SaveBin", IDC_SAVE_BIN, ".bin", true},
                                           WholeFileSave{"SaveAll", IDC_SAVE_ALL, ".mpg", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The commands that write a file the user chose.
struct SaveCommand {
    const char* name;
    int button;
    ExpectFileDialog (*expect)(const std::string& path);
    const char* extension;
    const char* cannotCreate;  // the message when no file can be made there
    int picture;               // the picture whose file it writes, or -1
};

void PrintTo(const SaveCommand& command, std::ostream* out) { *out << command.name; }

constexpr SaveCommand kSaveCommands[] = {
    {"SaveBin", IDC_SAVE_BIN, ExpectSaveImage, ".bin", "文件错误，无法打开!", -1},
    {"SaveBootPicture", IDC_SAVE_BOOT, ExpectSavePicture, ".mpg", "MPG 文件错误，无法打开!", 0},
    {"SaveAll", IDC_SAVE_ALL, ExpectSavePicture, ".mpg", "文件错误，无法打开!", -1},
};

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveUnderWriteFault : public EditorDialogTest,
                            public ::testing::WithParamInterface<std::tuple<SaveCommand, testing::WriteFault>> {};

// Each file the editor writes is larger than the room the fault leaves, and
// the old file is smaller.
TEST_P(SaveUnderWriteFault, ShowsTheMessageOfTheFaultAndKeepsTheOldFileByteForByte) {
    const auto& [command, fault] = GetParam();
    OpenImage(testing::MakeFixtureImage());
    const std::string outputs = PathInFolder("输出");
    std::filesystem::create_directory(tavix::PathFromUtf8(outputs));
    // The user 'nobody' writes in some cases: it must reach the folder.
    testing::LetOthersReach(tavix::PathFromUtf8(outputs), folder.parent_path());
    const std::string target = outputs + "/旧" + command.extension;
    const Bytes old = {'o', 'l', 'd'};

    Bytes oldAfter;
    std::vector<std::string> namesAfter;
    {
        testing::WriteFaultScope scope(fault, tavix::PathFromUtf8(outputs), [&] { testing::WriteFile(target, old); });
        if (!scope.Problem().empty()) GTEST_SKIP() << scope.Problem();
        const char* message =
            fault == testing::WriteFault::UnwritableFolder ? command.cannotCreate : "文件写入失败，原文件未改动!";
        wxTEST_DIALOG(Click(command.button), command.expect(target), ExpectError(message));
        scope.Lift();
        oldAfter = testing::ReadFile(target);
        namesAfter = NamesIn(tavix::PathFromUtf8(outputs));
    }
    EXPECT_TRUE(oldAfter == old) << "the old file changed";
    EXPECT_EQ(namesAfter, std::vector<std::string>{"旧" + std::string(command.extension)})
        << "a temporary file was left";
    if (command.picture >= 0) {
        // The path is taken; the choice and the display stay as they were.
        EXPECT_EQ(state->picturePaths[command.picture], target);
        EXPECT_FALSE(state->pictureChosen[command.picture]);
        EXPECT_EQ(Text(kPictureDisplays[command.picture]), "已发现!");
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveUnderWriteFault,
                         ::testing::Combine(::testing::ValuesIn(kSaveCommands),
                                            ::testing::Values(testing::WriteFault::FileSizeLimit,
                                                              testing::WriteFault::UnwritableFolder,
                                                              testing::WriteFault::FullDisk)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    testing::WriteFaultName(std::get<1>(row.param));
                         });

class SaveOverDevice : public EditorDialogTest, public ::testing::WithParamInterface<SaveCommand> {};

// A rename over a device would put a regular file in its place: a root
// user's save over /dev/null would replace the system's /dev/null.
TEST_P(SaveOverDevice, ADeviceIsRefusedWithTheCannotOpenMessageAndStaysADevice) {
    OpenImage(testing::MakeFixtureImage());
    const std::string device = PathInFolder("设备" + std::string(GetParam().extension));
    testing::MakeNullDevice(tavix::PathFromUtf8(device));
    wxTEST_DIALOG(Click(GetParam().button), GetParam().expect(device), ExpectError(GetParam().cannotCreate));
    EXPECT_TRUE(testing::IsNullDevice(tavix::PathFromUtf8(device)));
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"原始.bin", "设备" + std::string(GetParam().extension)}));
}

INSTANTIATE_TEST_SUITE_P(Commands, SaveOverDevice, ::testing::ValuesIn(kSaveCommands),
                         [](const auto& row) { return std::string(row.param.name); });

struct PictureButtons {
    const char* name;
    int save;
    int replace;
    int display;
    int index;
};

constexpr PictureButtons kPictureButtons[] = {
    {"BootPicture", IDC_SAVE_BOOT, IDC_REPLACE_BOOT, IDC_BOOT_PATH, 0},
    {"MenuBackground", IDC_SAVE_MENU, IDC_REPLACE_MENU, IDC_MENU_PATH, 1},
    {"BroadcastBackground", IDC_SAVE_BROADCAST, IDC_REPLACE_BROADCAST, IDC_BROADCAST_PATH, 2},
};

class PictureSaveTest : public EditorDialogTest, public ::testing::WithParamInterface<PictureButtons> {};

TEST_P(PictureSaveTest, SavingWhereNoFileCanBeCreatedKeepsTheNewPathButNotTheChoice) {
    OpenImage(testing::MakeFixtureImage());
    const std::string target = PathInFolder("没有的文件夹/画面.mpg");
    wxTEST_DIALOG(Click(GetParam().save), ExpectSavePicture(target), ExpectError("MPG 文件错误，无法打开!"));
    EXPECT_EQ(state->picturePaths[GetParam().index], target);
    EXPECT_FALSE(state->pictureChosen[GetParam().index]);
    EXPECT_EQ(Text(GetParam().display), "已发现!");
}

// The replacement stays what compose burns: the failed target holds nothing.
TEST_P(PictureSaveTest, AFailedSaveOfAReplacedPictureKeepsTheReplacementChosen) {
    OpenImage(testing::MakeFixtureImage());
    const std::string replacement = testing::FixturePath("replacement.mpg");
    wxTEST_DIALOG(Click(GetParam().replace), ExpectOpenPicture(replacement));
    const std::string target = PathInFolder("没有的文件夹/画面.mpg");
    wxTEST_DIALOG(Click(GetParam().save), ExpectSavePicture(target), ExpectError("MPG 文件错误，无法打开!"));
    EXPECT_EQ(state->picturePaths[GetParam().index], replacement);
    EXPECT_TRUE(state->pictureChosen[GetParam().index]);
    EXPECT_EQ(Text(GetParam().display), replacement);
}

static const char* const kCannotOpen[] = {"开机画面文件错误，无法打开!", "菜单背景文件错误，无法打开!",
                                          "广播背景文件错误，无法打开!"};

// A replacement is read when it is chosen: one that does not exist is
// refused there, and the picture stays as it was.
TEST_P(PictureSaveTest, ReplacingWithAFileThatDoesNotExistIsRefusedAndChoosesNothing) {
    OpenImage(testing::MakeFixtureImage());
    wxTEST_DIALOG(Click(GetParam().replace), ExpectOpenPicture(PathInFolder("不存在.mpg")),
                  ExpectError(kCannotOpen[GetParam().index]));
    EXPECT_EQ(Text(GetParam().display), "已发现!");
    EXPECT_FALSE(state->pictureChosen[GetParam().index]);
}

// ... and read again before compose when it changed since: one that is gone
// by then is given up, as compose gives up a file it cannot open.
TEST_P(PictureSaveTest, ComposeWithAReplacementThatNoLongerExistsClearsThatPicturesDisplayAndChoice) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    const std::string vanishing = PathInFolder("将删除.mpg");
    testing::WriteFile(vanishing, testing::LoadFixture("replacement.mpg"));
    for (const PictureButtons& picture : kPictureButtons) {
        const std::string file =
            picture.index == GetParam().index ? vanishing : testing::FixturePath("replacement.mpg");
        wxTEST_DIALOG(Click(picture.replace), ExpectOpenPicture(file));
    }
    std::filesystem::remove(tavix::PathFromUtf8(vanishing));
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectError(kCannotOpen[GetParam().index]));
    EXPECT_EQ(Text(GetParam().display), "");
    EXPECT_FALSE(state->pictureChosen[GetParam().index]);
    EXPECT_TRUE(ImageInEditor(*state) == original);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureSaveTest, ::testing::ValuesIn(kPictureButtons),
                         [](const auto& row) { return std::string(row.param.name); });

// Compose takes the opened image's own picture for every slot where no file
// was chosen, as the strip shows ("原画面"): replacing one picture is enough.
struct ChosenPictures {
    const char* name;
    int chosenCount;  // the first this many pictures have been replaced
};

class ComposeTheChosenTest : public EditorDialogTest, public ::testing::WithParamInterface<ChosenPictures> {};

TEST_P(ComposeTheChosenTest, ComposeBurnsTheChosenFilesAndTheOpenedPicturesElsewhere) {
    OpenImage(testing::MakeFixtureImage());
    const Bytes replacement = testing::LoadFixture("replacement.mpg");
    for (int k = 0; k < GetParam().chosenCount; ++k) {
        wxTEST_DIALOG(Click(kPictureButtons[k].replace), ExpectOpenPicture(testing::FixturePath("replacement.mpg")));
    }
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE));

    ASSERT_TRUE(tavix::SplitDecodedBlock(*state));
    const std::array<Bytes, kPictureCount> opened = testing::FixturePictures();
    for (int k = 0; k < kPictureCount; ++k) {
        const Bytes burned(state->pictures[k].get(), state->pictures[k].get() + PictureSize(*state, static_cast<PictureKind>(k)));
        EXPECT_EQ(burned, k < GetParam().chosenCount ? replacement : opened[k]) << "picture " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ComposeTheChosenTest,
                         ::testing::Values(ChosenPictures{"NoneChosen", 0}, ChosenPictures{"BootChosen", 1},
                                           ChosenPictures{"BootAndMenuChosen", 2}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tavix::ui_testing
