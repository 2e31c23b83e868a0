// Answers to the editor's modal dialogs, for wxWidgets' modal dialog test
// hooks (wxTEST_DIALOG). Each checks what the dialog shows before answering.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace tavix::ui_testing {
class FailingModalHook;
}
#define wxTEST_DIALOG_HOOK_CLASS ::tavix::ui_testing::FailingModalHook
#include <wx/testing.h>

namespace tavix::ui_testing {

// Reports an unexpected or missing dialog as a test failure, and answers an
// unexpected dialog with Cancel rather than leaving it open.
class FailingModalHook : public wxTestingModalHook {
public:
    FailingModalHook(const char* file, int line, const char* function)
        : wxTestingModalHook(file, line, function), m_file(file), m_line(line) {}

protected:
    int Enter(wxDialog* dialog) override;
    void ReportFailure(const wxString& message) override;

private:
    const char* m_file;
    int m_line;
};

// Fails any modal dialog shown outside wxTEST_DIALOG, unless real modal
// loops are allowed for a while (AllowRealModalLoop).
class UnexpectedDialogGuard : public wxModalDialogHook {
public:
    UnexpectedDialogGuard() { Register(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

class AllowRealModalLoop {
public:
    AllowRealModalLoop();
    ~AllowRealModalLoop();
};

// A message box: its text, caption, icon, and one OK button.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(std::string text, std::string caption, long icon)
        : m_text(std::move(text)), m_caption(std::move(caption)), m_icon(icon) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override;

private:
    std::string m_text;
    std::string m_caption;
    long m_icon;
};

// An error: caption "Error:" with the exclamation icon.
ExpectMessageBox ExpectError(const std::string& text);

// A question of the editor's own: its text, the caption "请确认:", the
// question icon, and the buttons Yes, No and Cancel; answered with one of
// wxID_YES, wxID_NO or wxID_CANCEL.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion> {
public:
    ExpectQuestion(std::string text, int answer) : m_text(std::move(text)), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override;

private:
    std::string m_text;
    int m_answer;
};

// The question GTK's file chooser asks before it replaces a file, for the
// file of the given name, answered with wxID_YES (replace) or wxID_NO.
class ExpectReplaceQuestion : public wxExpectModalBase<wxMessageDialog, ExpectReplaceQuestion> {
public:
    ExpectReplaceQuestion(std::string fileName, int answer) : m_fileName(std::move(fileName)), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override;

private:
    std::string m_fileName;
    int m_answer;
};

enum class FileDialogKind { Open, Save };

// A file dialog of the given kind and filter, answered with a path, or
// cancelled when the path is empty. A save dialog asks before it replaces a
// file; an open dialog takes a name that does not exist.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
public:
    ExpectFileDialog(FileDialogKind kind, std::string wildcard, std::string path)
        : m_kind(kind), m_wildcard(std::move(wildcard)), m_path(std::move(path)) {}

    // The dialog starts with this name instead of an empty one, as it does
    // when it comes back after a declined question.
    ExpectFileDialog StartingWith(std::string name) const {
        ExpectFileDialog again = *this;
        again.m_startName = std::move(name);
        return again;
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    FileDialogKind m_kind;
    std::string m_wildcard;
    std::string m_path;
    std::string m_startName;
};

// The dialogs of the editor's commands: images are .bin, pictures are saved
// as .mpg and replaced by any picture media/ reads, each with an "all files"
// choice.
ExpectFileDialog ExpectOpenImage(const std::string& path);
ExpectFileDialog ExpectSaveImage(const std::string& path);
ExpectFileDialog ExpectOpenPicture(const std::string& path);
ExpectFileDialog ExpectSavePicture(const std::string& path);

// The wildcard of the replace command's open dialog.
extern const char kReplacementWildcard[];

// The picture viewer: its caption, a picture of the given size, and its
// "另存为..." button in a row below; closed as a click on the picture closes
// it.
class ExpectPictureView : public wxExpectModalBase<wxDialog, ExpectPictureView> {
public:
    ExpectPictureView(std::string caption, int width, int height)
        : m_caption(std::move(caption)), m_width(width), m_height(height) {}

    // Presses "另存为..." before closing; the save dialog it opens is the
    // next expectation.
    ExpectPictureView Exporting() const {
        ExpectPictureView exporting = *this;
        exporting.m_export = true;
        return exporting;
    }
    // Does what the user does in the view (picks a fit, shows the safe
    // area) and checks what it shows, before the view is closed.
    ExpectPictureView Doing(std::function<void(wxDialog& view)> action) const {
        ExpectPictureView doing = *this;
        doing.m_action = std::move(action);
        return doing;
    }

protected:
    int OnInvoked(wxDialog* dialog) const override;

private:
    std::string m_caption;
    int m_width;
    int m_height;
    bool m_export = false;
    std::function<void(wxDialog& view)> m_action;
};

// The about box: its caption and texts; answered with OK.
class ExpectAboutBox : public wxExpectModalBase<wxDialog, ExpectAboutBox> {
protected:
    int OnInvoked(wxDialog* dialog) const override;
};

}  // namespace tavix::ui_testing
