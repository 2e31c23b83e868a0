// The main dialog as a window: its template, size choice, keys, system
// menu and about box, and the application that runs it.
#include <vector>

#include <wx/app.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "platform/native.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"
#include "tests/ui/modal_expectations.h"
#include "ui/picture_editor_app.h"

namespace tavix::ui_testing {
namespace {

using testing::Bytes;

std::string Utf8(const wxString& text) { return std::string(text.utf8_string()); }

TEST_F(EditorDialogTest, CaptionNamesTheEditorItsVersionAndThisSystem) {
    EXPECT_EQ(Utf8(Window().GetTitle()), "Tavix开机画面修改 V1.4 (Linux 版)");
}

TEST_F(EditorDialogTest, ControlsFollowTheTemplateOrderWhichIsTheTabOrder) {
    std::vector<int> ids;
    for (const wxWindow* child : Window().GetChildren()) ids.push_back(child->GetId() < 0 ? -1 : child->GetId());
    // The commands' controls, then the picture strip's: a column per picture, then the block.
    const std::vector<int> templateOrder = {
        1,    2,    1000, 1002, 1003, 1004, 1037, 1038, 1039, 1009, 1010, 1011, 1012, 1013, 1014, 1005, 1006,
        1036, 1015, 1016, 1017, -1,   1018, 1019, 1020, 1021, 1022, -1,   1023, 1024, 1025, 1026, 1027, -1,
        1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035};
    EXPECT_EQ(ids, templateOrder);
}

struct PlacedControl {
    int id;
    int x, y, cx, cy;  // dialog units, from the template
};

// The client area is 319 x 284 dialog units, and every control sits where
// the template puts it in proportion: a click at the template's position,
// scaled to the client size, lands on the control. The commands keep the
// places they had before the picture strip and the status line grew the
// dialog downward.
TEST_F(EditorDialogTest, ClientAreaAndControlsKeepTheTemplatesProportions) {
    const wxSize client = Window().GetClientSize();
    EXPECT_EQ(client, Window().ConvertDialogToPixels(wxSize(319, 284)));
    const PlacedControl kControls[] = {
        {IDOK, 7, 7, 50, 16},          {IDCANCEL, 262, 105, 50, 16},      {IDC_BIN_PATH, 58, 8, 202, 14},
        {IDC_SAVE_BOOT, 263, 35, 23, 14}, {IDC_COMPOSE, 92, 105, 50, 16},  {IDC_SAVE_BIN, 177, 105, 50, 16},
        {IDC_BOOT_PATH, 58, 36, 202, 14}, {IDC_MENU_PATH, 58, 55, 202, 14}, {IDC_BROADCAST_PATH, 58, 74, 202, 14},
        {IDC_REPLACE_BOOT, 289, 35, 23, 14}, {IDC_REPLACE_MENU, 289, 55, 23, 14},
        {IDC_REPLACE_BROADCAST, 289, 75, 23, 14}, {IDC_SAVE_MENU, 263, 55, 23, 14},
        {IDC_SAVE_BROADCAST, 263, 75, 23, 14}, {IDC_SAVE_ALL, 7, 105, 50, 16}, {IDC_SIZE_1M, 262, 12, 25, 10},
        {IDC_SIZE_2M, 290, 12, 25, 10},   {IDC_BOOT_THUMB, 7, 141, 97, 72},  {IDC_MENU_THUMB, 111, 141, 97, 72},
        {IDC_BROADCAST_THUMB, 215, 141, 97, 72}, {IDC_BROADCAST_GAUGE, 215, 236, 97, 5},
        {IDC_BOOT_QUALITY, 7, 243, 97, 16}, {IDC_BLOCK_SIZE, 7, 262, 201, 8}, {IDC_STATUS, 7, 272, 305, 8}, {IDC_WIDE_SCREEN, 58, 90, 100, 10},
    };
    for (const PlacedControl& control : kControls) {
        const wxRect rect = Window().FindWindow(control.id)->GetRect();
        const double middleX = (control.x + control.cx / 2.0) * client.x / 319.0;
        const double middleY = (control.y + control.cy / 2.0) * client.y / 284.0;
        EXPECT_NEAR(rect.x + rect.width / 2.0, middleX, 2.0) << "control " << control.id;
        // The size choice moves up or down onto the line of the BIN path's
        // text; the template's middle still lies on it.
        if (control.id == IDC_SIZE_1M || control.id == IDC_SIZE_2M) {
            EXPECT_LE(rect.y, middleY) << "control " << control.id;
            EXPECT_GE(rect.y + rect.height, middleY) << "control " << control.id;
        } else {
            EXPECT_NEAR(rect.y + rect.height / 2.0, middleY, 2.0) << "control " << control.id;
        }
        EXPECT_TRUE(wxRect(client).Contains(rect)) << "control " << control.id;
    }
}

TEST_F(EditorDialogTest, SizeChoiceStartsAtOneMebibyteAndIsARadioPair) {
    auto* oneMiB = dynamic_cast<wxRadioButton*>(Window().FindWindow(IDC_SIZE_1M));
    auto* twoMiB = dynamic_cast<wxRadioButton*>(Window().FindWindow(IDC_SIZE_2M));
    ASSERT_TRUE(oneMiB && twoMiB);
    EXPECT_TRUE(oneMiB->GetValue());
    EXPECT_FALSE(twoMiB->GetValue());
    Click(IDC_SIZE_2M);
    EXPECT_FALSE(oneMiB->GetValue()) << "checking 2M clears 1M";
    EXPECT_EQ(state->sizeChoice, FlashSize::TwoMiB);
    Click(IDC_SIZE_1M);
    EXPECT_FALSE(twoMiB->GetValue());
    EXPECT_EQ(state->sizeChoice, FlashSize::OneMiB);
}

TEST_F(EditorDialogTest, CancellingTheOpenDialogStillAppliesTheSizeChoice) {
    Click(IDC_SIZE_2M);
    wxTEST_DIALOG(Click(IDOK), ExpectOpenImage(""));
    EXPECT_EQ(state->profile.imageSize, 0x200000u);
    EXPECT_EQ(state->profile.codedBlockLimit, 0x2A000u);
    EXPECT_EQ(Text(IDC_BIN_PATH), "");
    EXPECT_EQ(state->binPath, "");
}

TEST_F(EditorDialogTest, TwoMebibyteChoiceOpensATwoMebibyteImageAndHoldsUntilTheNextOpen) {
    Click(IDC_SIZE_2M);
    testing::ImageLayout layout;
    layout.imageSize = 0x200000;
    layout.blockOffset = 0x90000;
    layout.mainImageEnd = 0x1C0000;
    const Bytes image = testing::MakeFixtureImage(layout);
    OpenImage(image, "二兆.bin");
    EXPECT_EQ(Text(IDC_BOOT_PATH), "已发现!");
    EXPECT_EQ(state->imageBytesRead, 0x200000u);
    EXPECT_EQ(state->H, 0x90000u);
    Click(IDC_SIZE_1M);
    EXPECT_EQ(state->profile.imageSize, 0x200000u) << "the choice waits for the next open";
    wxTEST_DIALOG(Click(IDC_SAVE_BIN), ExpectSaveImage(PathInFolder("副本.bin")));
    EXPECT_TRUE(testing::ReadFile(PathInFolder("副本.bin")) == image);
}

TEST_F(EditorDialogTest, EnterStartsAnOpen) {
    Window().FindWindow(IDC_BIN_PATH)->SetFocus();
    wxTEST_DIALOG(PressKey(WXK_RETURN), ExpectOpenImage(""));
    EXPECT_EQ(state->profile.imageSize, 0x100000u) << "the open applied the size choice";
}

TEST_F(EditorDialogTest, EnterOnAFocusedPushButtonPressesThatButton) {
    OpenImage(testing::MakeFixtureImage());
    Window().Raise();
    Window().FindWindow(IDC_SAVE_BIN)->SetFocus();
    wxTheApp->Yield();
    if (wxWindow::FindFocus() != Window().FindWindow(IDC_SAVE_BIN)) {
        GTEST_SKIP() << "the display gave the dialog no focus";
    }
    wxTEST_DIALOG(PressKey(WXK_RETURN), ExpectSaveImage(""));
}

TEST_F(EditorDialogTest, AboutItemEndsTheSystemMenuAfterASeparatorAndOpensTheAboutBox) {
    const wxMenu* menu = afx::NativeSystemMenu(*dialog);
    ASSERT_NE(menu, nullptr);
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_GE(items.size(), 2u);
    const wxMenuItem* about = items.back();
    EXPECT_EQ(Utf8(about->GetItemLabel()), "关于 Tavix(&A)...");
    EXPECT_TRUE(items[items.size() - 2]->IsSeparator());

    wxCommandEvent choose(wxEVT_MENU, about->GetId());
    wxTEST_DIALOG(Window().HandleWindowEvent(choose), ExpectAboutBox());
    EXPECT_TRUE(Window().IsShown()) << "the about box returns to the editor";
}

// Once the system menu pops up, chooses its last item with the keys a user
// would press, and notes that it was the system menu that popped up.
class ChooseLastSystemMenuItem {
public:
    ChooseLastSystemMenuItem(wxDialog& window, const CWnd& dialog)
        : m_window(window), m_systemMenu(afx::NativeSystemMenu(dialog)) {
        m_window.Bind(wxEVT_MENU_OPEN, &ChooseLastSystemMenuItem::OnMenuOpen, this);
    }
    ~ChooseLastSystemMenuItem() { m_window.Unbind(wxEVT_MENU_OPEN, &ChooseLastSystemMenuItem::OnMenuOpen, this); }
    bool SystemMenuOpened() const { return m_opened; }

private:
    void OnMenuOpen(wxMenuEvent& event) {
        m_opened = m_opened || event.GetMenu() == m_systemMenu;
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            keys.Char(WXK_UP);
            keys.Char(WXK_RETURN);
        });
        event.Skip();
    }

