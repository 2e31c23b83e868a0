#include "ui/picture_editor_dlg.h"

#include "core/crc32_mpeg2.h"
#include "core/messages.h"
#include "platform/cstring.h"
#include "platform/menu.h"
#include "platform/paint_dc.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/editor_messages.h"

// System menu commands of the program's own must lie below the system's
// (0xF000 up) and leave the low four bits free, which Windows uses itself.
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX && IDM_ABOUTBOX < 0xF000);

CPictureEditorDlg::CPictureEditorDlg(tavix::EditorState& state, CWnd* parent, tavix::media::PictureConverter convert)
    : CDialog(IDD_MAIN, parent),
      m_state(state),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)),
      m_convert(convert),
      m_worker([this] { PostMessage(kStripWorkDone); }) {}

CPictureEditorDlg::~CPictureEditorDlg() {
    // The worker finishes the job it runs before it goes, after this: it
    // must not post to the window meanwhile.
    m_worker.StopNotifying();
}

void CPictureEditorDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BIN_PATH, m_binPath);
    DDX_Control(dx, IDC_BOOT_PATH, m_bootPath);
    DDX_Control(dx, IDC_MENU_PATH, m_menuPath);
    DDX_Control(dx, IDC_BROADCAST_PATH, m_broadcastPath);
    DDX_Control(dx, IDC_STATUS, m_status);
    DDX_Control(dx, IDC_WIDE_SCREEN, m_wideScreen);
    m_strip.Exchange(dx);
}

BEGIN_MESSAGE_MAP(CPictureEditorDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_DROPFILES()
    ON_BN_CLICKED(IDOK, &CPictureEditorDlg::OnOpenBin)
    ON_BN_CLICKED(IDC_SAVE_BOOT, &CPictureEditorDlg::OnSaveBootPicture)
    ON_BN_CLICKED(IDC_COMPOSE, &CPictureEditorDlg::OnCompose)
    ON_BN_CLICKED(IDC_SAVE_BIN, &CPictureEditorDlg::OnSaveBin)
    ON_BN_CLICKED(IDC_SAVE_MENU, &CPictureEditorDlg::OnSaveMenuBackground)
    ON_BN_CLICKED(IDC_SAVE_BROADCAST, &CPictureEditorDlg::OnSaveBroadcastBackground)
    ON_BN_CLICKED(IDC_REPLACE_BOOT, &CPictureEditorDlg::OnReplaceBootPicture)
    ON_BN_CLICKED(IDC_REPLACE_MENU, &CPictureEditorDlg::OnReplaceMenuBackground)
    ON_BN_CLICKED(IDC_REPLACE_BROADCAST, &CPictureEditorDlg::OnReplaceBroadcastBackground)
    ON_BN_CLICKED(IDC_SAVE_ALL, &CPictureEditorDlg::OnSaveAll)
    ON_BN_CLICKED(IDC_SIZE_1M, &CPictureEditorDlg::OnSizeChoice)
    ON_BN_CLICKED(IDC_SIZE_2M, &CPictureEditorDlg::OnSizeChoice)
    ON_BN_CLICKED(IDC_WIDE_SCREEN, &CPictureEditorDlg::OnWideScreen)
    ON_STN_CLICKED(IDC_BOOT_THUMB, &CPictureEditorDlg::OnViewBootPicture)
    ON_STN_CLICKED(IDC_MENU_THUMB, &CPictureEditorDlg::OnViewMenuBackground)
    ON_STN_CLICKED(IDC_BROADCAST_THUMB, &CPictureEditorDlg::OnViewBroadcastBackground)
    ON_MESSAGE(WM_DPICHANGED, &CPictureEditorDlg::OnDpiChanged)
    ON_MESSAGE(kStripWorkDone, &CPictureEditorDlg::OnStripWorkDone)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(kWindowOnScreen, &CPictureEditorDlg::OnWindowOnScreen)
    ON_MESSAGE(kThumbnailsMade, &CPictureEditorDlg::OnThumbnailsMade)
    ON_MESSAGE(kThumbnailsDrawn, &CPictureEditorDlg::OnThumbnailsDrawn)
END_MESSAGE_MAP()

bool CPictureEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu()) {
        CString aboutMenu;
        aboutMenu.LoadString(IDS_ABOUTBOX);
        if (!aboutMenu.IsEmpty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
        }
    }

    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    CheckRadioButton(IDC_SIZE_1M, IDC_SIZE_2M, IDC_SIZE_1M);
    UpdateStrip();
    // Before any command can compose and so checksum.
    tavix::BuildCrcTable();

    DragAcceptFiles(*this);
    return true;
}

