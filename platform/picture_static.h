// The native control behind a ControlKind::Bitmap static: a picture centred
// on a dark ground, as a screen shows it, or, while it has no picture, its
// text, wrapped and centred in the same place. Painting only draws the
// bitmap it was given: any scaling happened once, when the bitmap was made.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

namespace afx {

class PictureStatic : public wxControl {
public:
    // notify: a click sends the control's command (STN_CLICKED) to its dialog.
    PictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, bool notify);

    // An invalid bitmap takes the picture away, and the text shows.
    void SetPicture(const wxBitmap& picture);
    const wxBitmap& Picture() const { return m_picture; }
    void SetLabel(const wxString& label) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    wxSize DoGetBestSize() const override { return GetSize(); }

    wxBitmap m_picture;
    bool m_notify;
};

}  // namespace afx
