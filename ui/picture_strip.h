// The picture strip's controls on the main dialog: per slot a thumbnail,
// where its picture comes from, its size as text and as a bar, and how a
// chosen file was made into it; across the foot, the coded block.
#pragma once

#include <array>

#include "core/editor_state.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/progress_ctrl.h"
#include "platform/static_ctrl.h"
#include "ui/slot_preview.h"
#include "ui/thumbnail_box.h"

class PictureStrip {
public:
    // Binds the controls, from the dialog's DoDataExchange.
    void Exchange(CDataExchange* dx);

    // Shows the preview's thumbnail, made for the box's pixels (scaled to
    // fit, should they differ). Painting then only draws the bitmap.
    void ShowSlot(tavix::PictureKind kind, const SlotPreview& preview);
    ThumbnailBox Box(tavix::PictureKind kind) const;
    void ShowBlock(const BlockPreview& preview);

private:
    struct Column {
        CStatic thumb;        // IDC_..._THUMB
        CStatic source;       // IDC_..._SOURCE
        CStatic size;         // IDC_..._SIZE
        CProgressCtrl gauge;  // IDC_..._GAUGE
        CStatic quality;      // IDC_..._QUALITY
        CBitmap bitmap;       // the thumbnail's picture
    };

    std::array<Column, tavix::kPictureCount> m_columns;
    CStatic m_blockSize;        // IDC_BLOCK_SIZE
    CProgressCtrl m_blockGauge; // IDC_BLOCK_GAUGE
};
