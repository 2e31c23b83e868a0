// The file a user picked for a picture, made into the still for that
// picture's slot of the opened image: used as it is when it already is one,
// converted otherwise. The editor and tavix-pic both go through here, so the
// same file gives the same image from either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "media/still_converter.h"

namespace tavix::media {

struct SlotPicture {
    std::vector<uint8_t> bytes;    // the still for the slot
    bool reencoded = false;        // false: the file's own still, as it is (an end code may have been added)
    double psnr = 0;               // dB, when reencoded
    bool softened = false;         // blurred to fit
    bool originalUnknown = false;  // the slot's picture has no readable header: the file went in unchecked
    bool enlarged = false;         // blown up to more than twice its size: soft, whatever its PSNR
    int sourceWidth = 0, sourceHeight = 0;  // the part of the file's picture used, when reencoded
};

struct SlotPictureOutcome {
    std::optional<SlotPicture> picture;
    std::string problem;  // in the user's language, naming the picture, when !picture
    std::string detail;   // what failed, in FFmpeg's or the encoder's words, when known
};

// How a picture file is converted when it is not already the slot's still:
// ConvertPicture itself, or a way to it through a module loaded on demand.
using PictureConverter = ConvertOutcome (*)(const uint8_t* fileBytes, size_t size, const SlotTarget& target,
                                            const InputLimits& limits);

// The largest picture file read: anything bigger is refused before it is read.
// A file that already is a still of the slot's format goes in without
// `convert` being called, so that FFmpeg is not needed for it.
SlotPictureOutcome PrepareSlotPicture(const EditorState& state, PictureKind kind, const std::string& path,
                                      PictureConverter convert);
// How a picture of another shape goes into a slot: the shape of the
// television the box drives, and black bars, the screen filled or the
// picture stretched.
struct PictureShaping {
    ScreenShape screen = ScreenShape::FourByThree;
    PictureFit fit = PictureFit::Bars;

    bool operator==(const PictureShaping&) const = default;
};

// The same shaped so, and with a byte limit that may be below the slot's
// own: a picture converted together with others gets its share of the
// coded block.
SlotPictureOutcome PrepareSlotPicture(const EditorState& state, PictureKind kind, const std::string& path,
                                      PictureConverter convert, const PictureShaping& shaping, size_t byteLimit);

// The picture's name in the user's language, as a title ("开机画面",
// "菜单背景", "广播背景") and as written inside a sentence.
const char* PictureTitle(PictureKind kind);
const char* PictureInSentence(PictureKind kind);

// A byte count as both front ends show it against a slot's limit: 44877 -> "44,877".
std::string GroupedNumber(uint64_t value);

}  // namespace tavix::media
