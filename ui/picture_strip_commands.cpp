// The picture strip: keeping each chosen file's still current and fitted to
// the coded block, showing what the next compose burns, and opening a
// picture at full size.
#include <algorithm>

#include "core/picture_block.h"
#include "media/media_access.h"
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
        made = MakeChosenStill(m_state, kind, path, m_chosenStills.Shaping(kind));
    }
    const bool usable = made.still.has_value();
    const std::string problem = made.problem;
    m_chosenStills.Keep(kind, path, std::move(made));
    if (!usable) {
        ShowError(problem);
        SetPictureDisplay(kind, "");
        m_state.pictureChosen[k] = false;
    }
    return usable;
}

void CPictureEditorDlg::MakeChosenStillsForImage() {
    std::string problems;
    for (PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        if (!m_state.pictureChosen[k] || m_chosenStills.Current(m_state, kind)) continue;
        const std::string path = m_state.picturePaths[k];
        CWaitCursor converting;
        ChosenStillOutcome made = MakeChosenStill(m_state, kind, path, m_chosenStills.Shaping(kind));
        if (!made.still) problems += (problems.empty() ? "" : "\n") + made.problem;
        m_chosenStills.Keep(kind, path, std::move(made));
    }
    UpdateStrip();
    // One box for all: the strip then shows each problem in its picture's place.
    if (!problems.empty()) ShowError(problems);
}

void CPictureEditorDlg::UpdateStrip() {
    if (!m_state.blockMatchesImage) {
        m_blockFit = {};
        m_fittedAtChange.reset();
    } else if (m_fittedAtChange != m_chosenStills.Changes()) {
        tavix::media::BlockChoices choices = m_chosenStills.ToFit(m_state);
        // Nothing chosen: the block is the image's own.
        const bool anyChosen = std::any_of(choices.begin(), choices.end(), [](const auto& choice) { return choice.has_value(); });
        CWaitCursor fitting;
        m_blockFit = anyChosen ? tavix::media::FitChoicesToBlock(m_state, choices,
                                                                 tavix::media::ConvertThroughMediaLibrary)
                               : tavix::media::BlockFit{};
        m_chosenStills.KeepBlockShares(m_state, choices);
        m_fittedAtChange = m_chosenStills.Changes();
    }
    for (PictureKind kind : tavix::kAllPictures) RefreshSlot(kind);
    ShowBlock();
}

// The thumbnails were drawn for the boxes of the old DPI: they are drawn
// again for the new ones, from the previews the strip shows.
LRESULT CPictureEditorDlg::OnDpiChanged(WPARAM, LPARAM) {
    for (PictureKind kind : tavix::kAllPictures) m_strip.ShowSlot(kind, m_previews[static_cast<size_t>(tavix::Index(kind))]);
    return 0;
}

void CPictureEditorDlg::RefreshSlot(PictureKind kind) {
    SlotPreview& preview = m_previews[static_cast<size_t>(tavix::Index(kind))];
    preview = PreviewSlot(m_state, kind, m_chosenStills);
    m_strip.ShowSlot(kind, preview);
}

// The block the image holds while the strip shows just that; otherwise the
// block compose would make of the strip's pictures.
void CPictureEditorDlg::ShowBlock() {
    if (m_blockFit.codedSize && !PicturesNotComposed().empty()) {
        m_strip.ShowBlock(PreviewBlock(m_state, BlockMoment::Planned, *m_blockFit.codedSize));
    } else {
        m_strip.ShowBlock(PreviewBlock(m_state, m_imageBlock, m_state.K));
    }
}

void CPictureEditorDlg::ChangeFit(PictureKind kind, tavix::media::PictureFit fit) {
    m_chosenStills.SetFit(kind, fit);
    MakeChosenStillCurrent(kind);
    UpdateStrip();
}

// The television's shape changes how every picture is shown, and how every
// picture of another shape is made into a still.
void CPictureEditorDlg::OnWideScreen() {
    m_chosenStills.SetScreen(m_wideScreen.GetCheck() == BST_CHECKED ? tavix::media::ScreenShape::SixteenByNine
                                                                     : tavix::media::ScreenShape::FourByThree);
    MakeChosenStillsForImage();
}

void CPictureEditorDlg::OnViewPicture(PictureKind kind) {
    const SlotPreview& preview = m_previews[static_cast<size_t>(tavix::Index(kind))];
    if (!preview.still) return;
    // Only a converted replacement can be fitted another way.
    const ChosenStill* still = m_chosenStills.Kept(m_state, kind);
    std::optional<tavix::media::PictureFit> fit;
    if (still && still->picture.reencoded) fit = m_chosenStills.Shaping(kind).fit;
    CPictureViewDlg view(preview, tavix::media::PictureTitle(kind), m_showSafeArea, fit, this);
    view.OnFitChosen([this, kind](tavix::media::PictureFit chosen) { ChangeFit(kind, chosen); });
    view.DoModal();
}

void CPictureEditorDlg::OnViewBootPicture() { OnViewPicture(PictureKind::BootPicture); }
void CPictureEditorDlg::OnViewMenuBackground() { OnViewPicture(PictureKind::MenuBackground); }
void CPictureEditorDlg::OnViewBroadcastBackground() { OnViewPicture(PictureKind::BroadcastBackground); }
