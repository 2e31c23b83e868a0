// The image's size at open and at save: a whole dump opens at its own size
// whatever the size choice says, and a save never writes an image that is
// not exactly the file that was read.
#include <filesystem>
#include <iterator>
#include <string>

#include <wx/radiobut.h>

#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

bool Checked(const wxDialog& window, int id) {
    const auto* radio = dynamic_cast<const wxRadioButton*>(window.FindWindow(id));
    return radio && radio->GetValue();
}

struct WholeDump {
    const char* name;
    Bytes (*make)();
    int chosenButton;   // the size choice before the open
    int dumpButton;     // the button of the dump's own size
    uint32_t dumpSize;
};

const WholeDump kWholeDumps[] = {
    {"OneMebibyteUnderTwo", [] { return testing::MakeFixtureImage(); }, IDC_SIZE_2M, IDC_SIZE_1M, 0x100000},
    {"TwoMebibytesUnderOne", TwoMebibyteImage, IDC_SIZE_1M, IDC_SIZE_2M, 0x200000},
};

class WholeDumpTest : public EditorDialogTest, public ::testing::WithParamInterface<WholeDump> {};

// A 2 MiB dump opened under "1M" was saved as its first half.
TEST_P(WholeDumpTest, OpensAtItsOwnSizeChecksThatSizeAndSavesEveryByte) {
    Click(GetParam().chosenButton);
    const Bytes dump = GetParam().make();
    OpenImage(dump, "转储.bin");
    EXPECT_TRUE(Checked(Window(), GetParam().dumpButton));
    EXPECT_FALSE(Checked(Window(), GetParam().chosenButton));
    EXPECT_EQ(state->profile.imageSize, GetParam().dumpSize);
    EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!");

    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("副本.bin")));
    EXPECT_TRUE(testing::ReadFile(PathInFolder("副本.bin")) == dump);
}

INSTANTIATE_TEST_SUITE_P(Dumps, WholeDumpTest, ::testing::ValuesIn(kWholeDumps),
                         [](const auto& row) { return std::string(row.param.name); });

// Files of neither size: a 1 MiB image and the start of a second one, and
// a 1 MiB image padded to one and a half.
struct OddDump {
    const char* name;
    int chosenButton;
    size_t size;
};

constexpr OddDump kOddDumps[] = {
    {"OneByteLongerUnderOne", IDC_SIZE_1M, 0x100001},
    {"OneAndAHalfUnderTwo", IDC_SIZE_2M, 0x180000},
    {"OneAndAHalfUnderOne", IDC_SIZE_1M, 0x180000},
};

class OddDumpTest : public EditorDialogTest, public ::testing::WithParamInterface<OddDump> {};

TEST_P(OddDumpTest, OpensAtTheChosenSizeWithAWarningNamingTheSizeAndIsNotSaved) {
    Click(GetParam().chosenButton);
    Bytes odd = testing::MakeFixtureImage();
    odd.resize(GetParam().size, 0xFF);
    testing::WriteFile(PathInFolder("奇怪.bin"), odd);
    const std::string warning = "BIN 文件大小为 " + std::to_string(GetParam().size) +
                                " 字节，不是 1M 或 2M，已按所选大小打开但不能保存。请重新读出完整的闪存!";
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(PathInFolder("奇怪.bin")), ExpectError(warning));
    EXPECT_TRUE(Checked(Window(), GetParam().chosenButton)) << "the choice stays";
    EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!") << "the pictures are still shown";

    const std::string profile = GetParam().chosenButton == IDC_SIZE_2M ? "2M (2097152 字节)" : "1M (1048576 字节)";
    wxTEST_DIALOG(Click(IDC_SAVE_BIN),
                  ExpectError("BIN 文件大小为 " + std::to_string(GetParam().size) + " 字节，与 " + profile +
                              " 不符，保存会截断或补齐数据，未保存。请重新打开完整的 BIN 文件!"));
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    EXPECT_EQ(entries, 1) << "nothing but the opened file";
    EXPECT_TRUE(testing::ReadFile(PathInFolder("奇怪.bin")) == odd);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddDumpTest, ::testing::ValuesIn(kOddDumps),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EditorDialogTest, SaveBeforeAnyOpenAsksForAnImageWithoutAFileDialog) {
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectError("请先打开 BIN 文件，再保存!"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The size choice takes effect at an open the user cancels: the 2 MiB
// image in the editor now has a 1 MiB profile, and a save would cut it.
TEST_F(EditorDialogTest, SaveAfterACancelledOpenUnderTheOtherSizeIsRefused) {
    OpenImage(TwoMebibyteImage(), "二兆.bin");
    Click(IDC_SIZE_1M);
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(""));
    wxTEST_DIALOG(Click(IDC_SAVE_BIN),
                  ExpectError("BIN 文件大小为 2097152 字节，与 1M (1048576 字节) 不符，保存会截断或补齐数据，未保存。"
                              "请重新打开完整的 BIN 文件!"));
    EXPECT_EQ(testing::ReadFile(PathInFolder("二兆.bin")).size(), 0x200000u);
}

}  // namespace
}  // namespace tavix::ui_testing
