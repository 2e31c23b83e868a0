// No work and no file lost by a slip: an image saved without the pictures
// the strip shows only when the user says so, a composed image not left
// unsaved by quitting, no file replaced without a question, and a line that
// says where the image went once it was written and checked.
#include <array>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include <wx/stattext.h>

#include "core/file_io.h"
#include "core/picture_block.h"
#include "platform/native.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

const std::string kReplacement = testing::FixturePath("replacement.mpg");

constexpr const char kQuitQuestion[] =
    "合成的新画面还没有保存到 BIN 文件。\n退出前要保存吗？\n\n"
    "是：保存 BIN 文件后退出\n否：不保存，直接退出\n取消：不退出";

constexpr const char kOpenQuestion[] =
    "合成的新画面还没有保存到 BIN 文件，打开其他文件后将丢失。\n打开前要保存吗？\n\n"
    "是：保存 BIN 文件后打开\n否：不保存，直接打开\n取消：不打开";

std::string SaveQuestion(const std::string& pictures) {
    return "画面条上的" + pictures +
           "还没有合成到 BIN 文件中。\n要先合成新画面再保存吗？\n\n"
           "是：先合成，成功后保存\n否：保存 BIN 文件，不含这些画面\n取消：不保存";
}

ExpectMessageBox ExpectComposeDone() {
    return ExpectMessageBox("合并完成，请保存 BIN 文件进行烧录!", "成功:", wxICON_NONE);
}

bool Exists(const std::string& path) { return std::filesystem::exists(PathFromUtf8(path)); }

Bytes ImageInEditor(const EditorState& state) {
    return Bytes(state.image.get(), state.image.get() + state.profile.imageSize);
}

// The boot picture a saved image holds, as the next open finds it.
Bytes BootPictureOf(const std::string& path) {
    EditorState reopened;
    ApplyProfile(reopened);
    EXPECT_EQ(ReadImage(reopened, path), ReadResult::Read);
    struct : FrontEnd {
        void ShowMessage(const std::string& text, const std::string&, MessageIcon) override { ADD_FAILURE() << text; }
        void SetPictureDisplay(PictureKind, const std::string&) override {}
    } quiet;
    if (!LocatePictureBlock(reopened, quiet)) return {};
    const uint8_t* boot = reopened.pictures[0].get();
    return Bytes(boot, boot + PictureSize(reopened, PictureKind::BootPicture));
}

class UnsavedWorkTest : public EditorDialogTest {
protected:
    // The boot picture replaced, the two backgrounds chosen as they are (by
    // saving them): everything compose needs, nothing composed yet.
    void ReplaceTheBootPicture() const {
        OpenImage(testing::MakeFixtureImage());
        wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(kReplacement));
        wxTEST_DIALOG(Click(IDC_SAVE_MENU), ExpectSavePicture(PathInFolder("菜单背景.mpg")));
        wxTEST_DIALOG(Click(IDC_SAVE_BROADCAST), ExpectSavePicture(PathInFolder("广播背景.mpg")));
    }

    void ComposeAReplacedBootPicture() const {
        ReplaceTheBootPicture();
        wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectComposeDone());
    }
};

// Open, 替换, 保存Bin文件 wrote the dump unchanged without a word.
TEST_F(UnsavedWorkTest, SavingAReplacementNotComposedAsksAndCancelWritesNothing) {
    ReplaceTheBootPicture();
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion("开机画面"), wxID_CANCEL));
    EXPECT_FALSE(Exists(PathInFolder("新.bin")));
    EXPECT_EQ(Label(IDC_STATUS), "");
}

TEST_F(UnsavedWorkTest, SavingAReplacementNotComposedSavesTheImageWithoutItWhenTheUserSaysNo) {
    ReplaceTheBootPicture();
    const Bytes opened = ImageInEditor(*state);
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion("开机画面"), wxID_NO),
                  ExpectSaveImage(PathInFolder("新.bin")));
    EXPECT_TRUE(testing::ReadFile(PathInFolder("新.bin")) == opened);
    EXPECT_EQ(Label(IDC_STATUS), "已保存并校验：" + PathInFolder("新.bin"));
    // The strip still shows the replacement, and a second save asks again.
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion("开机画面"), wxID_CANCEL));
}

