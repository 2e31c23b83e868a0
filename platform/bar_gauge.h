// The native control behind a ControlKind::ProgressBar: a flat bar drawn by
// the layer, since native bars take no colour of the program's on GTK (nor
// on Windows with visual styles), and the editor's bars turn red.
#pragma once

#include <wx/control.h>

namespace afx {

class BarGauge : public wxControl {
public:
    BarGauge(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    void SetRange(int lower, int upper);
    // A position past the range fills the whole bar.
    void SetPosition(int position);
    // An invalid colour is the system's highlight colour.
    void SetBarColour(const wxColour& colour);

    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Position() const { return m_position; }
    // The colour the bar is drawn in.
    wxColour BarColour() const;

private:
    void OnPaint(wxPaintEvent& event);
    wxSize DoGetBestSize() const override { return GetSize(); }

    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    wxColour m_colour;
};

}  // namespace afx
