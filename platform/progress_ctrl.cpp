/*
 * Forwards a progress control's calls to the BarGauge behind it. When the native window is missing
 * or is not a BarGauge, SetRange32 does nothing, and SetPos and GetPos change nothing and return
 * 0.
 */
#include "platform/progress_ctrl.h"

#include "platform/bar_gauge.h"
#include "platform/native.h"

namespace {

afx::BarGauge* Gauge(const CWnd& window) { return dynamic_cast<afx::BarGauge*>(afx::NativeWindow(window)); }

}  // namespace

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (afx::BarGauge* gauge = Gauge(*this)) gauge->SetRange(lower, upper);
}

int CProgressCtrl::SetPos(int position) {
    afx::BarGauge* gauge = Gauge(*this);
    if (!gauge) return 0;
    const int previous = gauge->Position();
    gauge->SetPosition(position);
    return previous;
}

int CProgressCtrl::GetPos() const {
    const afx::BarGauge* gauge = Gauge(*this);
    return gauge ? gauge->Position() : 0;
}

COLORREF CProgressCtrl::SetBarColor(COLORREF color) {
    // The colour is kept even without a gauge, so GetBarColor reports the last one set.
    const COLORREF previous = m_color;
    m_color = color;
    if (afx::BarGauge* gauge = Gauge(*this)) {
        // CLR_DEFAULT becomes a default-constructed, unset wxColour.
        gauge->SetBarColour(color == CLR_DEFAULT ? wxColour() : wxColour(GetRValue(color), GetGValue(color),
                                                                            GetBValue(color)));
    }
    return previous;
}
