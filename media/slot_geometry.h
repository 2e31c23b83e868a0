// Where a picture goes in a slot's coded frame: scaled to keep its display
// aspect, with black bars whose edges fall on 16-pixel macroblock borders.
// Pure arithmetic: no FFmpeg.
#pragma once

#include "media/sequence_parameters.h"

namespace tavix::media {

struct PlacedArea {
    int x = 0, y = 0;           // top left corner in the coded frame
    int width = 0, height = 0;  // the picture's size there; the rest is black
};

// sampleAspect: width over height of one source pixel (1 for picture files).
// A source already of the slot's coded size is taken as being in the box's
// own geometry and fills the frame.
PlacedArea PlaceInSlot(int sourceWidth, int sourceHeight, double sampleAspect, const SequenceParameters& slot);

}  // namespace tavix::media
