// The common dialogs that choose a file to open or to save.
#pragma once

#include <string>

#include "platform/cstring.h"
#include "platform/win_types.h"

class CWnd;

// Without option flags: a save dialog asks no question about a file that
// exists, an open dialog takes a name that does not exist.
class CFileDialog {
public:
    // defaultExtension: what a typed name without extension gets, written
    // like "*.bin". filter: pairs of description and pattern, each followed by
    // a bar: "*.bin|*.bin|*.*|*.*|".
    CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                const char* filter = nullptr, CWnd* parent = nullptr);

    // IDOK once a file was chosen, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }

private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_fileName;
    std::string m_filter;
    CWnd* m_parent;
    CString m_path;
};
