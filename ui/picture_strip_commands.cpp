// The picture strip: keeping each chosen file's still current and fitted to
// the coded block, on the worker thread (strip_work.h), showing what the
// next compose burns once that work is done, and opening a picture at full
// size.
#include <algorithm>
#include <utility>

#include "core/picture_block.h"
#include "media/slot_picture.h"
#include "ui/picture_editor_dlg.h"
#include "ui/picture_view_dlg.h"

using tavix::PictureKind;

void CPictureEditorDlg::MakeStillLater(PictureKind kind, const std::string& path, StillFailure onFailure) {
    std::optional<PendingStill>& pending = m_pendingStills[static_cast<size_t>(tavix::Index(kind))];
    // One that is running ends on its own; its outcome is then dropped.
    if (pending) m_worker.Drop(pending->generation);
    // The block is fitted again once this still is made.
    DropPendingFit();
    pending = PendingStill{++m_lastGeneration, path, onFailure};
    m_worker.Add(pending->generation, MakeStillJob(m_state, kind, path, m_chosenStills.Shaping(kind), m_convert));
}

void CPictureEditorDlg::MakeStillsAgain(const std::vector<PictureKind>& kinds, StillFailure forChosen) {
    for (PictureKind kind : kinds) {
        const int k = tavix::Index(kind);
        if (const std::optional<PendingStill>& pending = m_pendingStills[static_cast<size_t>(k)]) {
            const PendingStill again = *pending;
            MakeStillLater(kind, again.path, again.onFailure);
        } else if (m_state.pictureChosen[k] && !m_chosenStills.Current(m_state, kind)) {
            MakeStillLater(kind, m_state.picturePaths[k], forChosen);
        }
    }
}

void CPictureEditorDlg::DropPendingFit() {
    if (m_pendingFit) m_worker.Drop(m_pendingFit->generation);
    m_pendingFit.reset();
}

bool CPictureEditorDlg::StripWorkPending() const {
    return m_pendingFit || std::any_of(m_pendingStills.begin(), m_pendingStills.end(),
                                       [](const auto& pending) { return pending.has_value(); });
}

void CPictureEditorDlg::FitBlockLater() {
    const bool makingStills = std::any_of(m_pendingStills.begin(), m_pendingStills.end(),
                                          [](const auto& pending) { return pending.has_value(); });
    const unsigned change = m_chosenStills.Changes();
    if (!m_state.blockMatchesImage) {
        DropPendingFit();
        m_blockFit = {};
        m_fittedAtChange.reset();
    } else if (!makingStills && m_fittedAtChange != change && !(m_pendingFit && m_pendingFit->atChange == change)) {
        DropPendingFit();
        tavix::media::BlockChoices choices = m_chosenStills.ToFit(m_state);
        // Nothing chosen: the block is the image's own.
        if (std::none_of(choices.begin(), choices.end(), [](const auto& choice) { return choice.has_value(); })) {
            m_blockFit = {};
            m_chosenStills.KeepBlockShares(m_state, choices);
            m_fittedAtChange = change;
        } else {
            m_pendingFit = PendingFit{++m_lastGeneration, change};
            m_worker.Add(m_pendingFit->generation, FitBlockJob(m_state, std::move(choices), change, m_convert));
        }
    }
}

void CPictureEditorDlg::UpdateStrip() {
    FitBlockLater();
    if (StripWorkPending()) {
        if (!m_busy) m_busy.emplace();
        return;
    }
    m_busy.reset();
    for (PictureKind kind : tavix::kAllPictures) RefreshSlot(kind);
    ShowBlock();
    if (m_openView) m_openView->ShowPreviewAgain();
    // One box for all: the strip then shows each problem in its picture's place.
    if (!m_problems.empty()) ShowError(std::exchange(m_problems, {}));
}

LRESULT CPictureEditorDlg::OnStripWorkDone(WPARAM, LPARAM) {
    bool kept = false;
    while (std::optional<StripWorker::Finished> finished = m_worker.Take()) {
        kept = KeepFinishedWork(std::move(*finished)) || kept;
    }
    if (kept) UpdateStrip();
    return 0;
}

bool CPictureEditorDlg::FinishStripWork() {
    FitBlockLater();
    if (!StripWorkPending()) return true;
    if (!m_busy) m_busy.emplace();
    while (StripWorkPending()) {
        std::optional<StripWorker::Finished> finished = m_worker.WaitAndTake();
        if (!finished) break;
        // The fit starts once the last still is kept.
        if (KeepFinishedWork(std::move(*finished))) FitBlockLater();
    }
    const bool clean = m_problems.empty();
    UpdateStrip();
    return clean;
}

