// Turning a decoded picture upright by its EXIF orientation, as every image
// viewer shows it: phones store a photo as the sensor saw it and say in EXIF
// how to turn it. Internal to media/.
#pragma once

#include "media/ffmpeg_holders.h"

namespace tavix::media {

// EXIF's numbering: how the stored rows and columns are turned to be seen.
enum class Orientation {
    AsStored = 1,             // 1: nothing to do
    MirroredHorizontally,     // 2: right and left swapped
    Rotated180,               // 3
    MirroredVertically,       // 4: top and bottom swapped
    Transposed,               // 5: the first stored row is the left column, top down
    RotatedClockwise,         // 6: turn 90° clockwise to view
    Transverse,               // 7: the first stored row is the right column, bottom up
    RotatedCounterClockwise,  // 8: turn 90° counter-clockwise to view
};

// The orientation the JPEG and WebP decoders copy from EXIF into the frame's
// metadata; AsStored when there is none or it is not one of the eight.
// Only those decoders fill the key from EXIF: the PNG decoder puts any text
// chunk there under its own keyword, so the caller asks only for them.
Orientation ExifOrientation(const AVFrame& frame);

// A new frame holding `frame` turned upright: the same pixel format where
// every plane has a sample per pixel; otherwise first converted to 4:4:4 YUV
// or to RGB (with alpha where the picture has it). Its sample aspect ratio
// turns with it, and it carries no orientation any more. Nothing when FFmpeg
// fails (out of memory, a format it cannot convert).
FramePtr TurnUpright(const AVFrame& frame, Orientation orientation);

}  // namespace tavix::media
