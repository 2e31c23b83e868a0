#include "media/slot_geometry.h"

#include <algorithm>
#include <cmath>

namespace tavix::media {
namespace {

constexpr int kMacroblock = 16;

// A bar edge inside a macroblock costs bits and rings, so both the size and
// the offset of the picture are whole macroblocks (unless it fills the frame).
int WholeMacroblocks(double length, int frameLength) {
    const long blocks = std::lround(length / kMacroblock);
    return std::clamp(static_cast<int>(blocks) * kMacroblock, std::min(kMacroblock, frameLength), frameLength);
}

int CenteredOffset(int length, int frameLength) { return (frameLength - length) / 2 / kMacroblock * kMacroblock; }

}  // namespace

PlacedArea PlaceInSlot(int sourceWidth, int sourceHeight, double sampleAspect, const SequenceParameters& slot) {
    if (sourceWidth == slot.width && sourceHeight == slot.height) return {0, 0, slot.width, slot.height};
    const double sourceAspect = sourceWidth * sampleAspect / sourceHeight;
    const double slotAspect = DisplayAspect(slot);
    PlacedArea area{0, 0, slot.width, slot.height};
    if (sourceAspect < slotAspect) {
        area.width = WholeMacroblocks(slot.width * sourceAspect / slotAspect, slot.width);
        area.x = CenteredOffset(area.width, slot.width);
    } else {
        area.height = WholeMacroblocks(slot.height * slotAspect / sourceAspect, slot.height);
        area.y = CenteredOffset(area.height, slot.height);
    }
    return area;
}

}  // namespace tavix::media
