// One picture of the strip at full size: its coded height, as wide as its
// display aspect makes it, in a small dialog of its own. A click on the
// picture, or Esc, closes it.
#pragma once

#include <string>

#include "media/still_decoder.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/static_ctrl.h"

class CPictureViewDlg : public CDialog {
public:
    // The still must outlive the dialog.
    CPictureViewDlg(const tavix::media::DecodedStill& still, std::string pictureName, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    afx_msg void OnPictureClicked();

    DECLARE_MESSAGE_MAP()

private:
    const tavix::media::DecodedStill& m_still;
    std::string m_pictureName;
    CStatic m_picture;  // IDC_PICTURE_VIEW
    CBitmap m_bitmap;
};
