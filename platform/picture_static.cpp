/*
 * Paints a picture control by hand. Each paint clears the control to a dark ground. It then draws
 * the bitmap centred or, with no bitmap, the label wrapped and centred line by line. With notify,
 * a left-button release becomes a wxEVT_BUTTON event carrying the control's id.
 */
#include "platform/picture_static.h"

#include <vector>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace afx {
namespace {

const wxColour kGround(40, 40, 40);     // the dark of a switched-off screen
const wxColour kTextColour(225, 225, 225);

// Breaks the text into lines no wider than width. Chinese has no spaces to
// break at: a line breaks after any character, and at each line feed.
std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width) {
    // Starts with one empty line, so empty text gives one empty line, and a leading line feed
    // gives an empty first line.
    std::vector<wxString> lines(1);
    for (const wxUniChar character : text) {
        if (character == '\n') {
            lines.emplace_back();
            continue;
        }
        wxString longer = lines.back() + character;
        // A line that is still empty takes the character even when it is wider than width, so a
        // narrow control never produces empty lines.
        if (!lines.back().empty() && dc.GetTextExtent(longer).x > width) {
            lines.emplace_back(character);
        } else {
            lines.back() = std::move(longer);
        }
    }
    return lines;
}

}  // namespace

PictureStatic::PictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             bool notify)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), m_notify(notify) {
    // OnPaint covers every pixel, so no separate erase is needed before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PictureStatic::OnPaint, this);
    if (m_notify) Bind(wxEVT_LEFT_UP, &PictureStatic::OnLeftUp, this);
}

void PictureStatic::SetPicture(const wxBitmap& picture) {
    m_picture = picture;
    // The hand says "click to look closer", which only a picture offers.
    if (m_notify) SetCursor(m_picture.IsOk() ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    Refresh();
}

void PictureStatic::SetLabel(const wxString& label) {
    wxControl::SetLabel(label);
    Refresh();
}

void PictureStatic::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(kGround));
    dc.Clear();
    if (m_picture.IsOk()) {
        const wxSize picture = m_picture.GetLogicalSize();
        // A picture larger than the control gets negative offsets and is cut evenly on both sides:
        // a 120-wide picture in 100 pixels starts at -10.
        dc.DrawBitmap(m_picture, (size.x - picture.x) / 2, (size.y - picture.y) / 2);
        return;
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(kTextColour);
    const int margin = dc.GetCharWidth();
    // One average character width of margin on each side: a 200-pixel control with 7-pixel
    // characters wraps at 186.
    const std::vector<wxString> lines = WrapText(dc, GetLabel(), size.x - 2 * margin);
    const int lineHeight = dc.GetCharHeight();
    int y = (size.y - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const wxString& line : lines) {
        dc.DrawText(line, (size.x - dc.GetTextExtent(line).x) / 2, y);
        y += lineHeight;
    }
}

void PictureStatic::OnLeftUp(wxMouseEvent& event) {
    // Skip lets the release's other handling go on as well.
    event.Skip();
    wxCommandEvent clicked(wxEVT_BUTTON, GetId());
    clicked.SetEventObject(this);
    ProcessWindowEvent(clicked);
}

}  // namespace afx
