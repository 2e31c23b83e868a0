// Measures the text of every static, button, radio button and check box of
// another program's dialog against the room the control gives it, in the
// dialog's font at the window's DPI, and checks that the labels, radio
// buttons and check boxes beside an edit box share the baseline of its text,
// and that the font has a glyph for every character of every control, edit
// boxes included: a character without one is drawn as an empty box.
// Given the template's size, checks too that the client area is that many
// dialog units of the font, as Windows reckons them. The end-to-end test
// under wine runs it at several DPIs and locales: a screenshot shows a cut
// text, this says so.
//
// usage: check_dialog_text CAPTION_START FONT_FACE POINT_SIZE [WIDTH HEIGHT]
// WIDTH and HEIGHT in dialog units. Prints one line per control; the status
// is 1 when a text is cut, off its row's baseline or drawn as boxes, or the
// client area is not the template's.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "window_by_caption.h"

namespace {

enum class Kind { Label, PushButton, Choice, Edit };

struct Control {
    HWND window;
    Kind kind;
    std::wstring text;
    RECT client;          // in screen coordinates
    bool wraps = false;   // a static that breaks its text into lines at its width
};

std::wstring WindowText(HWND window) {
    // Another process's control: SendMessage copies the text across.
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = static_cast<int>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<size_t>(copied));
    return text;
}