TEST_F(UnsavedWorkTest, SavingAReplacementNotComposedComposesFirstWhenTheUserSaysYes) {
    ReplaceTheBootPicture();
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion("开机画面"), wxID_YES), ExpectComposeDone(),
                  ExpectSaveImage(PathInFolder("新.bin")));
    EXPECT_EQ(BootPictureOf(PathInFolder("新.bin")), testing::LoadFixture("replacement.mpg"));
    EXPECT_EQ(Label(IDC_STATUS), "已保存并校验：" + PathInFolder("新.bin"));
    // Saved: quitting asks nothing.
    PressKey(WXK_ESCAPE);
    EXPECT_FALSE(Window().IsShown());
}

// Compose-first that cannot compose saves nothing: it says why instead.
TEST_F(UnsavedWorkTest, ComposeFirstThatFailsSavesNothing) {
    OpenImage(testing::MakeFixtureImage());
    const std::string vanishing = PathInFolder("将被删除.mpg");
    testing::WriteFile(vanishing, testing::LoadFixture("replacement.mpg"));
    wxTEST_DIALOG(Click(IDC_REPLACE_BOOT), ExpectOpenPicture(vanishing));
    std::filesystem::remove(PathFromUtf8(vanishing));
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion("开机画面"), wxID_YES),
                  ExpectError("开机画面文件错误，无法打开!"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "only the opened image";
}

// What the strip shows against what the image in the editor holds, slot by
// slot: after an open its own pictures, after a compose the burned stills.
enum class AfterCompose {
    ReplaceAnotherPicture,
    // 保存 chooses the opened picture again, which the composed image no longer holds.
    SaveTheOpenedPicture,
    // The previous customer's pictures, still chosen, against the next box's own.
    OpenAnotherImage,
};

struct ChoiceNotInImage {
    const char* name;
    AfterCompose step;
    const char* pictures;  // what the question names
};

void PrintTo(const ChoiceNotInImage& row, std::ostream* out) { *out << row.name; }

constexpr ChoiceNotInImage kChoicesNotInImage[] = {
    {"AnotherPictureReplaced", AfterCompose::ReplaceAnotherPicture, "菜单背景"},
    {"OpenedPictureSaved", AfterCompose::SaveTheOpenedPicture, "开机画面"},
    {"AnotherImageOpened", AfterCompose::OpenAnotherImage, "开机画面、菜单背景、广播背景"},
};

class ChoiceNotInImageTest : public UnsavedWorkTest, public ::testing::WithParamInterface<ChoiceNotInImage> {};

TEST_P(ChoiceNotInImageTest, SavingAsksNamingExactlyThePicturesTheImageDoesNotHold) {
    ComposeAReplacedBootPicture();
    switch (GetParam().step) {
        case AfterCompose::ReplaceAnotherPicture:
            wxTEST_DIALOG(Click(IDC_REPLACE_MENU), ExpectOpenPicture(kReplacement));
            break;
        case AfterCompose::SaveTheOpenedPicture:
            wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("开机画面.mpg")));
            break;
        case AfterCompose::OpenAnotherImage: {
            const std::array<Bytes, 3> fixtures = testing::FixturePictures();
            testing::WriteFile(PathInFolder("下一台.bin"),
                               testing::MakeImage({}, testing::MakeDecodedBlock({fixtures[2], fixtures[0], fixtures[1]},
                                                                                testing::MakeBlockTail(45000))));
            // The composed image is let go unsaved.
            wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, wxID_NO),
                          ExpectOpenImage(PathInFolder("下一台.bin")));
            break;
        }
    }
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectQuestion(SaveQuestion(GetParam().pictures), wxID_CANCEL));
}

INSTANTIATE_TEST_SUITE_P(Steps, ChoiceNotInImageTest, ::testing::ValuesIn(kChoicesNotInImage),
                         [](const auto& row) { return std::string(row.param.name); });

