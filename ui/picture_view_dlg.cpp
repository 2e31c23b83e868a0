#include "ui/picture_view_dlg.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/messages.h"
#include "media/still_access.h"
#include "platform/paint_dc.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"

namespace {

// At most this share of the screen: a high-definition still would not fit.
constexpr double kLargestScreenShare = 0.9;
// Around the row below the picture, in dialog units, as the main dialog
// keeps its controls from its edges; and between the row's controls.
constexpr int kRowMargin = 7;
constexpr int kRowGap = 4;

// A television, in its usual mode, shows less than the whole picture. What
// matters must stay inside the action-safe area, text inside the title-safe
// one: 3.5 % and 5 % in from each edge (EBU R 95).
constexpr double kActionSafeInset = 0.035;
constexpr double kTitleSafeInset = 0.05;
// Each frame is a light line with a dark one inside it, so that it shows on
// any picture; the title-safe frame is yellow, as on a broadcast monitor.
constexpr COLORREF kActionSafeColor = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTitleSafeColor = RGB(0xFF, 0xE0, 0x00);
constexpr COLORREF kFrameShadow = RGB(0x00, 0x00, 0x00);

std::string SizeText(int width, int height) { return std::to_string(width) + "×" + std::to_string(height); }

CRect SafeFrame(int width, int height, double inset) {
    const int x = static_cast<int>(std::lround(width * inset));
    const int y = static_cast<int>(std::lround(height * inset));
    return CRect{x, y, width - x, height - y};
}

// The view's own message box for a save that fails, so that it stands over
// the view rather than behind it.
class ViewMessages : public tavix::FrontEnd {
public:
    explicit ViewMessages(CWnd& owner) : m_owner(owner) {}
    void ShowMessage(const std::string& text, const std::string& caption, tavix::MessageIcon icon) override {
        m_owner.MessageBox(text, caption, MB_OK | (icon == tavix::MessageIcon::Warning ? MB_ICONEXCLAMATION : 0u));
    }
    void SetPictureDisplay(tavix::PictureKind, const std::string&) override {}

private:
    CWnd& m_owner;
};

int FitButton(tavix::media::PictureFit fit) {
    switch (fit) {
        case tavix::media::PictureFit::Fill: return IDC_FIT_FILL;
        case tavix::media::PictureFit::Stretch: return IDC_FIT_STRETCH;
        case tavix::media::PictureFit::Bars: break;
    }
    return IDC_FIT_BARS;
}

}  // namespace

CPictureViewDlg::CPictureViewDlg(const SlotPreview& preview, std::string pictureName, bool& showSafeArea,
                                 std::optional<tavix::media::PictureFit> fit, CWnd* parent)
    : CDialog(IDD_PICTURE_VIEW, parent),
      m_preview(preview),
      m_pictureName(std::move(pictureName)),
      m_showSafeArea(showSafeArea),
      m_fit(fit) {}

void CPictureViewDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PICTURE_VIEW, m_picture);
    DDX_Control(dx, IDC_FIT_BARS, m_fitBars);
    DDX_Control(dx, IDC_FIT_FILL, m_fitFill);
    DDX_Control(dx, IDC_FIT_STRETCH, m_fitStretch);
    DDX_Control(dx, IDC_SAFE_AREA, m_safeArea);
    DDX_Control(dx, IDC_EXPORT_PICTURE, m_export);
}

BEGIN_MESSAGE_MAP(CPictureViewDlg, CDialog)
    ON_STN_CLICKED(IDC_PICTURE_VIEW, &CPictureViewDlg::OnPictureClicked)
    ON_BN_CLICKED(IDC_EXPORT_PICTURE, &CPictureViewDlg::OnExportPicture)
    ON_BN_CLICKED(IDC_FIT_BARS, &CPictureViewDlg::OnFitChoice)
    ON_BN_CLICKED(IDC_FIT_FILL, &CPictureViewDlg::OnFitChoice)
    ON_BN_CLICKED(IDC_FIT_STRETCH, &CPictureViewDlg::OnFitChoice)
    ON_BN_CLICKED(IDC_SAFE_AREA, &CPictureViewDlg::OnSafeArea)
    ON_MESSAGE(WM_DPICHANGED, &CPictureViewDlg::OnDpiChanged)
END_MESSAGE_MAP()

bool CPictureViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_FIT_BARS, IDC_FIT_STRETCH, FitButton(m_fit.value_or(tavix::media::PictureFit::Bars)));
    for (CButton* button : {&m_fitBars, &m_fitFill, &m_fitStretch}) button->EnableWindow(m_fit.has_value());
    m_safeArea.SetCheck(m_showSafeArea ? BST_CHECKED : BST_UNCHECKED);
    Arrange();
    ShowPicture();
    return true;
}

