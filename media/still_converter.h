// Makes a still for one slot of the picture block from whatever picture the
// user picked: see docs/pictures.md, "Converting a picture".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/input_limits.h"
#include "media/sequence_parameters.h"
#include "media/slot_geometry.h"

namespace tavix::media {

struct SlotTarget {
    SequenceParameters original;   // parameters of the picture now in that slot of the opened image
    size_t byteLimit = 0;          // the slot's size: 44877 / 44732 / 44698
    const char* pictureName = "";  // "开机画面" / "菜单背景" / "广播背景", used in messages
    ScreenShape screen = ScreenShape::FourByThree;  // the television the box drives: the shape a standard-definition frame has
    PictureFit fit = PictureFit::Bars;              // how a picture of another shape is fitted to that screen
};

struct ConvertedStill {
    std::vector<uint8_t> bytes;    // starts 00 00 01 B3, one sequence header, one picture, ends with the one end code 00 00 01 B7
    bool reencoded = false;        // false: the file already held a fitting still (end code added, or copied out of a PS/TS)
    double psnr = 0;               // dB over Y, Cb, Cr against the picture scaled to the slot (when reencoded)
    bool softened = false;         // even the coarsest quantiser did not fit: the picture was blurred to fit
    std::string settings;          // the encoder settings chosen, for a report line
    // Blown up to more than twice its size: it will look soft, and its PSNR,
    // measured against the enlarged picture, says nothing of that.
    bool enlarged = false;
    int sourceWidth = 0, sourceHeight = 0;  // the part of the file's picture used, in its pixels (when reencoded)
};

struct ConvertOutcome {
    std::optional<ConvertedStill> still;
    std::string problem;  // in the user's language, naming the picture and saying what would work, when !still
    std::string detail;   // what failed, in FFmpeg's or the encoder's words, when known
};

// The file's bytes as read by the caller (PNG, JPEG, BMP, GIF, TIFF, WebP, or
// MPEG-1/2 video as an elementary, program or transport stream). The same
// bytes and target give the same still, byte for byte, every time.
ConvertOutcome ConvertPicture(const uint8_t* fileBytes, size_t size, const SlotTarget& target);
ConvertOutcome ConvertPicture(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                              const InputLimits& limits);

}  // namespace tavix::media