    wxDialog& m_window;
    const wxMenu* m_systemMenu;
    bool m_opened = false;
};

TEST_F(EditorDialogTest, AltSpaceOpensTheSystemMenuWhoseLastItemOpensTheAboutBox) {
    ChooseLastSystemMenuItem chooser(Window(), *dialog);
    wxTEST_DIALOG(PressKey(WXK_SPACE, wxMOD_ALT), ExpectAboutBox());
    EXPECT_TRUE(chooser.SystemMenuOpened());
}

// Runs the event loop until done() holds, for two seconds at most.
template <typename Condition>
bool RunEventsUntil(const Condition& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        wxTheApp->Yield();
        wxMilliSleep(10);
    }
    return done();
}

// Moves the real pointer onto the dialog's own background, between the
// picture rows and the bottom buttons, until the dialog sees it there: the
// window manager may still be placing the dialog.
class PointerOnBackground {
public:
    explicit PointerOnBackground(wxDialog& window) : m_window(window) {
        m_window.Bind(wxEVT_MOTION, &PointerOnBackground::OnMotion, this);
    }
    ~PointerOnBackground() { m_window.Unbind(wxEVT_MOTION, &PointerOnBackground::OnMotion, this); }

    bool Arrive() {
        wxUIActionSimulator mouse;
        int nudge = 0;
        return RunEventsUntil([&] {
            if (m_arrived) return true;
            const wxPoint background = m_window.ClientToScreen(m_window.ConvertDialogToPixels(wxPoint(160, 96)));
            mouse.MouseMove(background + wxPoint(nudge++ % 2, 0));
            return false;
        });
    }

private:
    void OnMotion(wxMouseEvent& event) {
        m_arrived = true;
        event.Skip();
    }

