// The EXIF orientation that TIFF and PNG files carry, read from the file's
// own bytes: FFmpeg's decoders of these formats leave it out of the frame.
// A TIFF file keeps it as tag 274 of its first directory; a PNG file in an
// eXIf chunk, which holds the same TIFF structure. Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/picture_orientation.h"

namespace tavix::media {

// Tag 274 of the first image file directory of a TIFF structure; AsStored
// when there is none, it is not one of the eight values, or the structure is
// cut short or points outside itself.
Orientation TiffFileOrientation(const uint8_t* tiff, size_t size);

// The orientation in a PNG file's eXIf chunk; AsStored when it has none.
Orientation PngFileOrientation(const uint8_t* png, size_t size);

}  // namespace tavix::media
