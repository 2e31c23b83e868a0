// The size of a slot's thumbnail: the largest rectangle of its picture's
// display aspect inside the strip's box, in the box's units and in the
// display's pixels. Plain figures, so that any thread can work it out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/sequence_parameters.h"
#include "media/still_decoder.h"
#include "platform/win_types.h"

// A slot's thumbnail box, as read on the interface thread.
struct ThumbnailBox {
    CSize units;               // the box's client size
    double pixelsPerUnit = 1;  // the display's pixels to one of its units
};

// In the box's units; the whole box when the aspect is unknown.
CSize FitInBox(double displayAspect, int boxWidth, int boxHeight);

// In the display's pixels, as a bitmap of the fitted size is drawn there;
// zero for an empty box.
tavix::media::ThumbnailSize ThumbnailPixelsIn(const ThumbnailBox& box, double displayAspect);

// The thumbnail's pixels for a still, whose shape its sequence header gives
// (a few bytes read, against scaling the whole picture); zero without one.
// The strip and the decode ahead both ask here, so that their sizes agree.
tavix::media::ThumbnailSize ThumbnailPixelsOfStill(const uint8_t* bytes, size_t size,
                                                   tavix::media::ScreenShape screen, const ThumbnailBox& box);
