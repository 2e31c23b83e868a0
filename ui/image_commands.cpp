// The commands on the flash image: open, save, and the size choice.
#include "core/messages.h"
#include "core/picture_block.h"
#include "res/resource.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"
#include "ui/picture_editor_dlg.h"

namespace messages = tavix::messages;

void CPictureEditorDlg::OnOpenBin() {
    // The size choice takes effect at each open, even one the user cancels.
    tavix::ApplyProfile(m_state);
    const std::optional<std::string> path = ChooseFileToOpen(*this, FileKind::Image);
    if (!path) return;
    m_state.binPath = *path;
    m_binPath.SetWindowText(*path);

    if (tavix::ReadImage(m_state, *path) == tavix::ReadResult::CannotOpen) {
        ShowError(messages::kBinFileCannotOpen);
        return;
    }
    // The picture paths and chosen flags stay: they name files, not parts of this image.
    const bool found = tavix::LocatePictureBlock(m_state, *this);
    if (!found) ShowError(messages::kPictureAreaNotFound);
    for (tavix::PictureKind kind : tavix::kAllPictures) SetPictureDisplay(kind, found ? messages::kFound : "");
}

void CPictureEditorDlg::OnSaveBin() {
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Image);
    if (!path) return;
    m_state.binPath = *path;
    WriteChosenFile(*this, *path, m_state.image.get(), m_state.profile.imageSize, messages::kFileCannotOpen);
}

// The choice waits for the next open; the image in the editor keeps its size.
void CPictureEditorDlg::OnSizeChoice() {
    m_state.sizeChoice = GetCheckedRadioButton(IDC_SIZE_1M, IDC_SIZE_2M) != IDC_SIZE_1M ? tavix::FlashSize::TwoMiB
                                                                                     : tavix::FlashSize::OneMiB;
}