    wxDialog& m_window;
    bool m_arrived = false;
};

TEST_F(EditorDialogTest, RightClickOnTheDialogBackgroundOpensTheSystemMenu) {
    ChooseLastSystemMenuItem chooser(Window(), *dialog);
    Window().Raise();
    ASSERT_TRUE(PointerOnBackground(Window()).Arrive());
    wxTEST_DIALOG(
        {
            wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
            RunEventsUntil([&chooser] { return chooser.SystemMenuOpened(); });
        },
        ExpectAboutBox());
    EXPECT_TRUE(chooser.SystemMenuOpened());
}

TEST_F(EditorDialogTest, WindowAndDragImageAreTheProgramsIcon) {
    const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(dialog->SendMessage(WM_QUERYDRAGICON)), icon);
    const wxIcon windowIcon = Window().GetIcon();
    ASSERT_TRUE(windowIcon.IsOk());
    EXPECT_EQ(windowIcon.GetSize(), wxSize(32, 32));
    // The small icon too, drawn at its own size rather than left to the
    // system to shrink.
    const wxIcon small = Window().GetIcons().GetIcon(wxSize(16, 16), wxIconBundle::FALLBACK_NONE);
    ASSERT_TRUE(small.IsOk());
    EXPECT_EQ(small.GetSize(), wxSize(16, 16));
}

// The dialog's control members go before the base class's destructor closes
// a window that is still open; closing it must not reach them.
TEST_F(EditorDialogTest, DestroyingTheDialogObjectClosesAWindowThatIsStillOpen) {
    OpenImage(testing::MakeFixtureImage());
    wxDialog* window = &Window();
    dialog.reset();
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(window));
}

TEST(EditorApplication, InitInstanceRunsTheMainDialogModallyAndEndsTheProgramWhenItCloses) {
    bool shownAsMainWindow = false;
    wxTheApp->CallAfter([&shownAsMainWindow] {
        CWnd* mainWindow = AfxGetApp()->m_pMainWnd;
        ASSERT_NE(mainWindow, nullptr);
        auto* window = dynamic_cast<wxDialog*>(afx::NativeWindow(*mainWindow));
        ASSERT_NE(window, nullptr);
        shownAsMainWindow = window->IsModal() && Utf8(window->GetTitle()).rfind("Tavix开机画面修改", 0) == 0;
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        window->HandleWindowEvent(escape);
    });
    AllowRealModalLoop realLoop;
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(shownAsMainWindow);
    EXPECT_EQ(theApp.GetRegistryKey(), "应用程序向导生成的本地应用程序");
    wxTheApp->ProcessPendingEvents();
}

}  // namespace
}  // namespace tavix::ui_testing
