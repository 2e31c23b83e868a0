#include "ui/picture_view_dlg.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/messages.h"
#include "media/sequence_parameters.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "ui/file_choice.h"
#include "ui/file_write.h"

namespace {

// At most this share of the screen: a high-definition still would not fit.
constexpr double kLargestScreenShare = 0.9;
// Around the button, in dialog units, as the main dialog keeps its controls
// from its edges.
constexpr int kButtonMargin = 7;

std::string SizeText(int width, int height) { return std::to_string(width) + "×" + std::to_string(height); }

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

}  // namespace

CPictureViewDlg::CPictureViewDlg(const tavix::media::DecodedStill& still, const std::vector<uint8_t>& mpeg,
                                 std::string pictureName, CWnd* parent)
    : CDialog(IDD_PICTURE_VIEW, parent), m_still(still), m_mpeg(mpeg), m_pictureName(std::move(pictureName)) {}

void CPictureViewDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PICTURE_VIEW, m_picture);
    DDX_Control(dx, IDC_EXPORT_PICTURE, m_export);
}

BEGIN_MESSAGE_MAP(CPictureViewDlg, CDialog)
    ON_STN_CLICKED(IDC_PICTURE_VIEW, &CPictureViewDlg::OnPictureClicked)
    ON_BN_CLICKED(IDC_EXPORT_PICTURE, &CPictureViewDlg::OnExportPicture)
END_MESSAGE_MAP()

bool CPictureViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect margin{0, 0, kButtonMargin, kButtonMargin};
    MapDialogRect(&margin);
    CRect button;
    m_export.GetClientRect(&button);
    const int buttonRow = button.Height() + 2 * margin.Height();

    const tavix::media::RgbImage& image = m_still.image;
    const double aspect = tavix::media::DisplayAspect(m_still.parameters);
    // The box shows every line the still codes; its samples are what is
    // stretched, to the shape the television gives them.
    int width = aspect > 0 ? static_cast<int>(std::lround(image.height * aspect)) : image.width;
    int height = image.height;
    const double fit = std::min({1.0, GetSystemMetrics(SM_CXSCREEN) * kLargestScreenShare / width,
                                 (GetSystemMetrics(SM_CYSCREEN) * kLargestScreenShare - buttonRow) / height});
    if (fit > 0 && fit < 1.0) {
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    if (m_bitmap.CreateFromRgb(image.pixels.data(), image.width, image.height, width, height)) {
        m_picture.SetBitmap(m_bitmap);
    }
    // A picture narrower than the button's row stands in its middle.
    const int clientWidth = std::max(width, button.Width() + 2 * margin.Width());
    m_picture.MoveWindow((clientWidth - width) / 2, 0, width, height);
    m_export.MoveWindow(clientWidth - margin.Width() - button.Width(), height + margin.Height(), button.Width(),
                        button.Height());
    CRect outer{0, 0, clientWidth, height + buttonRow};
    CalcWindowRect(&outer);
    MoveWindow(0, 0, outer.Width(), outer.Height());
    CenterWindow();
    SetWindowText(m_pictureName + " " + SizeText(image.width, image.height) + tavix::messages::kViewShownAs +
                  SizeText(width, height));
    return true;
}

void CPictureViewDlg::OnPictureClicked() { EndDialog(IDOK); }

// Saves the bytes, not the picture as shown: the file is the still compose
// would burn, and may be chosen for another image later. Choosing nothing
// here: the strip stays as it is.
void CPictureViewDlg::OnExportPicture() {
    const std::optional<std::string> path = ChooseFileToSave(*this, FileKind::Picture);
    if (!path) return;
    ViewMessages messages(*this);
    WriteChosenFile(messages, *path, m_mpeg.data(), m_mpeg.size(), tavix::messages::kMpgFileCannotOpen);
}
