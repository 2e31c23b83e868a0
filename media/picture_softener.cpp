/*
 * Makes a blurred copy of a planar 8-bit YUV frame: the clone is made writable, then each of its
 * three planes gets a box filter along rows and then along columns, and that pair runs twice so
 * the two boxes add up to a tent. Chroma planes are half as wide, and half as tall only for 4:2:0.
 */
#include "media/picture_softener.h"

#include <algorithm>
#include <vector>

namespace tavix::media {
namespace {

// One pass along rows (step 1) or columns (step = stride) of a plane.
void BoxPass(uint8_t* plane, int stride, int width, int height, int radius, bool alongRows, std::vector<uint8_t>& line) {
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : stride;
    line.resize(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        uint8_t* start = plane + (alongRows ? l * stride : l);
        // The line is copied out first because results are written back in place while the window
        // still needs the old samples.
        for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = start[i * step];
        int sum = 0;
        // Edge samples repeat past the ends.
        auto at = [&](int i) { return int{line[static_cast<size_t>(std::clamp(i, 0, length - 1))]}; };
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        const int taps = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            // Adding taps/2 rounds to nearest: radius 1 gives 3 taps, and a sum of 10 becomes (10
            // + 1) / 3 = 3.
            start[i * step] = static_cast<uint8_t>((sum + taps / 2) / taps);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

}  // namespace

FramePtr Soften(const AVFrame& frame, int radius) {
    FramePtr soft(av_frame_clone(&frame));
    if (!soft || av_frame_make_writable(soft.get()) < 0) return nullptr;
    const int chromaRowShift = frame.format == AV_PIX_FMT_YUV420P ? 1 : 0;
    std::vector<uint8_t> line;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? frame.width : (frame.width + 1) / 2;
        const int height = plane == 0 ? frame.height : (frame.height + chromaRowShift) >> chromaRowShift;
        for (int pass = 0; pass < 2; ++pass) {
            BoxPass(soft->data[plane], soft->linesize[plane], width, height, radius, true, line);
            BoxPass(soft->data[plane], soft->linesize[plane], width, height, radius, false, line);
        }
    }
    return soft;
}

}  // namespace tavix::media
