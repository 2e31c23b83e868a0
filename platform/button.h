// A check box or radio button of a dialog, bound with DDX_Control.
#pragma once

#include "platform/wnd.h"

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CButton : public CWnd {
public:
    // BST_CHECKED or BST_UNCHECKED; BST_UNCHECKED for a push button.
    int GetCheck() const;
    // Checks or clears the box without sending its click: a radio button
    // checked so clears the others of its group.
    void SetCheck(int check);
};
