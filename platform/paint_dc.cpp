#include "platform/paint_dc.h"

#include <wx/brush.h>
#include <wx/dcclient.h>

#include "platform/icon_data.h"
#include "platform/native.h"

CDC::~CDC() = default;

bool CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_dc || !icon) return false;
    m_dc->DrawIcon(icon->icon, x, y);
    return true;
}

void CDC::EraseBackground(const CWnd& window) {
    const wxWindow* native = afx::NativeWindow(window);
    if (!m_dc || !native) return;
    m_dc->SetBackground(wxBrush(native->GetBackgroundColour()));
    m_dc->Clear();
}

CPaintDC::CPaintDC(CWnd* window) {
    if (wxWindow* native = afx::NativeWindow(*window)) {
        m_paint = std::make_unique<wxPaintDC>(native);
        m_dc = m_paint.get();
    }
}

CPaintDC::~CPaintDC() = default;
