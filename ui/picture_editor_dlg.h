// The main dialog: four path displays, the size choice, one button per
// command, and the picture strip that shows what the next compose burns. It
// is also the front end the core reports through.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/editor_state.h"
#include "media/block_fit.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/drop_files.h"
#include "platform/static_ctrl.h"
#include "ui/chosen_stills.h"
#include "ui/picture_strip.h"
#include "ui/slot_preview.h"

class CPictureEditorDlg : public CDialog, public tavix::FrontEnd {
public:
    // Works on the given editor state; the editor has one for the whole
    // process, tests give each dialog a fresh one.
    explicit CPictureEditorDlg(tavix::EditorState& state = tavix::TheEditorState(), CWnd* parent = nullptr);
    ~CPictureEditorDlg() override;

    // tavix::FrontEnd
    void ShowMessage(const std::string& text, const std::string& caption, tavix::MessageIcon icon) override;
    void SetPictureDisplay(tavix::PictureKind kind, const std::string& text) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    // Every way out (Esc, 退出, the close box, the system menu) comes here:
    // a composed image not saved since is asked about first.
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();

    // The commands, in image_commands.cpp and picture_commands.cpp.
    afx_msg void OnOpenBin();
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnSaveBin();
    afx_msg void OnSizeChoice();
    afx_msg void OnSaveBootPicture();
    afx_msg void OnSaveMenuBackground();
    afx_msg void OnSaveBroadcastBackground();
    afx_msg void OnReplaceBootPicture();
    afx_msg void OnReplaceMenuBackground();
    afx_msg void OnReplaceBroadcastBackground();
    afx_msg void OnSaveAll();
    afx_msg void OnCompose();
    afx_msg void OnViewBootPicture();
    afx_msg void OnViewMenuBackground();
    afx_msg void OnViewBroadcastBackground();
    afx_msg void OnWideScreen();
    afx_msg LRESULT OnStartLoadingMedia(WPARAM, LPARAM);
    afx_msg LRESULT OnDpiChanged(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT kStartLoadingMedia = WM_APP;

    // Opens the image file as the open command does once a file is chosen.
    void OpenBinFile(const std::string& path);
    // The save command: asks first when the strip shows pictures that the
    // image does not hold, then writes the image, reads it back and checks
    // it. True once the image is saved.
    bool SaveImage();
    // Asks the question when a composed image was not saved since: saves it
    // first (true once saved), drops it (true), or keeps it (false).
    bool MayDropComposedImage(const char* question);
    // The compose command; true when the image now holds the strip's stills.
    bool ComposeChosenStills();
    // The names of the chosen pictures whose stills are not what the image
    // holds in their slots ("开机画面、菜单背景"), or "" when a save would
    // write just what the strip shows.
    std::string PicturesNotComposed() const;
    void OnSavePicture(tavix::PictureKind kind);
    void OnReplacePicture(tavix::PictureKind kind);
    void OnViewPicture(tavix::PictureKind kind);
    void ShowError(const std::string& text);
    CEdit& PathDisplay(tavix::PictureKind kind);

    // The picture strip, in picture_strip_commands.cpp.
    // Makes the chosen file into the still for its slot of the opened image,
    // unless the kept one still matches file, image and shaping. On failure
    // says why and gives up the choice, as a compose does with a file it
    // cannot open. The strip is left to UpdateStrip.
    bool MakeChosenStillCurrent(tavix::PictureKind kind);
    // The same for every chosen file after an open or a change of screen; a
    // failure keeps the choice, and the strip shows why in place of the
    // picture. Then updates the strip.
    void MakeChosenStillsForImage();
    // Fits the chosen stills to the coded block together, as compose will,
    // when a still, a choice or the image changed since the last fit; then
    // shows every picture, and the block compose would make.
    void UpdateStrip();
    // Decodes the kind's picture again and shows it.
    void RefreshSlot(tavix::PictureKind kind);
    void ShowBlock();
    // From a picture's full-size view: makes the replaced picture again,
    // fitted to the screen another way.
    void ChangeFit(tavix::PictureKind kind, tavix::media::PictureFit fit);

    tavix::EditorState& m_state;
    HICON m_hIcon;
    CEdit m_binPath;        // IDC_BIN_PATH
    CEdit m_bootPath;       // IDC_BOOT_PATH
    CEdit m_menuPath;       // IDC_MENU_PATH
    CEdit m_broadcastPath;  // IDC_BROADCAST_PATH
    CStatic m_status;       // IDC_STATUS
    CButton m_wideScreen;   // IDC_WIDE_SCREEN
    ChosenStills m_chosenStills;
    std::array<SlotPreview, tavix::kPictureCount> m_previews;  // what the strip shows
    PictureStrip m_strip;
    // The still each slot of the image in the editor holds: the opened
    // picture after an open, the burned still after a compose.
    std::array<std::vector<uint8_t>, tavix::kPictureCount> m_stillsInImage;
    bool m_composedNotSaved = false;  // a compose succeeded, and no save or open since
    BlockMoment m_imageBlock = BlockMoment::None;  // the block the image in the editor holds: opened or composed
    // The last block fit, and the count of changes it was made at; nothing
    // while no fit holds for the strip.
    tavix::media::BlockFit m_blockFit;
    std::optional<unsigned> m_fittedAtChange;
    bool m_showSafeArea = false;  // the full-size view's safe-area frames, as the user last left them
    std::thread m_mediaLoader;    // loads FFmpeg's part while the window comes up
};
