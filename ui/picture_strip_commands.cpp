// The picture strip: keeping each chosen file's still current, showing what
// the next compose burns, and opening a picture at full size.
#include "core/picture_block.h"
#include "media/slot_picture.h"
#include "platform/wait_cursor.h"
#include "ui/picture_editor_dlg.h"
#include "ui/picture_view_dlg.h"

using tavix::PictureKind;

bool CPictureEditorDlg::MakeChosenStillCurrent(PictureKind kind) {
    if (m_chosenStills.Current(m_state, kind)) return true;
    const int k = tavix::Index(kind);
    const std::string path = m_state.picturePaths[k];
    ChosenStillOutcome made;
    {
        CWaitCursor converting;
        made = MakeChosenStill(m_state, kind, path);
    }
    const bool usable = made.still.has_value();
    const std::string problem = made.problem;
    m_chosenStills.Keep(kind, path, std::move(made));
    if (!usable) {
        ShowError(problem);
        SetPictureDisplay(kind, "");
        m_state.pictureChosen[k] = false;
    }
    RefreshSlot(kind);
    return usable;
}

void CPictureEditorDlg::MakeChosenStillsForImage() {
    std::string problems;
    for (PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        if (!m_state.pictureChosen[k] || m_chosenStills.Current(m_state, kind)) continue;
        const std::string path = m_state.picturePaths[k];
        CWaitCursor converting;
        ChosenStillOutcome made = MakeChosenStill(m_state, kind, path);
        if (!made.still) problems += (problems.empty() ? "" : "\n") + made.problem;
        m_chosenStills.Keep(kind, path, std::move(made));
    }
    RefreshStrip();
    // One box for all: the strip then shows each problem in its picture's place.
    if (!problems.empty()) ShowError(problems);
}

void CPictureEditorDlg::RefreshSlot(PictureKind kind) {
    SlotPreview& preview = m_previews[static_cast<size_t>(tavix::Index(kind))];
    preview = PreviewSlot(m_state, kind, m_chosenStills);
    m_strip.ShowSlot(kind, preview);
}

void CPictureEditorDlg::RefreshStrip() {
    for (PictureKind kind : tavix::kAllPictures) RefreshSlot(kind);
}

void CPictureEditorDlg::ShowBlock(BlockMoment moment) { m_strip.ShowBlock(PreviewBlock(m_state, moment)); }

void CPictureEditorDlg::OnViewPicture(PictureKind kind) {
    const SlotPreview& preview = m_previews[static_cast<size_t>(tavix::Index(kind))];
    if (!preview.still) return;
    CPictureViewDlg view(*preview.still, preview.mpeg, tavix::media::PictureTitle(kind), this);
    view.DoModal();
}

void CPictureEditorDlg::OnViewBootPicture() { OnViewPicture(PictureKind::BootPicture); }
void CPictureEditorDlg::OnViewMenuBackground() { OnViewPicture(PictureKind::MenuBackground); }
void CPictureEditorDlg::OnViewBroadcastBackground() { OnViewPicture(PictureKind::BroadcastBackground); }
