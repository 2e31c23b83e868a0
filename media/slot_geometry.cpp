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

// The share of a source length that filling keeps, in whole pixels: at least one.
int CutLength(int length, double share) {
    return std::clamp(static_cast<int>(std::lround(length * share)), 1, length);
}

}  // namespace

SlotPlacement PlaceInSlot(int sourceWidth, int sourceHeight, double sampleAspect, const SequenceParameters& slot,
                          ScreenShape screen, PictureFit fit) {
    const SlotPlacement whole{{0, 0, sourceWidth, sourceHeight}, {0, 0, slot.width, slot.height}};
    if (sourceWidth == slot.width && sourceHeight == slot.height) return whole;
    const double sourceAspect = sourceWidth * sampleAspect / sourceHeight;
    const double slotAspect = DisplayAspect(slot, screen);
    const bool wider = sourceAspect >= slotAspect;
    PlacedArea bars = whole.area;
    if (wider) {
        bars.height = WholeMacroblocks(slot.height * slotAspect / sourceAspect, slot.height);
        bars.y = CenteredOffset(bars.height, slot.height);
    } else {
        bars.width = WholeMacroblocks(slot.width * sourceAspect / slotAspect, slot.width);
        bars.x = CenteredOffset(bars.width, slot.width);
    }
    // Bars thinner than half a macroblock round away: the picture has the
    // screen's shape, and no fit changes it.
    if (bars.width == slot.width && bars.height == slot.height) return whole;
    switch (fit) {
        case PictureFit::Bars: return {whole.source, bars};
        case PictureFit::Stretch: return whole;
        case PictureFit::Fill: break;
    }
    SlotPlacement filled = whole;
    SourceArea& kept = filled.source;
    if (wider) {
        kept.width = CutLength(sourceWidth, slotAspect / sourceAspect);
        kept.x = (sourceWidth - kept.width) / 2;
    } else {
        kept.height = CutLength(sourceHeight, sourceAspect / slotAspect);
        kept.y = (sourceHeight - kept.height) / 2;
    }
    return filled;
}

bool IsMuchEnlarged(const SlotPlacement& placement) {
    return placement.area.width > 2 * placement.source.width || placement.area.height > 2 * placement.source.height;
}

}  // namespace tavix::media
