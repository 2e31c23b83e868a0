#include "media/rgb_conversion.h"

namespace tavix::media {

std::optional<RgbImage> ToRgb(const AVFrame& frame, int width, int height) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    // At its own size: full chroma interpolation, so that the colour edges
    // of text and logos stay sharp. (ACCURATE_RND and BITEXACT would triple
    // the time for nothing the eye sees; the still itself does not depend
    // on this.) Made smaller: each pixel the average of the samples it
    // covers, which neither aliases nor costs a wide filter's time.
    const bool smaller = width < frame.width || height < frame.height;
    const int flags = smaller ? SWS_AREA : SWS_BICUBIC | SWS_FULL_CHR_H_INT;
    ScalerPtr scaler(sws_getContext(frame.width, frame.height, format, width, height, AV_PIX_FMT_RGB24, flags, nullptr,
                                    nullptr, nullptr));
    if (!scaler) return std::nullopt;
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 3, 0, 0, 0};
    const int rows = sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    if (rows != height) return std::nullopt;
    return image;
}

}  // namespace tavix::media
