// The picture strip's controls and what a test checks of them: a thumbnail
// against its still, a gauge, the still tavix-pic makes of a file.
#pragma once

#include <string>

#include "core/editor_state.h"
#include "media/slot_picture.h"
#include "platform/bar_gauge.h"
#include "platform/picture_static.h"
#include "res/resource.h"
#include "tests/ui/editor_dialog_fixture.h"

namespace tavix::ui_testing {

struct Column {
    int thumb, source, size, gauge, quality;
    int replace, save;
};

inline constexpr Column kColumns[kPictureCount] = {
    {IDC_BOOT_THUMB, IDC_BOOT_SOURCE, IDC_BOOT_SIZE, IDC_BOOT_GAUGE, IDC_BOOT_QUALITY, IDC_REPLACE_BOOT,
     IDC_SAVE_BOOT},
    {IDC_MENU_THUMB, IDC_MENU_SOURCE, IDC_MENU_SIZE, IDC_MENU_GAUGE, IDC_MENU_QUALITY, IDC_REPLACE_MENU,
     IDC_SAVE_MENU},
    {IDC_BROADCAST_THUMB, IDC_BROADCAST_SOURCE, IDC_BROADCAST_SIZE, IDC_BROADCAST_GAUGE, IDC_BROADCAST_QUALITY,
     IDC_REPLACE_BROADCAST, IDC_SAVE_BROADCAST},
};

// A 16:9 picture: bars, filled or stretched on a 4:3 screen.
std::string WidePng();

// "41,214 / 44,698 字节"
std::string SizeText(size_t bytes, const char* limit);

testing::Bytes BytesOf(const EditorState& state, PictureKind kind);

class PictureStripTest : public EditorDialogTest {
protected:
    afx::PictureStatic& Thumb(PictureKind kind) const;
    const afx::BarGauge& Gauge(int id) const;

    // The thumbnail is the still, decoded, scaled to the largest size of its
    // shape on the screen that the thumbnail holds.
    void ExpectThumbnailShows(PictureKind kind, const testing::Bytes& still,
                              media::ScreenShape screen = media::ScreenShape::FourByThree) const;
    void ExpectGauge(int id, int position, int upper, bool red) const;

    // What PrepareSlotPicture makes of the file for the slot of the image in
    // the editor, as tavix-pic would.
    testing::Bytes StillFor(PictureKind kind, const std::string& path, const media::PictureShaping& shaping = {}) const;
};

}  // namespace tavix::ui_testing
