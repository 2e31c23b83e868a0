// The dialog templates, in dialog units, as a Windows resource script would
// give them. Controls are listed in tab order.
#include <iterator>
#include <vector>

#include "core/translation.h"
#include "platform/program_language.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace afx {
namespace {

constexpr DWORD kPushButton = WS_TABSTOP;
constexpr DWORD kPathEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kThumbnail = SS_NOTIFY;
constexpr DWORD kFileName = SS_NOPREFIX | SS_PATHELLIPSIS;
constexpr DWORD kStripText = SS_NOPREFIX | SS_ENDELLIPSIS;
// How a picture was made wraps onto a second line: its notes add up, and no
// word of them may be lost to an ellipsis.
constexpr DWORD kStripNotes = SS_NOPREFIX;

constexpr ControlTemplate kMainControls[] = {
    {ControlKind::PushButton, IDOK, TRANSLATABLE("打开原始文件"), 7, 7, 50, 16, kPushButton, 0},
    {ControlKind::PushButton, IDCANCEL, TRANSLATABLE("退出"), 262, 105, 50, 16, kPushButton, 0},
    {ControlKind::Edit, IDC_BIN_PATH, "", 58, 8, 202, 14, kPathEdit, 0},
    {ControlKind::PushButton, IDC_SAVE_BOOT, TRANSLATABLE("保存"), 263, 35, 23, 14, kPushButton, 0},
    {ControlKind::PushButton, IDC_COMPOSE, TRANSLATABLE("合成新画面"), 92, 105, 50, 16, kPushButton, 0},
    {ControlKind::PushButton, IDC_SAVE_BIN, TRANSLATABLE("保存Bin文件"), 177, 105, 50, 16, kPushButton, 0},
    // Each label reaches from the margin to its edit box and keeps to the
    // box: five Chinese characters take more than a narrow font's 35 units.
    {ControlKind::Static, IDC_BOOT_LABEL, TRANSLATABLE("开机画面："), 7, 40, 50, 8, WS_GROUP | SS_RIGHT, 0},
    {ControlKind::Static, IDC_MENU_LABEL, TRANSLATABLE("菜单背景："), 7, 59, 50, 8, WS_GROUP | SS_RIGHT, 0},
    {ControlKind::Static, IDC_BROADCAST_LABEL, TRANSLATABLE("广播背景："), 7, 78, 50, 8, WS_GROUP | SS_RIGHT, 0},
    {ControlKind::Edit, IDC_BOOT_PATH, "", 58, 36, 202, 14, kPathEdit, 0},
    {ControlKind::Edit, IDC_MENU_PATH, "", 58, 55, 202, 14, kPathEdit, 0},
    {ControlKind::Edit, IDC_BROADCAST_PATH, "", 58, 74, 202, 14, kPathEdit, 0},
    {ControlKind::PushButton, IDC_REPLACE_BOOT, TRANSLATABLE("替换"), 289, 35, 23, 14, kPushButton, 0},
    {ControlKind::PushButton, IDC_REPLACE_MENU, TRANSLATABLE("替换"), 289, 55, 23, 14, kPushButton, 0},
    {ControlKind::PushButton, IDC_REPLACE_BROADCAST, TRANSLATABLE("替换"), 289, 75, 23, 14, kPushButton, 0},
    {ControlKind::PushButton, IDC_SAVE_MENU, TRANSLATABLE("保存"), 263, 55, 23, 14, kPushButton, 0},
    {ControlKind::PushButton, IDC_SAVE_BROADCAST, TRANSLATABLE("保存"), 263, 75, 23, 14, kPushButton, 0},
    {ControlKind::AutoCheckBox, IDC_WIDE_SCREEN, TRANSLATABLE("16:9 宽屏电视"), 58, 90, 100, 10, WS_TABSTOP, 0},
    {ControlKind::PushButton, IDC_SAVE_ALL, TRANSLATABLE("保存所有画面"), 7, 105, 50, 16, kPushButton, 0},
    // The size pair is one radio group, reached by the mouse only.
    {ControlKind::AutoRadioButton, IDC_SIZE_1M, "1M", 262, 12, 25, 10, WS_GROUP, 0},
    {ControlKind::AutoRadioButton, IDC_SIZE_2M, "2M", 290, 12, 25, 10, 0, 0},
    // The picture strip, below the commands: three columns of 97 units, in
    // slot order, and the block's size across the foot.
    {ControlKind::Static, -1, TRANSLATABLE("开机画面"), 7, 131, 97, 8, 0, 0},
    {ControlKind::Bitmap, IDC_BOOT_THUMB, "", 7, 141, 97, 72, kThumbnail, 0},
    {ControlKind::Static, IDC_BOOT_SOURCE, "", 7, 216, 97, 8, kFileName, 0},
    {ControlKind::Static, IDC_BOOT_SIZE, "", 7, 226, 97, 8, kStripText, 0},
    {ControlKind::ProgressBar, IDC_BOOT_GAUGE, "", 7, 236, 97, 5, 0, 0},
    {ControlKind::Static, IDC_BOOT_QUALITY, "", 7, 243, 97, 16, kStripNotes, 0},
    {ControlKind::Static, -1, TRANSLATABLE("菜单背景"), 111, 131, 97, 8, 0, 0},
    {ControlKind::Bitmap, IDC_MENU_THUMB, "", 111, 141, 97, 72, kThumbnail, 0},
    {ControlKind::Static, IDC_MENU_SOURCE, "", 111, 216, 97, 8, kFileName, 0},
    {ControlKind::Static, IDC_MENU_SIZE, "", 111, 226, 97, 8, kStripText, 0},
    {ControlKind::ProgressBar, IDC_MENU_GAUGE, "", 111, 236, 97, 5, 0, 0},
    {ControlKind::Static, IDC_MENU_QUALITY, "", 111, 243, 97, 16, kStripNotes, 0},
    {ControlKind::Static, -1, TRANSLATABLE("广播背景"), 215, 131, 97, 8, 0, 0},
    {ControlKind::Bitmap, IDC_BROADCAST_THUMB, "", 215, 141, 97, 72, kThumbnail, 0},
    {ControlKind::Static, IDC_BROADCAST_SOURCE, "", 215, 216, 97, 8, kFileName, 0},
    {ControlKind::Static, IDC_BROADCAST_SIZE, "", 215, 226, 97, 8, kStripText, 0},
    {ControlKind::ProgressBar, IDC_BROADCAST_GAUGE, "", 215, 236, 97, 5, 0, 0},
    {ControlKind::Static, IDC_BROADCAST_QUALITY, "", 215, 243, 97, 16, kStripNotes, 0},
    {ControlKind::Static, IDC_BLOCK_SIZE, "", 7, 262, 201, 8, kStripText, 0},
    {ControlKind::ProgressBar, IDC_BLOCK_GAUGE, "", 215, 263, 97, 5, 0, 0},
    // A status line across the foot, without a box to dismiss: a long path
    // loses its middle, so that what it is and the end of the name stay in
    // sight.
    {ControlKind::Static, IDC_STATUS, "", 7, 272, 305, 8, kFileName, 0},
};

constexpr ControlTemplate kAboutControls[] = {
    {ControlKind::Icon, -1, "", 11, 17, 20, 20, 0, IDR_MAINFRAME},
    {ControlKind::Static, -1, "Tavix Version 1.0", 40, 10, 119, 8, SS_NOPREFIX, 0},
    // 132 dialog units hold sixteen Chinese characters of a dialog font whose
    // average letter is half as wide as its characters or wider, at any DPI.
    {ControlKind::Static, -1, TRANSLATABLE("开机画面与菜单、广播背景编辑工具"), 40, 25, 132, 8, 0, 0},
    {ControlKind::DefPushButton, IDOK, TRANSLATABLE("确定"), 178, 7, 50, 16, WS_GROUP | WS_TABSTOP, 0},
};

// Sized to its picture when it opens, with a row of controls below it: the
// fit of a replaced picture from the left, the button at the right.
constexpr ControlTemplate kPictureViewControls[] = {
    {ControlKind::Bitmap, IDC_PICTURE_VIEW, "", 0, 0, 320, 240, SS_NOTIFY, 0},
    {ControlKind::AutoRadioButton, IDC_FIT_BARS, TRANSLATABLE("加黑边"), 7, 247, 36, 10, WS_GROUP | WS_TABSTOP, 0},
    {ControlKind::AutoRadioButton, IDC_FIT_FILL, TRANSLATABLE("裁切填满"), 45, 247, 44, 10, 0, 0},
    {ControlKind::AutoRadioButton, IDC_FIT_STRETCH, TRANSLATABLE("拉伸填满"), 91, 247, 44, 10, 0, 0},
    {ControlKind::AutoCheckBox, IDC_SAFE_AREA, TRANSLATABLE("显示安全区"), 145, 247, 52, 10, WS_GROUP | WS_TABSTOP, 0},
    {ControlKind::PushButton, IDC_EXPORT_PICTURE, TRANSLATABLE("另存为..."), 263, 245, 50, 14, kPushButton, 0},
};

// The title bar names the system this build is for.
#ifdef __WXMSW__
constexpr const char kMainCaption[] = TRANSLATABLE("Tavix开机画面修改 V1.4 (Windows 版)");
#else
constexpr const char kMainCaption[] = TRANSLATABLE("Tavix开机画面修改 V1.4 (Linux 版)");
#endif

constexpr DialogTemplate kDialogs[] = {
    {IDD_MAIN, kMainCaption, 319, 284, "MS Shell Dlg", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME,
     WS_EX_APPWINDOW, kMainControls, std::size(kMainControls)},
    {IDD_ABOUTBOX, TRANSLATABLE("关于 Tavix"), 235, 55, "MS Shell Dlg", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
     kAboutControls, std::size(kAboutControls)},
    {IDD_PICTURE_VIEW, "", 320, 266, "MS Shell Dlg", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
     kPictureViewControls, std::size(kPictureViewControls)},
};

// English words are longer than the Chinese ones: in English the Replace
// buttons of the main dialog take room from the path boxes, as a resource
// script translated for its language lays them out.
// Chinese, Simplified and Traditional, keeps the template as it is.
struct Placement {
    int id;
    int x, cx;
};

constexpr Placement kEnglishMainPlacements[] = {
    {IDC_BOOT_PATH, 58, 189},  {IDC_MENU_PATH, 58, 189},    {IDC_BROADCAST_PATH, 58, 189},
    {IDC_SAVE_BOOT, 250, 23},  {IDC_SAVE_MENU, 250, 23},    {IDC_SAVE_BROADCAST, 250, 23},
    {IDC_REPLACE_BOOT, 276, 36}, {IDC_REPLACE_MENU, 276, 36}, {IDC_REPLACE_BROADCAST, 276, 36},
};

// The main dialog laid out for English, made once.
const DialogTemplate& EnglishMainDialog(const DialogTemplate& main) {
    static const std::vector<ControlTemplate> controls = [&main] {
        std::vector<ControlTemplate> placed(main.controls, main.controls + main.controlCount);
        for (ControlTemplate& control : placed) {
            for (const Placement& placement : kEnglishMainPlacements) {
                if (control.id != placement.id) continue;
                control.x = placement.x;
                control.cx = placement.cx;
            }
        }
        return placed;
    }();
    static const DialogTemplate dialog = [&main] {
        DialogTemplate english = main;
        english.controls = controls.data();
        return english;
    }();
    return dialog;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
    for (const DialogTemplate& dialog : kDialogs) {
        if (dialog.id != id) continue;
        if (id == IDD_MAIN && tavix::platform::SpokenLanguage() == tavix::Language::English) {
            return &EnglishMainDialog(dialog);
        }
        return &dialog;
    }
    return nullptr;
}

}  // namespace afx
