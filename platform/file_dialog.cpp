#include "platform/file_dialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "platform/file_filter.h"
#include "platform/native.h"

namespace {

#ifdef __WXMSW__
constexpr bool kStarDotStarMatchesAll = true;
#else
constexpr bool kStarDotStarMatchesAll = false;
#endif

// The titles Windows gives its file dialogs.
constexpr const char kOpenTitle[] = "打开";
constexpr const char kSaveTitle[] = "另存为";

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         const char* filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExtension(afx::ExtensionFromDefault(defaultExtension ? defaultExtension : "")),
      m_fileName(fileName ? fileName : ""),
      m_filter(filter ? filter : ""),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    const long style = m_open ? wxFD_OPEN : wxFD_SAVE;
    wxFileDialog dialog(m_parent ? afx::NativeWindow(*m_parent) : nullptr,
                        wxString::FromUTF8(m_open ? kOpenTitle : kSaveTitle), wxString(),
                        wxString::FromUTF8(m_fileName),
                        wxString::FromUTF8(afx::WildcardFromFilter(m_filter, kStarDotStarMatchesAll)), style);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;

    wxString path = dialog.GetPath();
    // GTK's chooser reports no path for a dialog answered without being
    // shown, as a modal hook answers it; the directory and name it was given
    // still hold the answer.
    if (path.empty()) path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();

    // A name typed without extension gets the default one, as on Windows. An
    // open dialog keeps a name that exists as typed, and neither dialog turns
    // a folder into a file beside it: the folder is what the user chose, and
    // the command then says it cannot open it.
    wxFileName chosen(path);
    if (!m_defaultExtension.empty() && !chosen.GetName().empty() && !chosen.HasExt() &&
        !(m_open && chosen.FileExists()) && !wxFileName::DirExists(path)) {
        chosen.SetExt(wxString::FromUTF8(m_defaultExtension));
    }
    m_path = CString(std::string(chosen.GetFullPath().utf8_string()));
    return IDOK;
}
