/*
 * Measures how faithfully an encoded still reproduces its source frame. The still is decoded with
 * ReadFirstPicture under default InputLimits, then compared with the reference sample by sample
 * over the Y, Cb and Cr planes.
 */
#include "media/picture_quality.h"

#include <cmath>

#include "media/picture_reader.h"

namespace tavix::media {

std::optional<double> MeasurePsnr(const AVFrame& reference, const std::vector<uint8_t>& still) {
    PictureRead read = ReadFirstPicture(still.data(), still.size(), InputLimits{});
    if (!read.picture) return std::nullopt;
    const AVFrame& decoded = *read.picture->frame;
    if (decoded.width != reference.width || decoded.height != reference.height || decoded.format != reference.format) {
        return std::nullopt;
    }
    // Chroma planes are always half as wide; they are half as high only for 4:2:0. For example, a
    // 5×5 4:2:0 frame has 3×3 chroma planes, since (5+1)/2 and (5+1)>>1 are both 3.
    const int chromaRowShift = reference.format == AV_PIX_FMT_YUV420P ? 1 : 0;
    double errors = 0, samples = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? reference.width : (reference.width + 1) / 2;
        const int height = plane == 0 ? reference.height : (reference.height + chromaRowShift) >> chromaRowShift;
        for (int row = 0; row < height; ++row) {
            const uint8_t* a = reference.data[plane] + row * reference.linesize[plane];
            const uint8_t* b = decoded.data[plane] + row * decoded.linesize[plane];
            for (int column = 0; column < width; ++column) {
                const double difference = double(a[column]) - b[column];
                errors += difference * difference;
            }
        }
        samples += double(width) * height;
    }
    // Identical pictures have no error, and the ratio would be infinite; 99 dB stands in as the
    // top score.
    if (errors <= 0) return 99.0;
    // Peak squared over the mean squared error: a mean squared error of 6.5025 gives 65025/6.5025
    // = 10000, which is 40 dB.
    return 10.0 * std::log10(255.0 * 255.0 * samples / errors);
}

}  // namespace tavix::media
