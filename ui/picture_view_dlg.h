// One picture of the strip at full size: its coded height, as wide as the
// television shows it, in a small dialog of its own. Below it: how a
// replaced picture of another shape fills the screen (changing it makes the
// picture again, and the view shows the result), the safe-area frames, and
// a button that saves the still as it is to an .mpg file. A click on the
// picture, or Esc, closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media/slot_geometry.h"
#include "platform/bitmap.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/static_ctrl.h"
#include "ui/slot_preview.h"

class CPictureViewDlg : public CDialog {
public:
    // The preview is the strip's own, which a change of fit makes anew; it
    // must outlive the dialog. showSafeArea is the frames' toggle, kept by
    // the caller from one view to the next. fit: the replaced picture's fit,
    // or nothing when the picture is not a converted file (the choice is then
    // greyed).
    CPictureViewDlg(const SlotPreview& preview, std::string pictureName, bool& showSafeArea,
                    std::optional<tavix::media::PictureFit> fit, CWnd* parent = nullptr);

    // Called with the fit the user picks, to make the picture again.
    void OnFitChosen(std::function<void(tavix::media::PictureFit)> handler) { m_fitChosen = std::move(handler); }
    // The preview was made anew (the picture made with the fit picked
    // arrives some time after the pick): shows it.
    void ShowPreviewAgain() { ShowPicture(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    afx_msg void OnPictureClicked();
    afx_msg void OnExportPicture();
    afx_msg void OnFitChoice();
    afx_msg void OnSafeArea();
    afx_msg LRESULT OnDpiChanged(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Lays out the picture and the row below it, and sizes the dialog.
    void Arrange();
    // Draws the preview's picture at the view's size, with the frames when asked.
    void ShowPicture();
    // The preview's still at its coded size: the strip keeps only its
    // thumbnail. Decoded again only when the preview's bytes change.
    const tavix::media::RgbImage* WholePicture();

    const SlotPreview& m_preview;
    std::string m_pictureName;
    bool& m_showSafeArea;
    std::optional<tavix::media::PictureFit> m_fit;
    std::function<void(tavix::media::PictureFit)> m_fitChosen;
    int m_width = 0, m_height = 0;  // the picture's size on the screen
    CStatic m_picture;  // IDC_PICTURE_VIEW
    CButton m_fitBars, m_fitFill, m_fitStretch;  // IDC_FIT_BARS, IDC_FIT_FILL, IDC_FIT_STRETCH
    CButton m_safeArea;  // IDC_SAFE_AREA
    CWnd m_export;       // IDC_EXPORT_PICTURE
    CBitmap m_bitmap;
    std::vector<uint8_t> m_wholeOf;  // the still bytes m_whole was decoded from
    std::optional<tavix::media::DecodedStill> m_whole;
};
