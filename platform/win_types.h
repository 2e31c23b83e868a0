// The plain types and constants of the Windows programming model that the
// dialog layer speaks. Constants keep the values Windows gives them, so code
// written against this layer reads, and behaves, as it would on Windows.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

struct AfxIcon;            // an icon picture from the program's resources
using HICON = AfxIcon*;
using HCURSOR = HICON;     // the image of a dragged minimised window is its icon
class CDC;
using HDC = CDC*;
struct AfxBitmap;          // a picture made by CBitmap, shown by a static control
using HBITMAP = AfxBitmap*;
using COLORREF = DWORD;    // 0x00BBGGRR

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}
constexpr std::uint8_t GetRValue(COLORREF color) { return static_cast<std::uint8_t>(color & 0xFFu); }
constexpr std::uint8_t GetGValue(COLORREF color) { return static_cast<std::uint8_t>(color >> 8 & 0xFFu); }
constexpr std::uint8_t GetBValue(COLORREF color) { return static_cast<std::uint8_t>(color >> 16 & 0xFFu); }
constexpr COLORREF CLR_DEFAULT = 0xFF000000;  // "the system's colour", as a progress bar's colour

// Command ids the layer itself gives a meaning to. Macros, as in resource
// headers, so that both may define them.
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#define ID_HELP 57670

constexpr WPARAM MAKEWPARAM(UINT low, UINT high) { return WPARAM{(low & 0xFFFFu) | (high & 0xFFFFu) << 16}; }
constexpr UINT LOWORD(WPARAM value) { return static_cast<UINT>(value & 0xFFFFu); }
constexpr UINT HIWORD(WPARAM value) { return static_cast<UINT>(value >> 16 & 0xFFFFu); }

// Window messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SHOWWINDOW = 0x0018;     // wParam: shown (1) or hidden (0)
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMMAND = 0x0111;        // wParam: command id, notification code in the high word
constexpr UINT WM_SYSCOMMAND = 0x0112;     // wParam: system menu command
constexpr UINT WM_DPICHANGED = 0x02E0;     // the window moved to another DPI: what was drawn for the old one is redone
constexpr UINT WM_APP = 0x8000;            // the first message a program may define for itself

constexpr UINT BN_CLICKED = 0;             // notification code of a clicked button and of a menu command
constexpr UINT STN_CLICKED = 0;            // ... and of a clicked static control with SS_NOTIFY

// System menu commands; Windows keeps the low four bits for itself.
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_CLOSE = 0xF060;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_TYPEMASK = 0x000F;       // the buttons
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONMASK = 0x00F0;

// Options of the common file dialogs.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;  // a save dialog asks before it replaces a file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;     // no "open as read-only" box

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;

constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_FINDER = 0x000B;

// Dialog styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;  // an independent window with its own task bar button

// Control styles. WS_GROUP and WS_TABSTOP share their bits with the
// minimize and maximize boxes: controls have no boxes, dialogs no groups.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD ES_AUTOHSCROLL = 0x00000080;
constexpr DWORD SS_RIGHT = 0x00000002;         // a static text that keeps to its right edge
constexpr DWORD SS_NOPREFIX = 0x00000080;      // a static text whose '&' is shown, not a mnemonic
constexpr DWORD SS_NOTIFY = 0x00000100;        // a static control that sends STN_CLICKED when clicked
constexpr DWORD SS_ENDELLIPSIS = 0x00004000;   // a static text too long for it ends in "..."
constexpr DWORD SS_PATHELLIPSIS = 0x00008000;  // ... or loses its middle, as paths do

struct CSize {
    int cx = 0;
    int cy = 0;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Moves each side inwards by x or y.
    void DeflateRect(int x, int y) {
        left += x;
        top += y;
        right -= x;
        bottom -= y;
    }
};
