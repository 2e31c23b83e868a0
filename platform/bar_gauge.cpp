/*
 * A flat progress bar: each setter repaints, and OnPaint draws a framed, window-coloured box
 * filled in proportion to the position.
 */
#include "platform/bar_gauge.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace afx {

BarGauge::BarGauge(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxControl(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &BarGauge::OnPaint, this);
}

void BarGauge::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    Refresh();
}

void BarGauge::SetPosition(int position) {
    m_position = position;
    Refresh();
}

void BarGauge::SetBarColour(const wxColour& colour) {
    m_colour = colour;
    Refresh();
}

wxColour BarGauge::BarColour() const {
    return m_colour.IsOk() ? m_colour : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
}

void BarGauge::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // Widened to long long so that a span such as INT_MIN to INT_MAX cannot overflow. An empty or
    // inverted range, or no room inside the border, leaves only the frame.
    const long long span = static_cast<long long>(m_upper) - m_lower;
    if (span <= 0 || size.x <= 2 || size.y <= 2) return;
    const long long done = std::clamp(static_cast<long long>(m_position) - m_lower, 0LL, span);
    const int inner = size.x - 2;
    // Range 0..100, position 50 and width 102 give inner 100 and 50 filled pixels; a position past
    // upper is clamped to the full span.
    const int filled = static_cast<int>(done * inner / span);
    if (filled == 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(BarColour()));
    dc.DrawRectangle(1, 1, filled, size.y - 2);
}

}  // namespace afx
