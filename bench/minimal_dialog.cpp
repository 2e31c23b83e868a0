// The baseline of the editor's start: a minimal wxWidgets dialog program of
// the same toolkit, its size and one button, shown until it is ended.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/wx.h>

namespace {

class MinimalDialogApp : public wxApp {
public:
    bool OnInit() override {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "Minimal dialog", wxDefaultPosition, wxSize(560, 530));
        new wxButton(dialog, wxID_OK, "OK", wxPoint(10, 10));
        dialog->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(MinimalDialogApp);