// The window is on the screen and painted. A file the desktop opens with the
// editor arrives now as if dropped on it, and opens while the still decoder's
// load, begun as the window was mapped, goes on; its thumbnails wait only
// for what is left of that load (media_loading.h). The media module waits
// until they are drawn: the posted messages are handled in turn, and a paint
// comes before the next of them.
LRESULT CPictureEditorDlg::OnWindowOnScreen(WPARAM, LPARAM) {
    CCommandLineInfo commandLine;
    AfxGetApp()->ParseCommandLine(commandLine);
    if (commandLine.m_strFileName.IsEmpty()) {
        m_mediaLoading.MediaModuleDue();
        return 0;
    }
    PostDropFiles(*this, {commandLine.m_strFileName});
    PostMessage(kThumbnailsMade);
    return 0;
}

LRESULT CPictureEditorDlg::OnThumbnailsMade(WPARAM, LPARAM) {
    m_thumbnailsMade = true;
    return 0;
}

LRESULT CPictureEditorDlg::OnThumbnailsDrawn(WPARAM, LPARAM) {
    m_stillsAhead.Forget();
    m_mediaLoading.MediaModuleDue();
    return 0;
}

// FFmpeg's part loads on a thread of its own once the window is mapped,
// while the toolkit readies its first paint, never while the window is being
// made: its hundred libraries hold the dynamic loader while they load, and
// take a core that making the window needs. (Where FFmpeg is linked in,
// there is nothing to load.) The same thread then decodes the pictures of a
// dump named on the command line, which opens after that first paint.
void CPictureEditorDlg::OnShowWindow(bool show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (!show || m_mediaLoading.Started()) return;
    CCommandLineInfo commandLine;
    AfxGetApp()->ParseCommandLine(commandLine);
    if (!commandLine.m_strFileName.IsEmpty()) {
        DumpToDecode dump{commandLine.m_strFileName, m_state.sizeChoice, m_chosenStills.Screen(), {}};
        for (tavix::PictureKind kind : tavix::kAllPictures) {
            dump.boxes[static_cast<size_t>(tavix::Index(kind))] = m_strip.Box(kind);
        }
        m_stillsAhead.Plan(std::move(dump));
    }
    const bool started = m_mediaLoading.Start(
        [this](const tavix::media::StillFunctions* decoder) { m_stillsAhead.DecodePlanned(decoder); });
    if (!started) m_stillsAhead.Forget();
}

void CPictureEditorDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

// A minimised dialog draws its icon in the middle of its client area.
void CPictureEditorDlg::OnPaint() {
    if (!m_paintedOnce) {
        m_paintedOnce = true;
        PostMessage(kWindowOnScreen);
    }
    // The dialog paints first, then the thumbnails; the message comes after both.
    if (m_thumbnailsMade) {
        m_thumbnailsMade = false;
        PostMessage(kThumbnailsDrawn);
    }
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - iconWidth + 1) / 2;
    const int y = (rect.Height() - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CPictureEditorDlg::OnQueryDragIcon() { return m_hIcon; }

bool CPictureEditorDlg::MayDropComposedImage(const char* question) {
    if (!m_composedNotSaved) return true;
    switch (MessageBox(question, tavix::messages::kConfirmCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return SaveImage();
        case IDNO:
            return true;
        default:
            return false;
    }
}

void CPictureEditorDlg::OnCancel() {
    if (MayDropComposedImage(tavix::messages::kQuitBeforeSave)) CDialog::OnCancel();
}

void CPictureEditorDlg::OnDestroy() {
    // Work still in hand is dropped with the window; the worker ends what it
    // runs when the dialog goes.
    m_worker.StopNotifying();
    m_busy.reset();
    AfxGetApp()->WinHelp(0, HELP_QUIT);
    CDialog::OnDestroy();
}

void CPictureEditorDlg::ShowMessage(const std::string& text, const std::string& caption, tavix::MessageIcon icon) {
    MessageBox(text, caption, MB_OK | (icon == tavix::MessageIcon::Warning ? MB_ICONEXCLAMATION : 0u));
}

void CPictureEditorDlg::SetPictureDisplay(tavix::PictureKind kind, const std::string& text) {
    PathDisplay(kind).SetWindowText(text);
}

void CPictureEditorDlg::ChooseFile(tavix::PictureKind kind, const std::string& path) {
    const int k = tavix::Index(kind);
    m_state.picturePaths[k] = path;
    SetPictureDisplay(kind, path);
    m_state.pictureChosen[k] = true;
}

CEdit& CPictureEditorDlg::PathDisplay(tavix::PictureKind kind) {
    switch (kind) {
        case tavix::PictureKind::BootPicture:
            return m_bootPath;
        case tavix::PictureKind::MenuBackground:
            return m_menuPath;
        case tavix::PictureKind::BroadcastBackground:
            break;
    }
    return m_broadcastPath;
}

void CPictureEditorDlg::ShowError(const std::string& text) {
    ShowMessage(text, tavix::messages::kErrorCaption, tavix::MessageIcon::Warning);
}