void CPictureViewDlg::Arrange() {
    CRect margin{0, 0, kRowMargin, kRowMargin};
    MapDialogRect(&margin);
    CRect gapUnits{0, 0, kRowGap, 0};
    MapDialogRect(&gapUnits);
    const int gap = gapUnits.Width();
    CRect button;
    m_export.GetClientRect(&button);
    const int rowHeight = button.Height() + 2 * margin.Height();

    // The box shows every line the still codes; its samples are what is
    // stretched, to the shape the television gives them. A screen of more
    // dots per inch shows the picture as large as it shows the dialog.
    const tavix::media::SequenceParameters& coded = m_preview.still->parameters;
    const double aspect = m_preview.displayAspect;
    const double dpiScale = GetDpiForWindow(*this) / 96.0;
    m_width = static_cast<int>(std::lround((aspect > 0 ? coded.height * aspect : coded.width) * dpiScale));
    m_height = static_cast<int>(std::lround(coded.height * dpiScale));
    const double fit = std::min({1.0, GetSystemMetrics(SM_CXSCREEN) * kLargestScreenShare / m_width,
                                 (GetSystemMetrics(SM_CYSCREEN) * kLargestScreenShare - rowHeight) / m_height});
    if (fit > 0 && fit < 1.0) {
        m_width = std::max(1, static_cast<int>(m_width * fit));
        m_height = std::max(1, static_cast<int>(m_height * fit));
    }

    // The choices from the left, each at its own size, centred on the
    // button's line; the button at the right.
    const int rowMiddle = m_height + margin.Height() + button.Height() / 2;
    int x = margin.Width();
    for (CWnd* control : std::array<CWnd*, 4>{&m_fitBars, &m_fitFill, &m_fitStretch, &m_safeArea}) {
        CRect size;
        control->GetClientRect(&size);
        // A wider gap before the safe-area box: it is not one of the fits.
        if (control == &m_safeArea) x += 2 * gap;
        control->MoveWindow(x, rowMiddle - size.Height() / 2, size.Width(), size.Height());
        x += size.Width() + gap;
    }
    const int rowWidth = x + gap + button.Width() + margin.Width();
    // A picture narrower than the row stands in its middle.
    const int clientWidth = std::max(m_width, rowWidth);
    m_picture.MoveWindow((clientWidth - m_width) / 2, 0, m_width, m_height);
    m_export.MoveWindow(clientWidth - margin.Width() - button.Width(), m_height + margin.Height(), button.Width(),
                        button.Height());
    CRect outer{0, 0, clientWidth, m_height + rowHeight};
    CalcWindowRect(&outer);
    MoveWindow(0, 0, outer.Width(), outer.Height());
    CenterWindow();
}

const tavix::media::RgbImage* CPictureViewDlg::WholePicture() {
    if (!m_preview.still) return nullptr;
    if (!m_whole || m_wholeOf != m_preview.mpeg) {
        m_whole.reset();
        m_wholeOf = m_preview.mpeg;
        std::string unavailable;
        if (const tavix::media::StillFunctions* decoder = tavix::media::StillDecoderLibrary(unavailable)) {
            m_whole = decoder->decodeStill(m_wholeOf.data(), m_wholeOf.size(), {}).still;
        }
    }
    return m_whole ? &m_whole->image : nullptr;
}

void CPictureViewDlg::ShowPicture() {
    m_picture.SetBitmap(nullptr);
    m_bitmap.DeleteObject();
    const tavix::media::RgbImage* whole = WholePicture();
    if (!whole) return;
    const tavix::media::RgbImage& image = *whole;
    if (!m_bitmap.CreateFromRgb(m_picture, image.pixels.data(), image.width, image.height, m_width, m_height)) return;
    if (m_showSafeArea) {
        // Drawn on the bitmap shown, never on the still: the file saved
        // below, and the picture burned, stay as they are.
        CBitmapDC dc(m_bitmap);
        for (const auto& [inset, color] : {std::pair{kActionSafeInset, kActionSafeColor},
                                            std::pair{kTitleSafeInset, kTitleSafeColor}}) {
            CRect frame = SafeFrame(m_width, m_height, inset);
            dc.FrameRect(frame, color);
            frame.DeflateRect(1, 1);
            dc.FrameRect(frame, kFrameShadow);
        }
    }
    m_picture.SetBitmap(m_bitmap);
    SetWindowText(tavix::FillIn(tavix::messages::kViewCaption,
                                {m_pictureName, SizeText(image.width, image.height), SizeText(m_width, m_height)}));
}

// The dialog's controls went back to their places in the template: the row
// is laid out anew, and the picture drawn for the new DPI's size.
LRESULT CPictureViewDlg::OnDpiChanged(WPARAM, LPARAM) {
    Arrange();
    ShowPicture();
    return 0;
}

void CPictureViewDlg::OnPictureClicked() { EndDialog(IDOK); }

void CPictureViewDlg::OnFitChoice() {
    const int checked = GetCheckedRadioButton(IDC_FIT_BARS, IDC_FIT_STRETCH);
    const tavix::media::PictureFit fit = checked == IDC_FIT_FILL      ? tavix::media::PictureFit::Fill
                                         : checked == IDC_FIT_STRETCH ? tavix::media::PictureFit::Stretch
                                                                      : tavix::media::PictureFit::Bars;
    if (!m_fit || fit == *m_fit) return;
    m_fit = fit;
    if (m_fitChosen) m_fitChosen(fit);
    ShowPicture();
}

void CPictureViewDlg::OnSafeArea() {
    m_showSafeArea = m_safeArea.GetCheck() == BST_CHECKED;
    ShowPicture();
}

// Saves the bytes, not the picture as shown: the file is the still compose
// would burn, and may be chosen for another image later. Choosing nothing
// here: the strip stays as it is.
void CPictureViewDlg::OnExportPicture() {
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Picture);
    if (!path) return;
    ViewMessages messages(*this);
    WriteChosenFile(messages, *path, m_preview.mpeg.data(), m_preview.mpeg.size(), tavix::messages::kMpgFileCannotOpen);
}
