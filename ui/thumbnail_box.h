// The size of a slot's thumbnail: the largest rectangle of its picture's
// display aspect inside the strip's box, in the box's units and in the
// display's pixels. Plain figures, so that any thread can work it out.
#pragma once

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