bool CPictureEditorDlg::KeepFinishedWork(StripWorker::Finished finished) {
    if (MadeStill* made = std::get_if<MadeStill>(&finished.outcome)) {
        std::optional<PendingStill>& pending = m_pendingStills[static_cast<size_t>(tavix::Index(made->kind))];
        if (!pending || pending->generation != finished.generation) return false;
        const PendingStill wanted = std::move(*pending);
        pending.reset();
        KeepMadeStill(made->kind, wanted, std::move(made->outcome));
        return true;
    }
    FittedBlock& fitted = std::get<FittedBlock>(finished.outcome);
    if (!m_pendingFit || m_pendingFit->generation != finished.generation) return false;
    m_pendingFit.reset();
    if (fitted.atChange != m_chosenStills.Changes()) return true;  // UpdateStrip asks for another
    m_blockFit = std::move(fitted.fit);
    m_chosenStills.KeepBlockShares(m_state, fitted.choices);
    m_fittedAtChange = fitted.atChange;
    return true;
}

void CPictureEditorDlg::KeepMadeStill(PictureKind kind, const PendingStill& wanted, ChosenStillOutcome made) {
    const int k = tavix::Index(kind);
    if (made.still) {
        m_chosenStills.Keep(kind, wanted.path, std::move(made));
        if (wanted.onFailure == StillFailure::KeepEarlierChoice) ChooseFile(kind, wanted.path);
        return;
    }
    m_problems += (m_problems.empty() ? "" : "\n") + made.problem;
    switch (wanted.onFailure) {
        case StillFailure::KeepEarlierChoice:
            // The earlier choice's still may have been made for another
            // screen or image while this one was being made.
            MakeStillsAgain({kind}, StillFailure::ShowInStrip);
            break;
        case StillFailure::GiveUpChoice:
            m_chosenStills.Keep(kind, wanted.path, std::move(made));
            SetPictureDisplay(kind, "");
            m_state.pictureChosen[k] = false;
            break;
        case StillFailure::ShowInStrip:
            m_chosenStills.Keep(kind, wanted.path, std::move(made));
            break;
    }
}

// The thumbnails were made for the boxes of the old DPI: they are made
// again for the new ones.
LRESULT CPictureEditorDlg::OnDpiChanged(WPARAM, LPARAM) {
    for (PictureKind kind : tavix::kAllPictures) RefreshSlot(kind);
    return 0;
}

void CPictureEditorDlg::RefreshSlot(PictureKind kind) {
    SlotPreview& preview = m_previews[static_cast<size_t>(tavix::Index(kind))];
    preview = PreviewSlot(m_state, kind, m_chosenStills, m_strip.Box(kind), m_stillsAhead);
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

// A replacement still being made for the picture is made with the new fit
// instead; otherwise the chosen file is made again, and given up if it can
// no longer be.
void CPictureEditorDlg::ChangeFit(PictureKind kind, tavix::media::PictureFit fit) {
    m_chosenStills.SetFit(kind, fit);
    MakeStillsAgain({kind}, StillFailure::GiveUpChoice);
    UpdateStrip();
}

// The television's shape changes how every picture is shown, and how every
// picture of another shape is made into a still.
void CPictureEditorDlg::OnWideScreen() {
    m_chosenStills.SetScreen(m_wideScreen.GetCheck() == BST_CHECKED ? tavix::media::ScreenShape::SixteenByNine
                                                                     : tavix::media::ScreenShape::FourByThree);
    if (m_state.blockMatchesImage) {
        MakeStillsAgain({tavix::kAllPictures.begin(), tavix::kAllPictures.end()}, StillFailure::ShowInStrip);
    }
    UpdateStrip();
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
    // The picture made with another fit arrives while the view is open.
    m_openView = &view;
    view.DoModal();
    m_openView = nullptr;
}

void CPictureEditorDlg::OnViewBootPicture() { OnViewPicture(PictureKind::BootPicture); }
void CPictureEditorDlg::OnViewMenuBackground() { OnViewPicture(PictureKind::MenuBackground); }
void CPictureEditorDlg::OnViewBroadcastBackground() { OnViewPicture(PictureKind::BroadcastBackground); }