// What a control shows of a text with mnemonics: "&&" is one '&', a single
// '&' only underlines the next character.
std::wstring ShownText(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

RECT ScreenClientRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

std::vector<Control> TextControls(HWND dialog) {
    std::vector<Control> controls;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM found) -> BOOL {
            if (!IsWindowVisible(window)) return TRUE;
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
            Control control{window, Kind::Label, WindowText(window), ScreenClientRect(window)};
            if (_wcsicmp(className, L"Edit") == 0) {
                control.kind = Kind::Edit;
            } else if (_wcsicmp(className, L"Static") == 0) {
                // Pictures have no text; a text meant to be shortened with an
                // ellipsis is not cut.
                const DWORD type = style & SS_TYPEMASK;
                if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return TRUE;
                if (style & SS_ELLIPSISMASK) return TRUE;
                control.wraps = type != SS_LEFTNOWORDWRAP;
                if (!(style & SS_NOPREFIX)) control.text = ShownText(control.text);
            } else if (_wcsicmp(className, L"Button") == 0) {
                switch (style & BS_TYPEMASK) {
                    case BS_PUSHBUTTON:
                    case BS_DEFPUSHBUTTON:
                        control.kind = Kind::PushButton;
                        break;
                    case BS_CHECKBOX:
                    case BS_AUTOCHECKBOX:
                    case BS_3STATE:
                    case BS_AUTO3STATE:
                    case BS_RADIOBUTTON:
                    case BS_AUTORADIOBUTTON:
                        control.kind = Kind::Choice;
                        break;
                    default:
                        return TRUE;
                }
                control.text = ShownText(control.text);
            } else {
                return TRUE;
            }
            reinterpret_cast<std::vector<Control>*>(found)->push_back(control);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// The dialog's font at one DPI, as the program makes it from its template.
class DialogFont {
public:
    DialogFont(const wchar_t* face, int pointSize, UINT dpi)
        : m_dc(CreateCompatibleDC(nullptr)),
          m_font(CreateFontW(-MulDiv(pointSize, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face)),
          m_previous(SelectObject(m_dc, m_font)) {
        GetTextMetricsW(m_dc, &m_metrics);
    }
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;
    ~DialogFont() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }

    SIZE Extent(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
        return size;
    }
    // The text broken into lines at a width, as a static draws it.
    SIZE WrappedExtent(const std::wstring& text, int width) const {
        RECT rect{0, 0, width, 0};
        DrawTextW(m_dc, text.data(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    int Height() const { return m_metrics.tmHeight; }
    // The characters of the text the font has no glyph for. The dialog font
    // resolves to one face, which may link to others for more characters;
    // in the test's wine prefix it resolves to the Chinese font itself.
    std::wstring Missing(const std::wstring& text) const {
        std::vector<WORD> glyphs(text.size());
        GetGlyphIndicesW(m_dc, text.data(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        std::wstring missing;
        for (size_t i = 0; i < text.size(); ++i) {
            if (glyphs[i] == 0xFFFF) missing += text[i];
        }
        return missing;
    }
    // A dialog unit is a quarter of this across and an eighth of it down:
    // the average width of the Latin letters, rounded as Windows rounds it
    // (GdiGetCharDimensions), and the font's height.
    SIZE DialogUnitBase() const {
        const SIZE letters = Extent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return SIZE{(letters.cx / 26 + 1) / 2, m_metrics.tmHeight};
    }
    // The family the name resolved to: "MS Shell Dlg" is only a name that
    // the system substitutes.
    std::wstring Family() const {
        const UINT size = GetOutlineTextMetricsW(m_dc, 0, nullptr);
        if (size == 0) return L"?";
        std::vector<char> buffer(size);
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        GetOutlineTextMetricsW(m_dc, size, metrics);
        return reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<UINT_PTR>(metrics->otmpFamilyName));
    }
    int HalfDigitWidth() const {
        INT width = 0;
        GetCharWidth32W(m_dc, L'0', L'0', &width);
        return width / 2;
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_previous;
    TEXTMETRICW m_metrics{};
};

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// The room a control leaves its text, as the button control of Windows (and
// of wine) lays itself out: a push button's frame and focus rectangle take a
// few pixels on each side; a check box or radio button puts its box, 12
// pixels at 96 DPI and one more, and half a digit's width before the text.
int TextRoom(const Control& control, const DialogFont& font, UINT dpi) {
    switch (control.kind) {
        case Kind::PushButton:
            return Width(control.client) - 2 * (GetSystemMetricsForDpi(SM_CXEDGE, dpi) + 1);
        case Kind::Choice:
            return Width(control.client) - (MulDiv(12, static_cast<int>(dpi), 96) + 1 + font.HalfDigitWidth());
        case Kind::Label:
        case Kind::Edit:
            break;
    }
    return Width(control.client);
}

// Where the first line of text starts, in screen coordinates: a static draws
// it at its top, a check box or radio button in its middle, an edit box at
// the top of its formatting rectangle. The same font gives the same baseline
// below that line's top.
int TextTop(const Control& control, const DialogFont& font) {
    switch (control.kind) {
        case Kind::Edit: {
            RECT format{};
            SendMessageW(control.window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
            return control.client.top + format.top;
        }
        case Kind::Choice:
            return control.client.top + (Height(control.client) - font.Height()) / 2;
        case Kind::Label:
        case Kind::PushButton:
            break;
    }
    return control.client.top;
}

std::string Utf8(const std::wstring& text) {
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 6) {
        std::fputs("usage: check_dialog_text CAPTION_START FONT_FACE POINT_SIZE [WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    // Aware of each monitor's DPI, the program sees the other one's windows
    // in real pixels, not scaled to a DPI it would otherwise be given.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const HWND dialog = WindowByCaptionStart(argv[1]);
    if (!dialog) {
        std::fputs("no visible window has that caption\n", stderr);
        return 2;
    }
    const UINT dpi = GetDpiForWindow(dialog);
    const DialogFont font(argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10)), dpi);
    const std::vector<Control> controls = TextControls(dialog);
    RECT dialogClient;
    GetClientRect(dialog, &dialogClient);
    std::printf("%u DPI, font %s, client area %d x %d, %zu controls with text\n", dpi, Utf8(font.Family()).c_str(),
                Width(dialogClient), Height(dialogClient), controls.size());

    int faults = 0;
    if (argc == 6) {
        const SIZE base = font.DialogUnitBase();
        const int width = MulDiv(static_cast<int>(std::wcstol(argv[4], nullptr, 10)), base.cx, 4);
        const int height = MulDiv(static_cast<int>(std::wcstol(argv[5], nullptr, 10)), base.cy, 8);
        const bool templateSize = Width(dialogClient) == width && Height(dialogClient) == height;
        faults += !templateSize;
        std::printf("%-4s client area %d x %d: %s x %s dialog units of %ld x %ld pixels per 4 x 8\n",
                    templateSize ? "ok" : "SIZE", width, height, Utf8(argv[4]).c_str(), Utf8(argv[5]).c_str(),
                    base.cx, base.cy);
    }
    for (const Control& control : controls) {
        const std::wstring missing = font.Missing(control.text);
        if (!missing.empty()) {
            ++faults;
            std::printf("BOX  \"%s\": no glyph for \"%s\"\n", Utf8(control.text).c_str(), Utf8(missing).c_str());
        }
        if (control.kind == Kind::Edit || control.text.empty()) continue;
        const int room = TextRoom(control, font, dpi);
        const SIZE text = control.wraps ? font.WrappedExtent(control.text, room) : font.Extent(control.text);
        const bool cut = text.cx > room || text.cy > Height(control.client);
        faults += cut;
        std::printf("%-4s \"%s\": text %ld x %ld, room %d x %d\n", cut ? "CUT" : "ok", Utf8(control.text).c_str(),
                    text.cx, text.cy, room, Height(control.client));
    }

    // A row is an edit box and the texts whose middle lies beside it.
    for (const Control& edit : controls) {
        if (edit.kind != Kind::Edit) continue;
        const int editTop = TextTop(edit, font);
        for (const Control& beside : controls) {
            if (beside.kind != Kind::Label && beside.kind != Kind::Choice) continue;
            const int middle = (beside.client.top + beside.client.bottom) / 2;
            if (middle < edit.client.top || middle >= edit.client.bottom || beside.text.empty()) continue;
            // A pixel either way is a rounding of a centred text, not a step.
            const int offset = TextTop(beside, font) - editTop;
            const bool off = std::abs(offset) > 1;
            faults += off;
            std::printf("%-4s \"%s\": text %+d px from the line of its edit box\n", off ? "OFF" : "ok",
                        Utf8(beside.text).c_str(), offset);
        }
    }
    return faults ? 1 : 0;
}
