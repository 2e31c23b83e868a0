// When the windows of a dialog join the user's input method. Under X, GTK
// joins every window that takes text (an edit box, and each window that
// wxWidgets draws itself) to the input method as the window is realized,
// before the dialog is on the screen. For Chinese, Japanese, Korean and Thai
// its default is XIM, whose opening, with no input method server running,
// parses half a megabyte of compose sequences (35 ms of the editor's 200 ms
// start, measured on a virtual machine), and with one running, talks to it.
// A dialog's windows are realized with GTK's built-in context instead and
// join the user's input method when first used: an edit box as it first
// takes the focus, before a key can reach it; any other window at its next
// key.
#pragma once

class wxTextCtrl;

namespace afx {

// While it lives, windows realized take GTK's built-in context; the others
// move to the user's input method at their next use once it is gone.
class BuiltInInputMethodWhileRealizing {
public:
    BuiltInInputMethodWhileRealizing();
    ~BuiltInInputMethodWhileRealizing();
    BuiltInInputMethodWhileRealizing(const BuiltInInputMethodWhileRealizing&) = delete;
    BuiltInInputMethodWhileRealizing& operator=(const BuiltInInputMethodWhileRealizing&) = delete;

private:
    bool m_held = false;
};

// The edit box keeps GTK's built-in context until it first takes the focus.
void JoinInputMethodOnFocus(wxTextCtrl& edit);

}  // namespace afx
