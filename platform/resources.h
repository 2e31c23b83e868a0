// What the layer reads from the program's resources: dialog templates, the
// string table and icons. The program links them in (res/), as a Windows
// program carries them in its resource section.
#pragma once

#include <cstddef>

#include "platform/win_types.h"

namespace afx {

enum class ControlKind {
    PushButton,
    DefPushButton,    // the button Enter presses when no other button has the focus
    Edit,
    Static,
    AutoRadioButton,  // checks itself, and clears the others of its group, when clicked
    AutoCheckBox,     // a box that checks or clears itself when clicked (CButton::GetCheck)
    Icon,             // shows an icon resource at its own size
    Bitmap,           // a static that shows a bitmap (CStatic::SetBitmap) centred on a dark ground, or its
                      // text while it has none; with SS_NOTIFY a click sends STN_CLICKED
    ProgressBar,      // a bar filled in proportion to its position (CProgressCtrl)
};

struct ControlTemplate {
    ControlKind kind;
    int id;               // -1 for a control nobody addresses
    const char* text;     // UTF-8; "" for an edit or an icon
    int x, y;             // dialog units from the top-left corner of the client area
    int cx, cy;           // dialog units
    DWORD style;          // WS_TABSTOP, WS_GROUP, WS_BORDER, ES_AUTOHSCROLL, SS_RIGHT, SS_NOPREFIX, SS_NOTIFY,
                          // SS_ENDELLIPSIS, SS_PATHELLIPSIS
    UINT icon;            // an Icon control's picture: an icon resource id
};

struct DialogTemplate {
    UINT id;
    const char* caption;  // UTF-8
    int cx, cy;           // size of the client area in dialog units
    const char* fontFace;
    int fontPointSize;    // dialog units are measured in this font
    DWORD style;          // WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, DS_MODALFRAME
    DWORD exStyle;        // WS_EX_APPWINDOW
    const ControlTemplate* controls;  // in tab order
    size_t controlCount;
};

// Each returns null when the program has no such resource.
const DialogTemplate* FindDialogTemplate(UINT id);
const char* FindStringResource(UINT id);
const char* const* FindIconResource(UINT id);  // XPM data

// The program's own icon, which its windows show unless their dialog sets
// another, as Windows shows the program file's icon for them; 0 for none.
UINT ApplicationIconId();

}  // namespace afx
