/*
 * Sizes a slot's thumbnail by fitting the picture's display aspect inside the box in its units,
 * then turning that into display pixels; for a still, the aspect is read from its sequence header.
 */
#include "ui/thumbnail_box.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/bitmap.h"

CSize FitInBox(double displayAspect, int boxWidth, int boxHeight) {
    // The negated test also sends a NaN aspect to the whole box.
    if (!(displayAspect > 0) || boxWidth <= 0 || boxHeight <= 0) return {boxWidth, boxHeight};
    // If the box is wider than the aspect, the height is kept: 200 by 100 at 1.5 gives 150 by 100.
    // Otherwise the width is kept and the height derived, never below 1.
    if (boxWidth > boxHeight * displayAspect) {
        return {std::max(1, static_cast<int>(std::lround(boxHeight * displayAspect))), boxHeight};
    }
    return {boxWidth, std::max(1, static_cast<int>(std::lround(boxWidth / displayAspect)))};
}

tavix::media::ThumbnailSize ThumbnailPixelsIn(const ThumbnailBox& box, double displayAspect) {
    const CSize units = FitInBox(displayAspect, box.units.cx, box.units.cy);
    if (units.cx <= 0 || units.cy <= 0) return {};
    const CSize pixels = CBitmap::PixelsFor(units.cx, units.cy, box.pixelsPerUnit);
    return {pixels.cx, pixels.cy};
}

tavix::media::ThumbnailSize ThumbnailPixelsOfStill(const uint8_t* bytes, size_t size,
                                                   tavix::media::ScreenShape screen, const ThumbnailBox& box) {
    const std::optional<tavix::media::SequenceParameters> parameters =
        tavix::media::ReadSequenceParameters(bytes, size);
    return parameters ? ThumbnailPixelsIn(box, tavix::media::DisplayAspect(*parameters, screen))
                      : tavix::media::ThumbnailSize{};
}
