// The common dialogs that choose a file to open or to save.
#pragma once

#include <string>

#include "platform/cstring.h"
#include "platform/win_types.h"

class CWnd;

class CFileDialog {
public:
    // defaultExtension: what a typed name without extension gets, written
    // like "*.bin". flags: OFN_OVERWRITEPROMPT makes a save dialog ask
    // before it replaces a file; an open dialog takes a name that does not
    // exist whatever the flags. filter: pairs of description and pattern,
    // each followed by a bar: "*.bin|*.bin|*.*|*.*|".
    CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    // IDOK once a file was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }

private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_parent;
    CString m_path;
};
