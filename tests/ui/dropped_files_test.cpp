// Files dropped on the editor and a file given on its command line: both
// open through the open command's own steps, once the drop has ended.
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/radiobut.h>

#include "core/file_io.h"
#include "platform/native.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"
#include "ui/picture_editor_app.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

class DropTest : public EditorDialogTest {
protected:
    // Drops the files, named in the folder, on a window's drop target as
    // GTK hands them over at the end of a drag.
    void Drop(wxWindow& target, const std::vector<std::string>& names) const {
        auto* dropTarget = dynamic_cast<wxFileDropTarget*>(target.GetDropTarget());
        ASSERT_NE(dropTarget, nullptr) << "the window takes no files";
        wxArrayString paths;
        for (const std::string& name : names) paths.Add(wxString::FromUTF8(PathInFolder(name)));
        EXPECT_TRUE(dropTarget->OnDropFiles(10, 10, paths));
    }

    // The dialog receives a drop once the events waiting are handled.
    static void DeliverDrop() { wxTheApp->ProcessPendingEvents(); }

    void MakeFolder(const std::string& name) const {
        std::filesystem::create_directory(tavix::PathFromUtf8(PathInFolder(name)));
    }
};

TEST_F(DropTest, ADroppedImageOpensAfterTheDropAtItsOwnSize) {
    const Bytes dump = TwoMebibyteImage();
    testing::WriteFile(PathInFolder("二兆.bin"), dump);
    Drop(Window(), {"二兆.bin"});
    EXPECT_EQ(Text(IDC_BIN_PATH), "") << "the drag source must not wait for the open";
    DeliverDrop();
    EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("二兆.bin"));
    EXPECT_EQ(state->profile.imageSize, 0x200000u);
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(Window().FindWindow(IDC_SIZE_2M))->GetValue());
    for (int display : {IDC_BOOT_PATH, IDC_MENU_PATH, IDC_BROADCAST_PATH}) EXPECT_EQ(Text(display), "已发现!");
}

// GTK's edit control would otherwise take the file's address as text.
TEST_F(DropTest, AnImageDroppedOnAPathDisplayOpensAndLeavesNoTextBehind) {
    testing::WriteFile(PathInFolder("原始.bin"), testing::MakeFixtureImage());
    Drop(*Window().FindWindow(IDC_BOOT_PATH), {"原始.bin"});
    DeliverDrop();
    EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("原始.bin"));
    EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!");
}

// One file is the user's choice whatever its name, as the file dialog's
// "*.*" allows; of several, the first named like a dump, folders aside.
struct DropRow {
    const char* name;
    std::vector<std::string> dropped;
    const char* opened;  // the file that opens, or null
    const char* refusal;
};

const DropRow kDropRows[] = {
    {"OneFileOfAnyName", {"闪存.dump"}, "闪存.dump", nullptr},
    {"FirstBinOfSeveral", {"说明.txt", "目录.bin", "转储.BIN", "原始.bin"}, "转储.BIN", nullptr},
    {"SeveralWithoutBin", {"说明.txt", "闪存.dump"}, nullptr, "请拖入一个 BIN 文件!"},
    {"OneFolder", {"目录.bin"}, nullptr, "不能打开文件夹，请拖入 BIN 文件!"},
    {"OnlyFolders", {"目录.bin", "目录"}, nullptr, "不能打开文件夹，请拖入 BIN 文件!"},
};

class DropRuleTest : public DropTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DropRuleTest, OpensTheChosenFileOrRefusesTheDropAndKeepsTheImage) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    MakeFolder("目录.bin");
    MakeFolder("目录");
    testing::WriteFile(PathInFolder("说明.txt"), {'t', 'x', 't'});
    const Bytes other = TwoMebibyteImage();
    for (const char* name : {"闪存.dump", "转储.BIN"}) testing::WriteFile(PathInFolder(name), other);

    Drop(Window(), GetParam().dropped);
    if (GetParam().refusal) {
        wxTEST_DIALOG(DeliverDrop(), ExpectError(GetParam().refusal));
        EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder("原始.bin"));
        EXPECT_TRUE(Bytes(state->image.get(), state->image.get() + state->profile.imageSize) == original);
    } else {
        DeliverDrop();
        EXPECT_EQ(Text(IDC_BIN_PATH), PathInFolder(GetParam().opened));
        EXPECT_TRUE(Bytes(state->image.get(), state->image.get() + state->profile.imageSize) == other);
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, DropRuleTest, ::testing::ValuesIn(kDropRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DropTest, AnOddSizedFileDroppedGetsTheSizeWarning) {
    testing::WriteFile(PathInFolder("短.bin"), Bytes(1000, 0xFF));
    Drop(Window(), {"短.bin"});
    wxTEST_DIALOG(DeliverDrop(),
                  ExpectError("BIN 文件大小为 1000 字节，不是 1M 或 2M，已按所选大小打开但不能保存。请重新读出完整的闪存!"),
                  ExpectError("无法找到图片数据!"), ExpectError("无法找到开机画面区，请确认 BIN 文件正确性!"));
}

// A closed dialog takes no drop that was still on its way.
TEST_F(DropTest, ADropOnItsWayWhenTheDialogClosesIsDropped) {
    testing::WriteFile(PathInFolder("原始.bin"), testing::MakeFixtureImage());
    Drop(Window(), {"原始.bin"});
    dialog->DestroyWindow();
    DeliverDrop();
    EXPECT_EQ(state->imageBytesRead, 0u);
}

// Sets the application's command line for one test.
class CommandLineScope {
public:
    explicit CommandLineScope(std::vector<std::string> arguments) {
        afx::SetCommandLine(theApp, std::move(arguments));
    }
    ~CommandLineScope() { afx::SetCommandLine(theApp, {}); }
};

TEST_F(DropTest, AFileOnTheCommandLineOpensOnceTheWindowIsOnTheScreen) {
    const Bytes dump = TwoMebibyteImage();
    testing::WriteFile(PathInFolder("命令行.bin"), dump);
    CommandLineScope commandLine({"-sync", PathInFolder("命令行.bin"), "第二个.bin"});
    EditorState startedState;
    CPictureEditorDlg started(startedState);
    ASSERT_TRUE(started.Create(IDD_MAIN));
    DeliverDrop();
    EXPECT_EQ(startedState.imageBytesRead, 0u) << "not before the window is painted";
    ASSERT_TRUE(HandleToolkitEventsUntil([&] { return startedState.imageBytesRead > 0; }))
        << "the window was painted but the file on the command line never opened";
    EXPECT_EQ(startedState.binPath, PathInFolder("命令行.bin"));
    EXPECT_EQ(startedState.profile.imageSize, 0x200000u);
    EXPECT_TRUE(Bytes(startedState.image.get(), startedState.image.get() + 0x200000) == dump);
    started.DestroyWindow();
}

}  // namespace
}  // namespace tavix::ui_testing
