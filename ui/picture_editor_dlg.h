// The main dialog: four path displays, the size choice, one button per
// command, and the picture strip that shows what the next compose burns. It
// is also the front end the core reports through.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "media/block_fit.h"
#include "media/media_access.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/drop_files.h"
#include "platform/static_ctrl.h"
#include "platform/wait_cursor.h"
#include "ui/chosen_stills.h"
#include "ui/media_loading.h"
#include "ui/picture_strip.h"
#include "ui/slot_preview.h"
#include "ui/stills_decoded_ahead.h"
#include "ui/strip_work.h"

class CPictureViewDlg;

class CPictureEditorDlg : public CDialog, public tavix::FrontEnd {
public:
    // Works on the given editor state; the editor has one for the whole
    // process, tests give each dialog a fresh one. convert makes a chosen
    // file into a still where it is not one already: FFmpeg's part, or a
    // test's own that holds a conversion for as long as the test needs.
    explicit CPictureEditorDlg(tavix::EditorState& state = tavix::TheEditorState(), CWnd* parent = nullptr,
                               tavix::media::PictureConverter convert = tavix::media::ConvertThroughMediaLibrary);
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
    afx_msg LRESULT OnDpiChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnStripWorkDone(WPARAM, LPARAM);
    afx_msg void OnShowWindow(bool show, UINT status);
    afx_msg LRESULT OnWindowOnScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnThumbnailsMade(WPARAM, LPARAM);
    afx_msg LRESULT OnThumbnailsDrawn(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Posted by the worker thread: an outcome of the strip's work is ready.
    static constexpr UINT kStripWorkDone = WM_APP;
    // Posted at the first paint.
    static constexpr UINT kWindowOnScreen = WM_APP + 1;
    // Posted once the window is on the screen, after the file of the command
    // line: that file's thumbnails are made, and the next paint draws them.
    static constexpr UINT kThumbnailsMade = WM_APP + 2;
    // Posted by that paint: the thumbnails are drawn, the media module may load.
    static constexpr UINT kThumbnailsDrawn = WM_APP + 3;

    // What a still that cannot be made does to its file's choice.
    enum class StillFailure {
        KeepEarlierChoice,  // a replacement: refused, and the choice before it stays
        GiveUpChoice,       // the chosen file is no longer chosen, as compose gives up a file it cannot open
        ShowInStrip,        // the choice stays, and the strip says why in the picture's place
    };
    // A still being made on the worker: the latest request for its slot.
    struct PendingStill {
        unsigned generation = 0;
        std::string path;
        StillFailure onFailure = StillFailure::ShowInStrip;
    };
    // The block fit being made on the worker.
    struct PendingFit {
        unsigned generation = 0;
        unsigned atChange = 0;  // ChosenStills::Changes() when it was asked for
    };

    // Opens the image file as the open command does once a file is chosen.
    void OpenBinFile(const std::string& path);
    // The save command: waits for pictures being made, asks first when the
    // strip shows pictures that the image does not hold, then writes the
    // image, reads it back and checks it. True once the image is saved.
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
    // Makes path the kind's chosen file: the one compose reads, shown in the
    // kind's path box.
    void ChooseFile(tavix::PictureKind kind, const std::string& path);

    // The picture strip, in picture_strip_commands.cpp.
    // Makes the file into the kind's still for the opened image on the
    // worker, superseding the still being made for the kind, if any. The
    // strip is left to UpdateStrip.
    void MakeStillLater(tavix::PictureKind kind, const std::string& path, StillFailure onFailure);
    // After the image or a picture's shaping changed: each still being made
    // for the kinds is asked for again, and each chosen file among them
    // whose kept still no longer matches file, image and shaping is made
    // again, with forChosen on failure.
    void MakeStillsAgain(const std::vector<tavix::PictureKind>& kinds, StillFailure forChosen);
    // Drops the block fit being made: what it was made of has changed.
    void DropPendingFit();
    // Starts the block fit on the worker, as compose will make it, once no
    // still is being made, when a still, a choice or the image changed since
    // the last fit.
    void FitBlockLater();
    // After any change: fits the block when it is due; once no work is
    // left, shows every picture and the block compose would make, then the
    // problems met. Until then, the busy cursor.
    void UpdateStrip();
    bool StripWorkPending() const;
    // Keeps a finished outcome if it is the one the strip waits for; false
    // for one superseded since.
    bool KeepFinishedWork(StripWorker::Finished finished);
    // Keeps the still made for the request, or does what the request says
    // for a failure; the problem is shown once all the work is done.
    void KeepMadeStill(tavix::PictureKind kind, const PendingStill& wanted, ChosenStillOutcome made);
    // For the commands that must not use a half-made strip (compose, save):
    // waits, under the busy cursor, for every still being made and the block
    // fit after them, then shows the strip. False when a problem was shown
    // meanwhile: the command stops, and the user sees the strip first.
    bool FinishStripWork();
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
    CPictureViewDlg* m_openView = nullptr;  // the full-size view while it is open
    // Before the loader, whose thread fills it: it outlives the thread.
    StillsDecodedAhead m_stillsAhead;  // the command-line dump's pictures, decoded as the window first paints
    MediaLoading m_mediaLoading;  // FFmpeg's part, loaded once the window is on the screen
    bool m_paintedOnce = false;
    bool m_thumbnailsMade = false;  // from kThumbnailsMade to the paint that draws them

    // The strip's work on the worker thread; touched on this thread only.
    tavix::media::PictureConverter m_convert;
    std::array<std::optional<PendingStill>, tavix::kPictureCount> m_pendingStills;
    std::optional<PendingFit> m_pendingFit;
    unsigned m_lastGeneration = 0;   // of the latest job given to the worker
    std::string m_problems;          // met by the work in hand, shown in one box once it is all done
    std::optional<CWaitCursor> m_busy;  // while work is in hand
    // Last: it is stopped, and its thread joined, before the rest goes.
    StripWorker m_worker;
};
