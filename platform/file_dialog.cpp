#include "platform/file_dialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include "core/translation.h"
#include "platform/file_filter.h"
#include "platform/native.h"

namespace {

#ifdef __WXMSW__
constexpr bool kStarDotStarMatchesAll = true;
#else
constexpr bool kStarDotStarMatchesAll = false;
#endif

// The titles Windows gives its file dialogs.
constexpr auto kOpenTitle = tavix::Message("打开");
constexpr auto kSaveTitle = tavix::Message("另存为");

// A name typed without extension gets the default one only after the
// dialog closed, so the dialog asked about the name as typed, or not at
// all: the file of the full name is asked about here, with the platform's
// own question.
#ifdef __WXMSW__
bool ReplaceConfirmed(wxWindow* parent, const wxFileName& file) {
    const std::string name(file.GetFullName().utf8_string());
    wxMessageDialog question(parent, wxString::FromUTF8(tavix::FillIn(tavix::Message("%1 已存在。\n要替换它吗?"), {name})),
                             wxString::FromUTF8(tavix::Message("确认另存为").Text()),
                             wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
    return question.ShowModal() == wxID_YES;
}
#else
// GTK's chooser asks in these words, from its own catalogue.
bool ReplaceConfirmed(wxWindow* parent, const wxFileName& file) {
    static const bool gtkCatalogue = wxTranslations::Get() && wxTranslations::Get()->AddCatalog("gtk30");
    const auto gtk = [](const char* text) {
        const wxString english = wxString::FromUTF8(text);
        return gtkCatalogue ? wxGetTranslation(english, "gtk30") : english;
    };
    const wxString folderName = wxFileName(file.GetPath()).GetFullName();
    // Yes and No, for GTK's order of its buttons: Cancel, then Replace as
    // the default.
    wxMessageDialog question(
        parent,
        wxString::Format(gtk("A file named “%s” already exists.  Do you want to replace it?"), file.GetFullName()),
        wxString(), wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    question.SetExtendedMessage(
        wxString::Format(gtk("The file already exists in “%s”.  Replacing it will overwrite its contents."),
                         folderName.empty() ? file.GetPath() : folderName));
    // GTK marks mnemonics with '_', wxWidgets with '&'.
    wxString replace = gtk("_Replace");
    wxString cancel = gtk("_Cancel");
    replace.Replace("_", "&");
    cancel.Replace("_", "&");
    question.SetYesNoLabels(replace, cancel);
    return question.ShowModal() == wxID_YES;
}
#endif

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExtension(afx::ExtensionFromDefault(defaultExtension ? defaultExtension : "")),
      m_fileName(fileName ? fileName : ""),
      m_flags(flags),
      m_filter(filter ? filter : ""),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    wxWindow* parent = m_parent ? afx::NativeWindow(*m_parent) : nullptr;
    const bool askBeforeReplacing = !m_open && (m_flags & OFN_OVERWRITEPROMPT) != 0;
    long style = m_open ? wxFD_OPEN : wxFD_SAVE;
    if (askBeforeReplacing) style |= wxFD_OVERWRITE_PROMPT;
    wxString folder;
    wxString name = wxString::FromUTF8(m_fileName);
    for (;;) {
        wxFileDialog dialog(parent, wxString::FromUTF8((m_open ? kOpenTitle : kSaveTitle).Text()), folder, name,
                            wxString::FromUTF8(afx::WildcardFromFilter(m_filter, kStarDotStarMatchesAll)), style);
        if (dialog.ShowModal() != wxID_OK) return IDCANCEL;

        wxString path = dialog.GetPath();
        // GTK's chooser reports no path for a dialog answered without being
        // shown, as a modal hook answers it; the directory and name it was
        // given still hold the answer.
        if (path.empty()) path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();

        // A name typed without extension gets the default one, as on Windows.
        // An open dialog keeps a name that exists as typed, and neither dialog
        // turns a folder into a file beside it: the folder is what the user
        // chose, and the command then says it cannot open it.
        wxFileName chosen(path);
        if (!m_defaultExtension.empty() && !chosen.GetName().empty() && !chosen.HasExt() &&
            !(m_open && chosen.FileExists()) && !wxFileName::DirExists(path)) {
            chosen.SetExt(wxString::FromUTF8(m_defaultExtension));
            // Declined: back to the dialog, as a declined question of the
            // dialog's own goes back to it.
            if (askBeforeReplacing && chosen.FileExists() && !ReplaceConfirmed(parent, chosen)) {
                folder = chosen.GetPath();
                name = chosen.GetFullName();
                continue;
            }
        }
        m_path = CString(std::string(chosen.GetFullPath().utf8_string()));
        return IDOK;
    }
}