// Files holding the opened pictures themselves change nothing: no question.
TEST_F(UnsavedWorkTest, SavingWithTheOpenedPicturesChosenAsksNothing) {
    const Bytes original = testing::MakeFixtureImage();
    OpenImage(original);
    wxTEST_DIALOG(Click(IDC_SAVE_BOOT), ExpectSavePicture(PathInFolder("开机画面.mpg")));
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("新.bin")));
    EXPECT_TRUE(testing::ReadFile(PathInFolder("新.bin")) == original);
}

TEST_F(UnsavedWorkTest, TheStatusLineSaysWhereTheImageWentUntilTheImageChanges) {
    ComposeAReplacedBootPicture();
    EXPECT_EQ(Label(IDC_STATUS), "");
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("新.bin")));
    EXPECT_EQ(Label(IDC_STATUS), "已保存并校验：" + PathInFolder("新.bin"));
    wxTEST_DIALOG(Click(IDC_COMPOSE), ExpectComposeDone());
    EXPECT_EQ(Label(IDC_STATUS), "") << "the composed image differs from the saved one";
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("再存.bin")));
    EXPECT_EQ(Label(IDC_STATUS), "已保存并校验：" + PathInFolder("再存.bin"));
    OpenImage(testing::MakeFixtureImage(), "下一台.bin");
    EXPECT_EQ(Label(IDC_STATUS), "") << "another image is in the editor";
}

// A path longer than the line loses its middle, not its end: what the line
// says and the end of the file name stay in sight, and the line keeps its
// place and size.
TEST_F(UnsavedWorkTest, ALongPathInTheStatusLineKeepsItsFileNameInSight) {
    OpenImage(testing::MakeFixtureImage());
    std::string deep = PathInFolder("");
    for (int i = 0; i < 12; ++i) deep += "很长的文件夹名称" + std::to_string(i) + "/";
    std::filesystem::create_directories(PathFromUtf8(deep));
    const std::string path = deep + "新画面.bin";
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(path));
    auto* status = dynamic_cast<wxStaticText*>(Window().FindWindow(IDC_STATUS));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(std::string(status->GetLabel().utf8_string()), "已保存并校验：" + path);
    EXPECT_TRUE(status->HasFlag(wxST_ELLIPSIZE_MIDDLE));
    EXPECT_GT(status->GetTextExtent(status->GetLabel()).x, status->GetSize().x) << "the path is longer than the line";
    EXPECT_EQ(status->GetSize(), Window().ConvertDialogToPixels(wxSize(305, 8))) << "the line did not grow";
    EXPECT_TRUE(wxRect(Window().GetClientSize()).Contains(status->GetRect()));
}

// Every way out of the editor.
enum class CloseBy { EscapeKey, ExitButton, CloseBox, SystemMenuClose };

const char* CloseByName(CloseBy way) {
    switch (way) {
        case CloseBy::EscapeKey:
            return "EscapeKey";
        case CloseBy::ExitButton:
            return "ExitButton";
        case CloseBy::CloseBox:
            return "CloseBox";
        case CloseBy::SystemMenuClose:
            break;
    }
    return "SystemMenuClose";
}

void PrintTo(CloseBy way, std::ostream* out) { *out << CloseByName(way); }

class ClosingTest : public UnsavedWorkTest {
protected:
    void Leave(CloseBy way) const {
        switch (way) {
            case CloseBy::EscapeKey:
                PressKey(WXK_ESCAPE);
                break;
            case CloseBy::ExitButton:
                Click(IDCANCEL);
                break;
            case CloseBy::CloseBox:
                Window().Close();
                break;
            case CloseBy::SystemMenuClose: {
                const wxMenu* menu = afx::NativeSystemMenu(*dialog);
                ASSERT_NE(menu, nullptr);
                int closeItem = wxID_NONE;
                for (const wxMenuItem* item : menu->GetMenuItems()) {
                    if (item->GetItemLabelText() == wxString::FromUTF8("关闭")) closeItem = item->GetId();
                }
                wxCommandEvent choose(wxEVT_MENU, closeItem);
                Window().HandleWindowEvent(choose);
                break;
            }
        }
    }

    bool Closed() const { return !Window().IsShown() && Window().GetReturnCode() == IDCANCEL; }
};

