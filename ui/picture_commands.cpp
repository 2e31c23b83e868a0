// The commands on the three pictures: save, replace, save the whole block,
// and compose a new block from the chosen files.
#include "core/messages.h"
#include "core/picture_block.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"
#include "ui/picture_editor_dlg.h"

namespace messages = tavix::messages;
using tavix::PictureKind;

void CPictureEditorDlg::OnSavePicture(PictureKind kind) {
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Picture);
    if (!path) return;
    const int k = tavix::Index(kind);
    m_state.picturePaths[k] = *path;
    if (!WriteChosenFile(*this, *path, m_state.pictures[k].get(), tavix::PictureSize(m_state, kind),
                         messages::kMpgFileCannotOpen)) {
        return;
    }
    // The saved file is what the next compose reads for this picture.
    SetPictureDisplay(kind, *path);
    m_state.pictureChosen[k] = true;
}

// The file is not looked at here: compose reads it, and says what is wrong with it.
void CPictureEditorDlg::OnReplacePicture(PictureKind kind) {
    const std::optional<std::string> path = ChooseFileToOpen(*this, FileKind::Picture);
    if (!path) return;
    const int k = tavix::Index(kind);
    m_state.picturePaths[k] = *path;
    SetPictureDisplay(kind, *path);
    m_state.pictureChosen[k] = true;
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

void CPictureEditorDlg::OnCompose() {
    static constexpr const char* kChooseFirst[tavix::kPictureCount] = {
        messages::kChooseBootFirst, messages::kChooseMenuFirst, messages::kChooseBroadcastFirst};
    for (PictureKind kind : tavix::kAllPictures) {
        if (!m_state.pictureChosen[tavix::Index(kind)]) {
            ShowError(kChooseFirst[tavix::Index(kind)]);
            return;
        }
    }
    tavix::Compose(m_state, *this);
}
