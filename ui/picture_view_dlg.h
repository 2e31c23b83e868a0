// One picture of the strip at full size: its coded height, as wide as its
// display aspect makes it, in a small dialog of its own, with a button below
// that saves the still as it is (a converted replacement too) to an .mpg
// file. A click on the picture, or Esc, closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/still_decoder.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/static_ctrl.h"

class CPictureViewDlg : public CDialog {
public:
    // The still and its bytes must outlive the dialog.
    CPictureViewDlg(const tavix::media::DecodedStill& still, const std::vector<uint8_t>& mpeg,
                    std::string pictureName, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    afx_msg void OnPictureClicked();
    afx_msg void OnExportPicture();

    DECLARE_MESSAGE_MAP()

private:
    const tavix::media::DecodedStill& m_still;
    const std::vector<uint8_t>& m_mpeg;
    std::string m_pictureName;
    CStatic m_picture;  // IDC_PICTURE_VIEW
    CWnd m_export;      // IDC_EXPORT_PICTURE
    CBitmap m_bitmap;
};