constexpr CloseBy kWaysOut[] = {CloseBy::EscapeKey, CloseBy::ExitButton, CloseBy::CloseBox,
                                CloseBy::SystemMenuClose};

// Situations with nothing composed left unsaved.
enum class NothingToLose { ReplacedButNotComposed, ComposedAndSaved, ComposedThenAnotherImageOpened };

const char* NothingToLoseName(NothingToLose situation) {
    switch (situation) {
        case NothingToLose::ReplacedButNotComposed:
            return "ReplacedButNotComposed";
        case NothingToLose::ComposedAndSaved:
            return "ComposedAndSaved";
        case NothingToLose::ComposedThenAnotherImageOpened:
            break;
    }
    return "ComposedThenAnotherImageOpened";
}

void PrintTo(NothingToLose situation, std::ostream* out) { *out << NothingToLoseName(situation); }

class ClosingAtOnceTest : public ClosingTest,
                          public ::testing::WithParamInterface<std::tuple<NothingToLose, CloseBy>> {};

TEST_P(ClosingAtOnceTest, ClosesWithoutAQuestion) {
    const auto& [situation, way] = GetParam();
    switch (situation) {
        case NothingToLose::ReplacedButNotComposed:
            ReplaceTheBootPicture();
            break;
        case NothingToLose::ComposedAndSaved:
            ComposeAReplacedBootPicture();
            wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("新.bin")));
            break;
        case NothingToLose::ComposedThenAnotherImageOpened:
            ComposeAReplacedBootPicture();
            testing::WriteFile(PathInFolder("下一台.bin"), testing::MakeFixtureImage());
            wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, wxID_NO),
                          ExpectOpenImage(PathInFolder("下一台.bin")));
            break;
    }
    Leave(way);
    EXPECT_TRUE(Closed());
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingAtOnceTest,
                         ::testing::Combine(::testing::Values(NothingToLose::ReplacedButNotComposed,
                                                              NothingToLose::ComposedAndSaved,
                                                              NothingToLose::ComposedThenAnotherImageOpened),
                                            ::testing::ValuesIn(kWaysOut)),
                         [](const auto& row) {
                             return std::string(NothingToLoseName(std::get<0>(row.param))) + "_" +
                                    CloseByName(std::get<1>(row.param));
                         });

// The answers to the question about a composed image not saved.
struct QuitAnswer {
    const char* name;
    int answer;
    const char* saveAs;  // for Yes: the file the save dialog is answered with, "" to cancel it
    bool closes;
};

void PrintTo(const QuitAnswer& row, std::ostream* out) { *out << row.name; }

constexpr QuitAnswer kQuitAnswers[] = {
    {"Cancel", wxID_CANCEL, nullptr, false},
    {"No", wxID_NO, nullptr, true},
    {"YesAndSaved", wxID_YES, "新.bin", true},
    {"YesButSaveCancelled", wxID_YES, "", false},
};

class UnsavedComposeClosingTest : public ClosingTest,
                                  public ::testing::WithParamInterface<std::tuple<QuitAnswer, CloseBy>> {};

TEST_P(UnsavedComposeClosingTest, AsksFirstAndDoesWhatTheAnswerSays) {
    const auto& [answer, way] = GetParam();
    ComposeAReplacedBootPicture();
    const Bytes composed = ImageInEditor(*state);
    if (answer.saveAs) {
        const std::string target = *answer.saveAs ? PathInFolder(answer.saveAs) : "";
        wxTEST_DIALOG(Leave(way), ExpectQuestion(kQuitQuestion, answer.answer), ExpectSaveImage(target));
    } else {
        wxTEST_DIALOG(Leave(way), ExpectQuestion(kQuitQuestion, answer.answer));
    }
    EXPECT_EQ(Closed(), answer.closes);
    if (answer.saveAs && *answer.saveAs) {
        EXPECT_TRUE(testing::ReadFile(PathInFolder(answer.saveAs)) == composed);
    } else {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3) << "the image and two pictures";
    }
    if (!answer.closes) {
        // Still unsaved: the next way out asks again.
        wxTEST_DIALOG(Leave(way), ExpectQuestion(kQuitQuestion, wxID_NO));
        EXPECT_TRUE(Closed());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedComposeClosingTest,
                         ::testing::Combine(::testing::ValuesIn(kQuitAnswers), ::testing::ValuesIn(kWaysOut)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    CloseByName(std::get<1>(row.param));
                         });

