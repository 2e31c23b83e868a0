// The commands on the flash image: open (by the file dialog, by a drop, or
// from the command line), save, and the size choice.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_io.h"
#include "core/messages.h"
#include "core/picture_block.h"
#include "media/slot_picture.h"
#include "res/resource.h"
#include "ui/dump_file.h"
#include "ui/editor_messages.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"
#include "ui/picture_editor_dlg.h"

namespace messages = tavix::messages;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(tavix::PathFromUtf8(path), error);
}

bool HasBinExtension(const std::string& path) {
    std::string extension = tavix::PathFromUtf8(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".bin";
}

// One file dropped is the user's choice whatever its name, as the file
// dialog's "*.*" allows; of several, the first named like a dump. Returns
// the message that refuses the drop, or null with the file in chosen.
const char* ChooseDroppedImage(const std::vector<std::string>& paths, std::string& chosen) {
    if (paths.size() == 1) {
        if (IsFolder(paths[0])) return messages::kDropFolderRefused;
        chosen = paths[0];
        return nullptr;
    }
    for (const std::string& path : paths) {
        if (HasBinExtension(path) && !IsFolder(path)) {
            chosen = path;
            return nullptr;
        }
    }
    const bool onlyFolders = std::all_of(paths.begin(), paths.end(), IsFolder);
    return onlyFolders ? messages::kDropFolderRefused : messages::kDropNeedsBinFile;
}

}  // namespace

void CPictureEditorDlg::OnOpenBin() {
    if (!MayDropComposedImage(messages::kOpenBeforeSave)) return;
    // The size choice takes effect at each open, even one the user cancels.
    tavix::ApplyProfile(m_state);
    const std::optional<std::string> path = ChooseFileToOpen(*this, FileKind::Image);
    if (!path) return;
    OpenBinFile(*path);
}

void CPictureEditorDlg::OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr);
    if (count == 0) return;
    std::vector<std::string> paths(count);
    for (UINT i = 0; i < count; ++i) {
        CString path;
        DragQueryFile(drop, i, &path);
        paths[i] = path;
    }
    std::string chosen;
    if (const char* refusal = ChooseDroppedImage(paths, chosen)) {
        ShowError(refusal);
        return;
    }
    if (!MayDropComposedImage(messages::kOpenBeforeSave)) return;
    OpenBinFile(chosen);
}

void CPictureEditorDlg::OpenBinFile(const std::string& path) {
    const std::optional<std::uintmax_t> fileSize = RegularFileSize(path);
    const std::optional<tavix::FlashSize> dumpSize = fileSize ? FlashSizeOfDump(*fileSize) : std::nullopt;
    // A whole dump opens at its own size, whatever the choice said: a 2 MiB
    // dump read as 1 MiB would be saved without its second half.
    if (dumpSize) {
        m_state.sizeChoice = *dumpSize;
        CheckRadioButton(IDC_SIZE_1M, IDC_SIZE_2M, *dumpSize == tavix::FlashSize::TwoMiB ? IDC_SIZE_2M : IDC_SIZE_1M);
    }
    tavix::ApplyProfile(m_state);
    m_state.binPath = path;
    m_binPath.SetWindowText(path);

    if (tavix::ReadImage(m_state, path) == tavix::ReadResult::CannotOpen) {
        ShowError(messages::kBinFileCannotOpen);
        return;
    }
    // The editor now holds this file: a composed image it held before is
    // gone, saved or not, and the status line spoke of that one.
    m_composedNotSaved = false;
    m_status.SetWindowText("");
    if (fileSize && !dumpSize) {
        ShowError(tavix::FillIn(messages::kImageSizeOdd, {std::to_string(*fileSize)}));
    }
    // The picture paths and chosen flags stay: they name files, not parts of this image.
    const bool found = tavix::LocatePictureBlock(m_state, *this);
    if (!found) ShowError(messages::kPictureAreaNotFound);
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        const uint8_t* picture = m_state.pictures[tavix::Index(kind)].get();
        const uint32_t size = found ? tavix::PictureSize(m_state, kind) : 0;
        m_stillsInImage[tavix::Index(kind)].assign(picture, picture + size);
    }
    for (tavix::PictureKind kind : tavix::kAllPictures) SetPictureDisplay(kind, found ? messages::kFound : "");
    // The chosen files are made anew for this image's slots: the strip then
    // shows, beside this image's own pictures, whatever compose would still
    // take from an earlier choice.
    m_imageBlock = found ? BlockMoment::Opened : BlockMoment::None;
    // Another image has another tail and limit: the block fit is made again.
    m_fittedAtChange.reset();
    DropPendingFit();
    if (found) {
        // Stills being made for the image before are made for this one.
        MakeStillsAgain({tavix::kAllPictures.begin(), tavix::kAllPictures.end()}, StillFailure::ShowInStrip);
    } else {
        // No slots to make a still for: a replacement being made is chosen
        // as one chosen before any open is, and waits for the next open.
        for (tavix::PictureKind kind : tavix::kAllPictures) {
            std::optional<PendingStill>& pending = m_pendingStills[static_cast<size_t>(tavix::Index(kind))];
            if (!pending) continue;
            m_worker.Drop(pending->generation);
            if (pending->onFailure == StillFailure::KeepEarlierChoice) ChooseFile(kind, pending->path);
            pending.reset();
        }
        m_chosenStills.ForgetAll();
    }
    UpdateStrip();
}

