/*
 * Reads and writes the checked state of the wrapped native check box or radio button, found by
 * dynamic_cast. Any other window reads as unchecked and ignores SetCheck.
 */
#include "platform/button.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

int CButton::GetCheck() const {
    if (const auto* box = dynamic_cast<const wxCheckBox*>(m_window)) return box->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    if (const auto* radio = dynamic_cast<const wxRadioButton*>(m_window)) {
        return radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    }
    return BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    if (auto* box = dynamic_cast<wxCheckBox*>(m_window)) box->SetValue(check == BST_CHECKED);
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_window)) radio->SetValue(check == BST_CHECKED);
}
