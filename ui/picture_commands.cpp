// The commands on the three pictures: save, replace, save the whole block,
// and compose a new block from the chosen files' stills.
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/picture_block.h"
#include "media/block_fit.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"
#include "ui/picture_editor_dlg.h"

namespace messages = tavix::messages;
using tavix::PictureKind;

// Writes the picture of the image opened last, as the open found it (a
// compose changes the image, not this copy), and makes the file the
// picture's choice: the strip then shows the opened picture there again. A
// replacement's still is saved from its full-size view.
void CPictureEditorDlg::OnSavePicture(PictureKind kind) {
    const int k = tavix::Index(kind);
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Picture);
    if (!path) return;
    const std::string previousPath = m_state.picturePaths[k];
    m_state.picturePaths[k] = *path;
    if (!WriteChosenFile(*this, *path, m_state.pictures[k].get(), tavix::PictureSize(m_state, kind),
                         messages::kMpgFileCannotOpen)) {
        // A replacement stays chosen, so its file must stay the one compose
        // reads: the failed target holds nothing.
        if (m_state.pictureChosen[k]) m_state.picturePaths[k] = previousPath;
        UpdateStrip();
        return;
    }
    // The saved file is what the next compose reads for this picture,
    // whatever replacement was being made for it.
    ChooseFile(kind, *path);
    if (m_state.blockMatchesImage) MakeStillLater(kind, *path, StillFailure::GiveUpChoice);
    UpdateStrip();
}

// A file is made into the still for its slot at once, on the worker, so
// that the strip shows what compose will burn; it becomes the choice once
// made. One that cannot be used is refused, and the choice before it stays.
// A second file chosen before the first is made supersedes it. Without an
// opened image there is no slot format yet: the file waits for the next open.
void CPictureEditorDlg::OnReplacePicture(PictureKind kind) {
    const std::optional<std::string> path = ChooseFileToOpen(*this, FileKind::Picture);
    if (!path) return;
    if (m_state.blockMatchesImage) {
        MakeStillLater(kind, *path, StillFailure::KeepEarlierChoice);
    } else {
        ChooseFile(kind, *path);
    }
    UpdateStrip();
}

void CPictureEditorDlg::OnSaveBootPicture() { OnSavePicture(PictureKind::BootPicture); }
void CPictureEditorDlg::OnSaveMenuBackground() { OnSavePicture(PictureKind::MenuBackground); }
void CPictureEditorDlg::OnSaveBroadcastBackground() { OnSavePicture(PictureKind::BroadcastBackground); }
void CPictureEditorDlg::OnReplaceBootPicture() { OnReplacePicture(PictureKind::BootPicture); }
void CPictureEditorDlg::OnReplaceMenuBackground() { OnReplacePicture(PictureKind::MenuBackground); }
void CPictureEditorDlg::OnReplaceBroadcastBackground() { OnReplacePicture(PictureKind::BroadcastBackground); }

// The whole decoded block of the last open, or the block of the last compose.
void CPictureEditorDlg::OnSaveAll() {
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Picture);
    if (!path) return;
    WriteChosenFile(*this, *path, m_state.block.get(), m_state.D, messages::kFileCannotOpen);
}

void CPictureEditorDlg::OnCompose() { ComposeChosenStills(); }

// Compose burns the stills the strip shows, from memory: each chosen file's
// still (made again first when its file changed on disk since, and fitted to
// the block again then), and the opened image's own picture where no file
// was chosen.
bool CPictureEditorDlg::ComposeChosenStills() {
    if (!m_state.blockMatchesImage) {
        ShowError(messages::kComposeNeedsOpenImage);
        return false;
    }
    // A file that cannot be made any more is given up, as compose gives up a
    // file it cannot open. Compose then waits for every still being made
    // and for the fit: it never burns a still that a later choice replaces.
    for (PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        if (m_state.pictureChosen[k] && !m_pendingStills[static_cast<size_t>(k)] &&
            !m_chosenStills.Current(m_state, kind)) {
            MakeStillLater(kind, m_state.picturePaths[k], StillFailure::GiveUpChoice);
        }
    }
    if (!FinishStripWork()) return false;
    if (!m_blockFit.problem.empty()) {
        ShowError(m_blockFit.problem);
        return false;
    }
    // The copies compose reads from must live until it returns.
    const tavix::media::BlockChoices burned = m_chosenStills.ToBurn(m_state);
    const std::array<tavix::PictureBytes, tavix::kPictureCount> pictures = tavix::media::BlockPictures(m_state, burned);
    if (!tavix::Compose(m_state, *this, tavix::AllInMemory(pictures))) {
        ShowBlock();
        return false;
    }
    for (PictureKind kind : tavix::kAllPictures) {
        const tavix::PictureBytes& picture = pictures[tavix::Index(kind)];
        m_stillsInImage[tavix::Index(kind)].assign(picture.data, picture.data + picture.size);
    }
    m_imageBlock = BlockMoment::Composed;
    ShowBlock();
    m_composedNotSaved = true;
    // The image differs from any file saved before.
    m_status.SetWindowText("");
    return true;
}
