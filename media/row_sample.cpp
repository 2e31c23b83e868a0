/*
 * Builds a sample frame from every every-th band of 32 lines of a planar frame. The bands are
 * stacked top to bottom in a new frame of the same width and format, copied line by line for each
 * of the three planes.
 */
#include "media/row_sample.h"

#include <cstring>

namespace tavix::media {

int SampledBandCount(int height, int every) {
    const int bands = height / kBandLines;
    // Only whole bands count, then a ceiling division: height 576 gives 18 bands, and every 4
    // keeps bands 0, 4, 8, 12 and 16, so 5.
    return every < 1 ? 0 : (bands + every - 1) / every;
}

FramePtr SampleBands(const AVFrame& frame, int every) {
    const int kept = SampledBandCount(frame.height, every);
    if (kept == 0) return nullptr;
    const auto format = static_cast<AVPixelFormat>(frame.format);
    FramePtr sample = AllocateFrame(frame.width, kept * kBandLines, format);
    if (!sample) return nullptr;
    const int chromaRowShift = format == AV_PIX_FMT_YUV420P ? 1 : 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int rowShift = plane == 0 ? 0 : chromaRowShift;
        const size_t width = static_cast<size_t>(plane == 0 ? frame.width : (frame.width + 1) / 2);
        // In a 4:2:0 chroma plane a band is 16 lines, so source and target rows are counted in
        // that plane's own lines.
        const int bandLines = kBandLines >> rowShift;
        for (int band = 0; band < kept; ++band) {
            for (int line = 0; line < bandLines; ++line) {
                const int from = band * every * bandLines + line, to = band * bandLines + line;
                std::memcpy(sample->data[plane] + to * sample->linesize[plane],
                            frame.data[plane] + from * frame.linesize[plane], width);
            }
        }
    }
    return sample;
}

}  // namespace tavix::media
