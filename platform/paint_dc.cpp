/*
 * Draws through a wxDC that a derived class owns: CPaintDC makes a paint DC for a window, and
 * CBitmapDC a memory DC on a bitmap. When neither can be made, m_dc stays null and every drawing
 * call does nothing.
 */
#include "platform/paint_dc.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "platform/bitmap.h"
#include "platform/bitmap_data.h"
#include "platform/icon_data.h"
#include "platform/native.h"
#include "platform/win_app.h"

CDC::~CDC() = default;

bool CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_dc || !icon) return false;
    // The icon is asked for at the system's icon width.
    m_dc->DrawIcon(afx::IconOfSize(*icon, GetSystemMetrics(SM_CXICON)), x, y);
    return true;
}

void CDC::EraseBackground(const CWnd& window) {
    const wxWindow* native = afx::NativeWindow(window);
    if (!m_dc || !native) return;
    m_dc->SetBackground(wxBrush(native->GetBackgroundColour()));
    m_dc->Clear();
}

void CDC::FrameRect(const CRect& rect, COLORREF color) {
    // An empty or inverted rectangle draws nothing; the transparent brush leaves the inside as it
    // was.
    if (!m_dc || rect.Width() <= 0 || rect.Height() <= 0) return;
    m_dc->SetPen(wxPen(wxColour(GetRValue(color), GetGValue(color), GetBValue(color))));
    m_dc->SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc->DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

CBitmapDC::CBitmapDC(CBitmap& bitmap) {
    if (AfxBitmap* native = bitmap.GetSafeHandle()) {
        m_memory = std::make_unique<wxMemoryDC>(native->bitmap);
        m_dc = m_memory.get();
    }
}

// The bitmap is let go before it is shown anywhere.
CBitmapDC::~CBitmapDC() {
    if (m_memory) m_memory->SelectObject(wxNullBitmap);
}

CPaintDC::CPaintDC(CWnd* window) {
    // window is dereferenced, so it must not be null.
    if (wxWindow* native = afx::NativeWindow(*window)) {
        m_paint = std::make_unique<wxPaintDC>(native);
        m_dc = m_paint.get();
    }
}

CPaintDC::~CPaintDC() = default;