void CPictureEditorDlg::OnSaveBin() { SaveImage(); }

bool CPictureEditorDlg::SaveImage() {
    // A save writes exactly the image size: a shorter file would come back
    // padded with bytes the chip never held, a longer one cut.
    if (m_state.imageBytesRead == 0) {
        ShowError(messages::kSaveNeedsOpenImage);
        return false;
    }
    if (!tavix::ImageIsOneWholeFile(m_state)) {
        ShowError(tavix::FillIn(messages::kSaveNeedsWholeImage, {messages::ImageSizeMismatch(m_state)}));
        return false;
    }
    // The question is about the strip as it will be, not as it is while a
    // picture is being made.
    if (!FinishStripWork()) return false;
    // The user sees the strip's pictures and believes they are in the file:
    // an image without them is written only when asked for.
    if (const std::string pictures = PicturesNotComposed(); !pictures.empty()) {
        switch (MessageBox(tavix::FillIn(messages::kSaveBeforeCompose, {pictures}), messages::kConfirmCaption,
                           MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                if (!ComposeChosenStills()) return false;
                break;
            case IDNO:
                break;
            default:
                return false;
        }
    }
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Image);
    if (!path) return false;
    m_state.binPath = *path;
    if (!WriteImageFile(*this, *path, m_state)) return false;
    m_composedNotSaved = false;
    // No box to dismiss: the line stays in sight until the image changes.
    m_status.SetWindowText(tavix::FillIn(messages::kImageSavedAndVerified, {*path}));
    return true;
}

std::string CPictureEditorDlg::PicturesNotComposed() const {
    // Without a block found in the image there is nothing compose could put in.
    if (!m_state.blockMatchesImage) return {};
    std::string names;
    for (tavix::PictureKind kind : tavix::kAllPictures) {
        const int k = tavix::Index(kind);
        if (!m_state.pictureChosen[k]) continue;
        // A file changed on disk since its still was made counts as not
        // composed: compose would make it again.
        const ChosenStill* still = m_chosenStills.Current(m_state, kind);
        if (still && still->Burned().bytes == m_stillsInImage[k]) continue;
        if (!names.empty()) names += messages::kPictureNameSeparator.Text();
        names += tavix::media::PictureInSentence(kind);
    }
    return names;
}

// The choice waits for the next open; the image in the editor keeps its size.
void CPictureEditorDlg::OnSizeChoice() {
    m_state.sizeChoice = GetCheckedRadioButton(IDC_SIZE_1M, IDC_SIZE_2M) != IDC_SIZE_1M ? tavix::FlashSize::TwoMiB
                                                                                     : tavix::FlashSize::OneMiB;
}
