#include "media/rgb_conversion.h"

namespace tavix::media {

std::optional<RgbImage> ToRgb(const AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    // Full chroma interpolation: the colour edges of text and logos stay
    // sharp. (ACCURATE_RND and BITEXACT would triple the time for nothing
    // the eye sees; the still itself does not depend on this.)
    ScalerPtr scaler(sws_getContext(frame.width, frame.height, format, frame.width, frame.height, AV_PIX_FMT_RGB24,
                                    SWS_BICUBIC | SWS_FULL_CHR_H_INT, nullptr,
                                    nullptr, nullptr));
    if (!scaler) return std::nullopt;
    RgbImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
    uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {frame.width * 3, 0, 0, 0};
    const int rows = sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    if (rows != frame.height) return std::nullopt;
    return image;
}

}  // namespace tavix::media
