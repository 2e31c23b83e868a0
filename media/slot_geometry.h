// Where a picture goes in a slot's coded frame: scaled to the shape the
// television gives the frame, and fitted to it with black bars whose edges
// fall on 16-pixel macroblock borders, cropped, or stretched. Pure
// arithmetic: no FFmpeg. See docs/pictures.md, "Converting a picture".
#pragma once

#include "media/sequence_parameters.h"

namespace tavix::media {

// How a picture of another shape than the screen's is fitted to it.
enum class PictureFit {
    Bars,     // all of the picture, at its shape, with black bars beside or above and below it
    Fill,     // the whole screen, at the picture's shape, its excess cut off evenly on both sides
    Stretch,  // all of the picture over the whole screen, out of shape
};

struct PlacedArea {
    int x = 0, y = 0;           // top left corner in the coded frame
    int width = 0, height = 0;  // the picture's size there; the rest is black
};

// The part of the source picture that is used, in its own pixels.
struct SourceArea {
    int x = 0, y = 0;           // top left corner in the source picture
    int width = 0, height = 0;  // all of the source unless Fill cuts its excess off
};

struct SlotPlacement {
    SourceArea source;  // what is taken from the picture
    PlacedArea area;    // where it goes in the coded frame
};

// sampleAspect: width over height of one source pixel (1 for picture files).
// A source already of the slot's coded size is taken as being in the box's
// own geometry and fills the frame as it is, whatever the fit. So does a
// source whose shape is within half a macroblock of the screen's.
SlotPlacement PlaceInSlot(int sourceWidth, int sourceHeight, double sampleAspect, const SequenceParameters& slot,
                          ScreenShape screen = ScreenShape::FourByThree, PictureFit fit = PictureFit::Bars);

// Whether the picture is blown up to more than twice its size across or down:
// such a picture looks soft on the television, however well it is coded.
bool IsMuchEnlarged(const SlotPlacement& placement);

}  // namespace tavix::media