// Another open would drop a composed image not saved: it asks first, as
// quitting does, and only an answer that lets the image go opens the next.
class OpenAfterUnsavedComposeTest : public UnsavedWorkTest, public ::testing::WithParamInterface<QuitAnswer> {};

TEST_P(OpenAfterUnsavedComposeTest, AsksFirstAndOpensOnlyWhenTheImageMayGo) {
    const QuitAnswer& answer = GetParam();
    ComposeAReplacedBootPicture();
    const Bytes composed = ImageInEditor(*state);
    const std::string next = PathInFolder("下一台.bin");
    testing::WriteFile(next, testing::MakeFixtureImage());
    if (answer.saveAs) {
        const std::string target = *answer.saveAs ? PathInFolder(answer.saveAs) : "";
        if (answer.closes) {
            wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, answer.answer), ExpectSaveImage(target),
                          ExpectOpenImage(next));
        } else {
            wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, answer.answer), ExpectSaveImage(target));
        }
    } else if (answer.closes) {
        wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, answer.answer), ExpectOpenImage(next));
    } else {
        wxTEST_DIALOG(Click(IDOK), ExpectQuestion(kOpenQuestion, answer.answer));
    }
    // The answers that let the image go open the next dump; the others keep
    // the composed image, still unsaved.
    EXPECT_EQ(Text(IDC_BIN_PATH), answer.closes ? next : PathInFolder("原始.bin"));
    EXPECT_EQ(ImageInEditor(*state) == composed, !answer.closes);
    if (answer.saveAs && *answer.saveAs) {
        EXPECT_TRUE(testing::ReadFile(PathInFolder(answer.saveAs)) == composed);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenAfterUnsavedComposeTest, ::testing::ValuesIn(kQuitAnswers),
                         [](const auto& row) { return std::string(row.param.name); });

// A name typed without extension becomes the name with the default one after
// the dialog closed: a file of that name is asked about before it is
// replaced, and a declined question goes back to the dialog.
struct TypedOverExisting {
    const char* name;
    int button;
    ExpectFileDialog (*expect)(const std::string& path);
    const char* existing;  // the file that "旧", typed, becomes
};

void PrintTo(const TypedOverExisting& row, std::ostream* out) { *out << row.name; }

constexpr TypedOverExisting kTypedOverExisting[] = {
    {"SaveBin", IDC_SAVE_BIN, ExpectSaveImage, "旧.bin"},
    {"SavePicture", IDC_SAVE_BOOT, ExpectSavePicture, "旧.mpg"},
    {"SaveAll", IDC_SAVE_ALL, ExpectSavePicture, "旧.mpg"},
};

class TypedOverExistingTest : public EditorDialogTest,
                              public ::testing::WithParamInterface<std::tuple<TypedOverExisting, bool>> {};

TEST_P(TypedOverExistingTest, AsksBeforeReplacingTheFileWithTheDefaultExtension) {
    const auto& [command, replace] = GetParam();
    OpenImage(testing::MakeFixtureImage());
    const std::string existing = PathInFolder(command.existing);
    const Bytes old = {'o', 'l', 'd'};
    testing::WriteFile(existing, old);
    if (replace) {
        wxTEST_DIALOG(Click(command.button), command.expect(PathInFolder("旧")),
                      ExpectReplaceQuestion(command.existing, wxID_YES));
        EXPECT_NE(testing::ReadFile(existing), old);
    } else {
        wxTEST_DIALOG(Click(command.button), command.expect(PathInFolder("旧")),
                      ExpectReplaceQuestion(command.existing, wxID_NO),
                      command.expect("").StartingWith(command.existing));
        EXPECT_EQ(testing::ReadFile(existing), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, TypedOverExistingTest,
                         ::testing::Combine(::testing::ValuesIn(kTypedOverExisting), ::testing::Bool()),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_Replaced" : "_Declined");
                         });

}  // namespace
}  // namespace tavix::ui_testing
