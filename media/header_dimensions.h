// The width and height a picture file declares in its header, read without
// decoding it, so that a huge picture is refused before any pixel buffer is
// allocated. Pure byte parsing: no FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavix::media {

enum class PictureFileKind { Png, Jpeg, Bmp, Gif, Tiff, WebP, MpegVideo };

struct PixelSize {
    int64_t width = 0;
    int64_t height = 0;
};

// Nothing when the header is too short or not of that kind; the decoder's
// own pixel limit then still stands guard.
std::optional<PixelSize> ReadHeaderDimensions(PictureFileKind kind, const uint8_t* bytes, size_t size);

}  // namespace tavix::media
