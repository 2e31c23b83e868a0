// The main dialog: four path displays, the size choice, and one button per
// command. It is also the front end the core reports through.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "platform/dialog.h"
#include "platform/drop_files.h"

class CPictureEditorDlg : public CDialog, public tavix::FrontEnd {
public:
    // Works on the given editor state; the editor has one for the whole
    // process, tests give each dialog a fresh one.
    explicit CPictureEditorDlg(tavix::EditorState& state = tavix::TheEditorState(), CWnd* parent = nullptr);

    // tavix::FrontEnd
    void ShowMessage(const std::string& text, const std::string& caption, tavix::MessageIcon icon) override;
    void SetPictureDisplay(tavix::PictureKind kind, const std::string& text) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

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

    DECLARE_MESSAGE_MAP()

private:
    // Opens the image file as the open command does once a file is chosen.
    void OpenBinFile(const std::string& path);
    void OnSavePicture(tavix::PictureKind kind);
    void OnReplacePicture(tavix::PictureKind kind);
    void ShowError(const std::string& text);
    CEdit& PathDisplay(tavix::PictureKind kind);

    tavix::EditorState& m_state;
    HICON m_hIcon;
    CEdit m_binPath;        // IDC_BIN_PATH
    CEdit m_bootPath;       // IDC_BOOT_PATH
    CEdit m_menuPath;       // IDC_MENU_PATH
    CEdit m_broadcastPath;  // IDC_BROADCAST_PATH
};
