#include "platform/drop_files.h"

#include <utility>

#include <wx/dnd.h>

#include "platform/native.h"
#include "platform/window_lifetime.h"

namespace {

// Sends the drop to the window's wrapper later, as Windows posts
// WM_DROPFILES: the drag source waits until the drop has been answered, and
// must not wait for a message box. By then the wrapper may have closed the
// window, which it does before it goes itself.
void PostDrop(CWnd& owner, wxWindow& window, AfxDroppedFiles drop) {
    window.CallAfter([&owner, &window, drop = std::move(drop)]() mutable {
        if (afx::IsScheduledForDestruction(window) || afx::NativeWindow(owner) != &window) return;
        owner.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop));
    });
}

class FileDropTarget : public wxFileDropTarget {
public:
    FileDropTarget(CWnd& owner, wxWindow& window) : m_owner(owner), m_window(window) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        AfxDroppedFiles drop;
        for (const wxString& name : names) drop.paths.emplace_back(name.utf8_string());
        PostDrop(m_owner, m_window, std::move(drop));
        return true;
    }

private:
    CWnd& m_owner;
    wxWindow& m_window;  // the wrapper's window, which owns this target or has the control that does
};

}  // namespace

// The controls too: a GTK edit control would otherwise take a dropped file
// as text and insert its address.
void DragAcceptFiles(CWnd& window, bool accept) {
    wxWindow* native = afx::NativeWindow(window);
    if (!native) return;
    native->SetDropTarget(accept ? new FileDropTarget(window, *native) : nullptr);
    for (wxWindow* control : native->GetChildren()) {
        control->SetDropTarget(accept ? new FileDropTarget(window, *native) : nullptr);
    }
}

UINT DragQueryFile(HDROP drop, UINT index, CString* path) {
    if (!drop) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->paths.size());
    if (index >= drop->paths.size()) return 0;
    if (path) *path = CString(drop->paths[index]);
    return static_cast<UINT>(drop->paths[index].size());
}

void PostDropFiles(CWnd& window, std::vector<std::string> paths) {
    wxWindow* native = afx::NativeWindow(window);
    if (!native) return;
    PostDrop(window, *native, AfxDroppedFiles{std::move(paths)});
}
