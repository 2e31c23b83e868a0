#include "ui/picture_view_dlg.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "media/sequence_parameters.h"
#include "platform/win_app.h"
#include "res/resource.h"

namespace {

// At most this share of the screen: a high-definition still would not fit.
constexpr double kLargestScreenShare = 0.9;

std::string SizeText(int width, int height) { return std::to_string(width) + "×" + std::to_string(height); }

}  // namespace

CPictureViewDlg::CPictureViewDlg(const tavix::media::DecodedStill& still, std::string pictureName, CWnd* parent)
    : CDialog(IDD_PICTURE_VIEW, parent), m_still(still), m_pictureName(std::move(pictureName)) {}

void CPictureViewDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PICTURE_VIEW, m_picture);
}

BEGIN_MESSAGE_MAP(CPictureViewDlg, CDialog)
    ON_STN_CLICKED(IDC_PICTURE_VIEW, &CPictureViewDlg::OnPictureClicked)
END_MESSAGE_MAP()

bool CPictureViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const tavix::media::RgbImage& image = m_still.image;
    const double aspect = tavix::media::DisplayAspect(m_still.parameters);
    // The box shows every line the still codes; its samples are what is
    // stretched, to the shape the television gives them.
    int width = aspect > 0 ? static_cast<int>(std::lround(image.height * aspect)) : image.width;
    int height = image.height;
    const double fit = std::min({1.0, GetSystemMetrics(SM_CXSCREEN) * kLargestScreenShare / width,
                                 GetSystemMetrics(SM_CYSCREEN) * kLargestScreenShare / height});
    if (fit > 0 && fit < 1.0) {
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    if (m_bitmap.CreateFromRgb(image.pixels.data(), image.width, image.height, width, height)) {
        m_picture.SetBitmap(m_bitmap);
    }
    m_picture.MoveWindow(0, 0, width, height);
    CRect outer{0, 0, width, height};
    CalcWindowRect(&outer);
    MoveWindow(0, 0, outer.Width(), outer.Height());
    CenterWindow();
    SetWindowText(m_pictureName + " " + SizeText(image.width, image.height) + tavix::messages::kViewShownAs +
                  SizeText(width, height));
    return true;
}

void CPictureViewDlg::OnPictureClicked() { EndDialog(IDOK); }
