/*
 * Binds each slot's five controls, and the block's two, to the dialog by ID, then fills them from
 * previews. Exchange must run first, from the dialog's DoDataExchange, so that Box, ShowSlot and
 * ShowBlock reach live controls. ShowSlot rebuilds the slot's thumbnail bitmap from the still's
 * RGB pixels, sized to the box. It then sets the slot's texts and its size bar; ShowBlock does the
 * same for the block.
 */
#include "ui/picture_strip.h"

#include <algorithm>

#include "res/resource.h"

namespace {

struct ColumnIds {
    int thumb, source, size, gauge, quality;
};

// Row k binds m_columns[k], which Box and ShowSlot reach through tavix::Index(kind), so the rows
// follow that index.
constexpr ColumnIds kColumnIds[tavix::kPictureCount] = {
    {IDC_BOOT_THUMB, IDC_BOOT_SOURCE, IDC_BOOT_SIZE, IDC_BOOT_GAUGE, IDC_BOOT_QUALITY},
    {IDC_MENU_THUMB, IDC_MENU_SOURCE, IDC_MENU_SIZE, IDC_MENU_GAUGE, IDC_MENU_QUALITY},
    {IDC_BROADCAST_THUMB, IDC_BROADCAST_SOURCE, IDC_BROADCAST_SIZE, IDC_BROADCAST_GAUGE, IDC_BROADCAST_QUALITY},
};

// A bar over its limit is red; within it, the system's own colour.
constexpr COLORREF kOverColor = RGB(0xD0, 0x21, 0x1C);

// A zero limit is raised to 1 so the range is never empty. A value over the limit fills the bar:
// value 1500 with limit 1000 gives range 0..1000, position 1000, and red when over.
void ShowSize(CProgressCtrl& gauge, uint32_t value, uint32_t limit, bool over) {
    // The bar's range is an int: sizes here stay far below it.
    gauge.SetRange32(0, static_cast<int>(std::max<uint32_t>(limit, 1)));
    gauge.SetPos(static_cast<int>(std::min(value, limit)));
    gauge.SetBarColor(over ? kOverColor : CLR_DEFAULT);
}

}  // namespace

void PictureStrip::Exchange(CDataExchange* dx) {
    for (int k = 0; k < tavix::kPictureCount; ++k) {
        Column& column = m_columns[static_cast<size_t>(k)];
        DDX_Control(dx, kColumnIds[k].thumb, column.thumb);
        DDX_Control(dx, kColumnIds[k].source, column.source);
        DDX_Control(dx, kColumnIds[k].size, column.size);
        DDX_Control(dx, kColumnIds[k].gauge, column.gauge);
        DDX_Control(dx, kColumnIds[k].quality, column.quality);
    }
    DDX_Control(dx, IDC_BLOCK_SIZE, m_blockSize);
    DDX_Control(dx, IDC_BLOCK_GAUGE, m_blockGauge);
}

ThumbnailBox PictureStrip::Box(tavix::PictureKind kind) const {
    const CStatic& thumb = m_columns[static_cast<size_t>(tavix::Index(kind))].thumb;
    CRect client;
    thumb.GetClientRect(&client);
    return {{client.Width(), client.Height()}, CBitmap::PixelsPerUnit(thumb)};
}

void PictureStrip::ShowSlot(tavix::PictureKind kind, const SlotPreview& preview) {
    Column& column = m_columns[static_cast<size_t>(tavix::Index(kind))];
    // The control lets go of the old bitmap before its object is deleted.
    column.thumb.SetBitmap(nullptr);
    column.bitmap.DeleteObject();
    if (preview.still) {
        const tavix::media::RgbImage& image = preview.still->image;
        const ThumbnailBox box = Box(kind);
        // The thumbnail's size comes from the display aspect fitted in the box, not from the
        // still's own pixel size.
        const CSize fitted = FitInBox(preview.displayAspect, box.units.cx, box.units.cy);
        if (column.bitmap.CreateFromRgb(column.thumb, image.pixels.data(), image.width, image.height, fitted.cx,
                                        fitted.cy)) {
            column.thumb.SetBitmap(column.bitmap);
        }
    }
    // The texts are set even when no bitmap could be made.
    column.thumb.SetWindowText(preview.imageText);
    column.source.SetWindowText(preview.source);
    column.size.SetWindowText(preview.sizeText);
    ShowSize(column.gauge, preview.bytes, preview.limit, preview.Over());
    column.quality.SetWindowText(preview.quality);
}

void PictureStrip::ShowBlock(const BlockPreview& preview) {
    m_blockSize.SetWindowText(preview.text);
    ShowSize(m_blockGauge, preview.coded, preview.limit, preview.Over());
}
